#include "formats/Vxr100Convert.h"

#include <charconv>
#include <cstring>

#include "formats/BlockFrame.h"
#include "formats/Lists.h"
#include "formats/Vxr100.h"

namespace formats {

namespace {

// The ten bytes after a tag (fewer at the end of the text) read as thousandths (atof
// semantics), printed with three decimals.
std::string ItemValue(std::string_view items, size_t tag) {
  std::string_view t = items.substr(tag + 3, 10);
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

Result ConvertRawCodes(std::string_view text, std::vector<PCODE_RECORD>& table, std::string& list) {
  int n = CountRawCodeItems(text);
  if (n == 0) return Result::Failure("无效原始编码格式!");
  table.assign(n, PCODE_RECORD{});

  std::string items;
  Result r = ReadRawCodeItems(text, items);
  if (!r.ok) return r;

  // Counted on the raw frames, a tag split by a frame boundary would be missed and its line lost.
  n = CountCodeTags(items);
  table.assign(n, PCODE_RECORD{});
  FillCodeRecords(items, table.data(), n);
  list = CodeListFromRecords(table.data(), n);
  return Result::Success();
}

Result ConvertVxr100Coords(std::string_view text, std::string& list) {
  list.clear();
  if (text.empty()) return Result::Failure("没有数据!");
  if (text[0] != kStx) return Result::Failure("文件格式不正确!");
  if (text.find("_+") == std::string_view::npos) return Result::Failure("转换失败!");
  if (text.find("\r\n") == std::string_view::npos) return Result::Failure("不是有效的QRV坐标格式!");

  std::string items;
  if (!ReadFrames(text, items)) return Result::Failure();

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
  if (list.empty()) return Result::Failure();
  return Result::Success();
}

Result ConvertToVxr100(std::string_view text, std::string& frames) {
  if (text.empty()) return Result::Failure("没有数据!");
  return BuildCoordFrames(text, frames);
}

}  // namespace formats
