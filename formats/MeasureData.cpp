#include "formats/MeasureData.h"

#include <algorithm>
#include <optional>

#include "formats/ControlBytes.h"
#include "formats/NumberText.h"
#include "platform/Gbk.h"

namespace formats {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kMaxCode = 19;
// A name has at most 13 characters: its "_ U" starts at most 15 after its "_+".
constexpr size_t kMaxValueTagDistance = 15;

// Where a record stands in the unpacked data: its "_+" and its "_ U".
struct RecordTags {
  size_t record;
  size_t valueTag;
};

// The first record from `from`: a "_+" and the first "_ U" after it, close enough to be its own.
// A "_ U" further away belongs to something else; the next "_+" finds the same "_ U" until it
// passes it. None when either tag runs out.
std::optional<RecordTags> FindRecord(std::string_view data, size_t from) {
  size_t record = data.find("_+", from);
  if (record == npos) return std::nullopt;
  size_t valueTag = data.find("_ U", record);
  if (valueTag == npos) return std::nullopt;
  while (valueTag - record > kMaxValueTagDistance) {
    record = data.find("_+", record + 2);
    if (record == npos) return std::nullopt;
    if (record > valueTag) valueTag = data.find("_ U", record);
    if (valueTag == npos) return std::nullopt;
  }
  return RecordTags{record, valueTag};
}

// The next '+' or '-' at or after `from`.
size_t FindSign(std::string_view data, size_t from) {
  return from >= data.size() ? npos : data.find_first_of("+-", from);
}

// One value: its sign character and its text. Values are thousandths; they are computed in
// double precision so that coordinates of seven integer digits keep their millimetres.
std::string ValueText(char sign, std::string_view digits) {
  if (sign != '+' && sign != '-') return std::string(digits);
  double value = ReadLeadingReal(digits) / 1000.0;
  if (sign == '-') value = -value;
  return FormatFixed(value, 3);
}

}  // namespace

std::string UnpackFrameData(std::string_view text) {
  std::string data;
  data.reserve(text.size());
  size_t frameStart = 0;  // where the current frame's characters begin in `data`
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == kStx) {
      frameStart = data.size();
      continue;
    }
    if (c == kEtx) {
      // Drop the block character and checksum, but never reach back into the frame before:
      // the end frame's ETX drops only its EOT, so a last frame full of data keeps all of it.
      data.resize(data.size() - std::min<size_t>(4, data.size() - frameStart));
      continue;
    }
    data += c;
  }
  return data;
}

ConversionResult ConvertMeasureData(std::string_view text) {
  ConversionResult result;
  result.data = std::string();
  if (text.empty()) {
    result.message = "没有数据!";
    return result;
  }
  if (text.front() != kStx) {
    result.message = "文件格式不正确!";
    return result;
  }
  if (text.find("_+") == npos) {
    result.message = "转换失败!";
    return result;
  }
  if (text.find("\r\n") == npos) {
    result.message = "不是有效的QRV测量数据格式!";
    return result;
  }

  const std::string data = UnpackFrameData(text);
  std::string& out = *result.data;
  size_t completed = 0;  // length of `out` after the last complete record
  size_t searchPos = 0;
  // The code tags of the last record, kept for the next ones while they still lie ahead of them:
  // searching again for each record would take time growing with the square of the data when
  // the tags are far away.
  size_t codeTag = npos;
  size_t codeEnd = npos;
  for (;;) {
    const std::optional<RecordTags> found = FindRecord(data, searchPos);
    if (!found) break;
    const size_t record = found->record;
    const size_t valueTag = found->valueTag;

    // The name between the tags.
    out.append(data, record + 2, valueTag - record - 2).append(",");

    // The first "_*" from the record and the first "_," from that "_*".
    if (codeTag == npos || codeTag < record) {
      codeTag = data.find("_*", record);
      if (codeTag == npos) break;
      if (codeEnd == npos || codeEnd < codeTag) codeEnd = data.find("_,", codeTag);
      if (codeEnd == npos) break;
    }
    // A code has at most 19 characters; a longer text between the tags is cut, never inside a
    // double-byte character.
    const std::string_view code = std::string_view(data).substr(codeTag + 2, codeEnd - codeTag - 2);
    out.append(code.substr(0, gbk::CutLength(code, kMaxCode))).append(",");

    // Each value runs from after its sign to the next sign, which is the next value's.
    const size_t sign1 = valueTag + 3;
    const size_t sign2 = FindSign(data, sign1 + 1);
    if (sign1 >= data.size() || sign2 == npos) break;
    const size_t sign3 = FindSign(data, sign2 + 1);
    if (sign3 == npos) break;
    size_t end3 = FindSign(data, sign3 + 1);
    if (end3 == npos) end3 = data.size();  // the last value runs to the end of the data

    const std::string_view view(data);
    const std::string first = ValueText(data[sign1], view.substr(sign1 + 1, sign2 - sign1 - 1));
    const std::string second = ValueText(data[sign2], view.substr(sign2 + 1, sign3 - sign2 - 1));
    out.append(second).append(",").append(first).append(",");
    const std::string third = ValueText(data[sign3], view.substr(sign3 + 1, end3 - sign3 - 1));
    out.append(third).append("\r\n");

    completed = out.size();
    searchPos = record + 2;
  }
  if (completed > 0) result.view = out.substr(0, completed);
  return result;
}

}  // namespace formats
