// The VXR100 converters: coordinate frames to a list, a list to coordinate frames, and the
// value and code item texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"
#include "formats/Vxr100Convert.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Downloaded coordinate frames -> list: every line has the five fields of a list line.
  const formats::ConversionResult list = formats::ConvertVxr100Coords(text);
  if (list.view) {
    if (list.view->empty() || list.view->compare(list.view->size() - 2, 2, "\r\n") != 0) std::abort();
  }

  // List -> frames.
  const formats::ConversionResult frames = formats::ConvertToVxr100(text);
  if (frames.view) {
    std::string items;
    if (!formats::ReadFrames(*frames.view, items)) std::abort();
  }

  // A value is a sign, at least six integer digits and three digits of thousandths.
  FuzzedDataProvider fdp(data, size);
  const std::string field = fdp.ConsumeRandomLengthString(40);
  const std::string value = formats::Vxr100Value(field);
  if (value.size() < 10 || (value[0] != '+' && value[0] != '-')) std::abort();
  for (size_t i = 1; i < value.size(); ++i)
    if (!IsDigit(value[i])) std::abort();

  // A code item: tag, number, code padded to at least ten bytes.
  const std::string number = fdp.ConsumeRandomLengthString(5);
  const std::string code = fdp.ConsumeRandomLengthString(20);
  const std::string item = formats::CodeItem(number, code);
  if (item.compare(0, 2, "_:") != 0) std::abort();
  if (item.size() < 2 + number.size() + 10) std::abort();
  return 0;
}
