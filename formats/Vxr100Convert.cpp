#include "formats/Vxr100Convert.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"

namespace formats {

namespace {

// The value after a tag: ten bytes (fewer at the end of the text), a sign and nine digits, and
// every further digit that follows them, as the frames carry values of 1,000,000 m or more
// (seven-digit northings, eastings with a zone number) whole.
std::string_view ValueField(std::string_view items, size_t tag) {
  std::string_view rest = items.substr(tag + 3);
  size_t n = std::min<size_t>(10, rest.size());
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const bool signAndDigits = n == 10 && (rest[0] == '+' || rest[0] == '-') &&
                             std::all_of(rest.begin() + 1, rest.begin() + 10, isDigit);
  if (signAndDigits) {
    while (n < rest.size() && isDigit(rest[n])) ++n;
  }
  return rest.substr(0, n);
}

// A value field read as thousandths (atof semantics), printed with three decimals.
std::string ItemValue(std::string_view items, size_t tag) {
  std::string_view t = ValueField(items, tag);
  while (!t.empty() && (t.front() == ' ' || (t.front() >= '\t' && t.front() <= '\r')))
    t.remove_prefix(1);
  if (!t.empty() && t.front() == '+' && !(t.size() > 1 && t[1] == '-')) t.remove_prefix(1);
  double value = 0;
  if (std::from_chars(t.data(), t.data() + t.size(), value).ec != std::errc()) value = 0;
  value /= 1000;
  char text[400];
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return std::string(text, end.ec == std::errc() ? end.ptr : text);
}

constexpr auto Refused = ConversionResult::Refused;
constexpr auto Converted = ConversionResult::Converted;

}  // namespace

std::string CodeListFromRecords(const PCODE_RECORD* table, int count) {
  std::string list;
  list.reserve(static_cast<size_t>(count) * 16);
  for (int j = 0; j < count; ++j) {
    const PCODE_RECORD& rec = table[j];
    list.append(rec.szNum, strnlen(rec.szNum, sizeof rec.szNum));
    list += ',';
    list.append(rec.szCode, strnlen(rec.szCode, sizeof rec.szCode));
    list += "\r\n";
  }
  return list;
}

ConversionResult ConvertRawCodes(std::string_view text, std::unique_ptr<PCODE_RECORD[]>& table,
                                 int& count) {
  int n = CountRawCodeItems(text);
  if (n == 0) return Refused("无效原始编码格式!");
  // Once the text holds code items the table is replaced, fresh and zero-filled, even when the
  // frames then fail to read.
  count = n;
  table = std::make_unique<PCODE_RECORD[]>(static_cast<size_t>(n));

  std::string items;
  const Result read = ReadRawCodeItems(text, items);
  if (!read.ok) return Refused(read.message);

  // Counted on the raw frames, a tag split by a frame boundary would be missed and its line lost.
  n = CountCodeTags(items);
  count = n;
  table = std::make_unique<PCODE_RECORD[]>(static_cast<size_t>(n));
  FillCodeRecords(items, table.get(), n);
  return Converted(CodeListFromRecords(table.get(), n));
}

ConversionResult ConvertVxr100Coords(std::string_view text) {
  if (text.empty()) return Refused("没有数据!");
  if (text[0] != kStx) return Refused("文件格式不正确!");
  if (text.find("_+") == std::string_view::npos) return Refused("转换失败!");
  if (text.find("\r\n") == std::string_view::npos) return Refused("不是有效的QRV坐标格式!");

  std::string items;
  if (!ReadFrames(text, items)) return Refused({});

  std::string list;

  constexpr size_t npos = std::string::npos;
  size_t from = 0;
  for (;;) {
    size_t item = items.find("_+", from);
    if (item == npos) break;
    std::string_view name = std::string_view(items).substr(item + 2, 10);
    size_t xTag = items.find("_ x", item);
    if (xTag == npos) break;
    size_t yTag = items.find("_ y", xTag);
    if (yTag == npos) break;
    size_t zTag = items.find("_ z", yTag);
    if (zTag == npos) break;

    list += name;
    list += ',';
    list += name;
    list += ',';
    list += ItemValue(items, yTag);
    list += ',';
    list += ItemValue(items, xTag);
    list += ',';
    list += ItemValue(items, zTag);
    list += "\r\n";
    from = zTag;
  }
  if (list.empty()) return Refused({});
  return Converted(std::move(list));
}

ConversionResult ConvertToVxr100(std::string_view text) {
  if (text.empty()) return Refused("没有数据!");
  std::string frames;
  const Result built = BuildCoordFrames(text, frames);
  if (!built.ok) return Refused(built.message);
  return Converted(std::move(frames));
}

}  // namespace formats
