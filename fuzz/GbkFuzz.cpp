// Decode then encode gives any byte string back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (gbk::Encode(gbk::Decode(bytes)) != bytes) std::abort();
  size_t cut = gbk::CutLength(bytes, size / 2);
  if (cut > size / 2) std::abort();
  return 0;
}
