// Downloaded code frames: reading, parsing into records, and the conversion to a code list.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Lists.h"
#include "formats/Vxr100.h"
#include "formats/Vxr100Convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The table as the caller sizes it: the raw count, which may be more or fewer than the items.
  const int n = formats::CountRawCodeItems(text);
  std::vector<PCODE_RECORD> table(static_cast<size_t>(n) + 1);
  std::memset(table.data(), 0x5A, table.size() * sizeof(PCODE_RECORD));
  const formats::Result parsed = formats::ParseRawCodes(text, table.data(), n);
  // A failure leaves the table as it was; the record past the count is never written.
  for (size_t j = parsed.ok ? static_cast<size_t>(n) : 0; j < table.size(); ++j) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&table[j]);
    for (size_t b = 0; b < sizeof(PCODE_RECORD); ++b)
      if (bytes[b] != 0x5A) std::abort();
  }

  std::unique_ptr<PCODE_RECORD[]> records;
  int count = 0;
  const formats::ConversionResult converted = formats::ConvertRawCodes(text, records, count);
  if (converted.view) {
    // One list line per record.
    const std::string& list = *converted.view;
    int lines = 0;
    for (size_t pos = list.find("\r\n"); pos != std::string::npos; pos = list.find("\r\n", pos + 2))
      ++lines;
    if (lines < count) std::abort();
  }
  formats::CodeListFromRecords(records.get(), count);
  return 0;
}
