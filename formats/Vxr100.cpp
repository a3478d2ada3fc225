/*
 * Turns code lists and ZEPH300 coordinate lists into VXR100 item text, and reads code items back
 * out of raw downloads. A code line becomes a "_:" item: its number padded to three digits, then
 * its code padded to ten. A coordinate line becomes a "_+" item: the name padded to ten, then "_
 * x", "_ y" and "_ z" values, each a sign, at least six integer digits and three decimals. The
 * item text is passed to CutIntoFrames. In the other direction, ReadRawCodeItems checks a download
 * and unpacks it with ReadFrames, and FillCodeRecords copies the "_:" items into PCODE_RECORDs in
 * order.
 */
#include "formats/Vxr100.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>

#include "formats/BlockFrame.h"
#include "formats/ListLineReader.h"
#include "formats/Lists.h"

namespace formats {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view SkipSpaces(std::string_view t) {
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  return t;
}

// The longest numeric prefix as a number, 0 when there is none (atof), independent of locale.
double ReadDouble(std::string_view t) {
  t = SkipSpaces(t);
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    // With the plus removed, from_chars would read "-5" out of "+-5". Returning 0 here keeps
    // atof's result for such text.
    if (!t.empty() && t.front() == '-') return 0;
  }
  double value = 0;
  // from_chars accepts no leading '+', which is why it is stripped above. Text outside double's
  // range also gives 0 here.
  if (std::from_chars(t.data(), t.data() + t.size(), value).ec != std::errc()) return 0;
  return value;
}

// The longest integer prefix (atoi), held at the limits instead of overflowing.
long long ReadInteger(std::string_view t) {
  t = SkipSpaces(t);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  long long value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    int digit = c - '0';
    // value * 10 + digit stays within LLONG_MAX exactly when value <= (LLONG_MAX - digit) / 10. A
    // negative overflow gives -LLONG_MAX, not LLONG_MIN.
    if (value > (LLONG_MAX - digit) / 10) return negative ? -LLONG_MAX : LLONG_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

void AppendPadded(std::string& out, std::string_view text, size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

}  // namespace

namespace {

void AppendVxr100Value(std::string& out, std::string_view field) {
  // The sign as the instrument's single-precision reading sees it (a tiny negative is +).
  double d = ReadDouble(field);
  // Clamping keeps the float conversion within range. A tiny negative such as -1e-50 rounds to
  // -0.0f, which is not below zero, so it gets '+'.
  float f = static_cast<float>(std::clamp(d, static_cast<double>(-FLT_MAX), static_cast<double>(FLT_MAX)));
  char sign = f < 0 ? '-' : '+';

  long long integerPart;
  // Decimals are copied from the text, not rounded. "12.3456" gives "345", and "12.3" gives "300".
  char thousandths[4] = "000";
  size_t dot = field.find('.');
  if (dot != std::string_view::npos) {
    integerPart = ReadInteger(field.substr(0, dot));
    for (size_t k = 0; k < 3 && dot + 1 + k < field.size(); ++k) {
      char c = field[dot + 1 + k];
      if (c < '0' || c > '9') break;
      thousandths[k] = c;
    }
  } else {
    integerPart = ReadInteger(field);
  }
  // Only the magnitude is printed; the sign comes from the float check. For example, "-0.5" gives
  // "-000000500", and "1234567.8" gives "+1234567800", wider than six digits.
  if (integerPart < 0) integerPart = -integerPart;

  // sign, "%06lld" of the integer part, "%03d" of the thousandths
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, integerPart).ptr;
  size_t n = static_cast<size_t>(end - digits);
  out += sign;
  if (n < 6) out.append(6 - n, '0');
  out.append(digits, n);
  out.append(thousandths, 3);
}

}  // namespace

std::string Vxr100Value(std::string_view field) {
  std::string value;
  AppendVxr100Value(value, field);
  return value;
}

std::string CodeItem(std::string_view number, std::string_view code) {
  std::string item = "_:";
  // A number of three or more characters is used as it stands, and an empty one gets no zeros.
  if (number.size() == 1) item += "00";
  else if (number.size() == 2) item += "0";
  item += number;
  // A code longer than ten bytes is kept whole, which makes the item longer.
  AppendPadded(item, code, 10);
  return item;
}

Result BuildPcodeFrames(std::string_view list, std::string& out) {
  int n = CountCodeLines(list);
  if (n <= 0) return Result::Failure("不是有效的100 PCODE格式!");

  std::string items;
  items.reserve(static_cast<size_t>(n) * 15);
  ListLineReader reader(list);
  std::string_view line;
  for (int k = 0; k < n && reader.Next(line); ++k) {
    // The number runs to the line's comma, the code from there to the line's end.
    const size_t comma = std::min(line.find(','), line.size());
    const std::string_view number = line.substr(0, comma);
    const std::string_view code = line.substr(std::min(comma + 1, line.size()));
    items += CodeItem(number, code);
  }
  CutIntoFrames(items, out);
  return Result::Success();
}

Result BuildCoordFrames(std::string_view list, std::string& out) {
  int n = CountCoordLines(list);
  if (n == 0) return Result::Failure("不是有效的ZEPH300格式!");

  constexpr size_t npos = std::string_view::npos;
  std::string items;
  // 51 bytes is one item at the padded widths: "_+" and a 10-byte name, plus three tags of 3 bytes
  // with 10-byte values.
  items.reserve(static_cast<size_t>(n) * 51);
  size_t p = 0;
  for (int k = 0; k < n; ++k) {
    // Each separator is searched from the end of the previous field, so a line with more than
    // four commas carries the rest of the line in its z text.
    size_t nameEnd = list.find(',', p);
    if (nameEnd == npos) return Result::Failure();
    size_t codeEnd = list.find(',', nameEnd + 1);
    if (codeEnd == npos) return Result::Failure();
    size_t xEnd = list.find(',', codeEnd + 1);
    if (xEnd == npos) return Result::Failure();
    size_t yEnd = list.find(',', xEnd + 1);
    if (yEnd == npos) return Result::Failure();
    // z runs to the end of the line that holds it, so a lone CR or LF inside the line stays part
    // of z.
    size_t zEnd = ListLineReader::LineEnd(list, yEnd + 1);

    items += "_+";
    AppendPadded(items, list.substr(p, nameEnd - p), 10);
    items += "_ x";
    AppendVxr100Value(items, list.substr(codeEnd + 1, xEnd - codeEnd - 1));
    items += "_ y";
    AppendVxr100Value(items, list.substr(xEnd + 1, yEnd - xEnd - 1));
    items += "_ z";
    AppendVxr100Value(items, list.substr(yEnd + 1, zEnd - yEnd - 1));
    p = ListLineReader::NextLineStart(list, zEnd);
  }
  CutIntoFrames(items, out);
  return Result::Success();
}

int CountCodeTags(std::string_view text) {
  int tags = 0;
  // Searching resumes past each tag, so overlapping tags are not counted twice.
  for (size_t pos = text.find("_:"); pos != std::string_view::npos; pos = text.find("_:", pos + 2))
    ++tags;
  return tags;
}

Result ReadRawCodeItems(std::string_view text, std::string& items) {
  if (text.empty()) return Result::Failure("没有原始编码数据!");
  if (text[0] != kStx) return Result::Failure("文件格式不正确!");
  if (text.find("_:") == std::string_view::npos) return Result::Failure("编码头标号错误!");
  if (text.find("\r\n") == std::string_view::npos) return Result::Failure("不是有效的原始编码格式!");
  // A ReadFrames failure carries no message, and neither does unpacked data without a "_:" item.
  if (!ReadFrames(text, items)) return Result::Failure();
  if (items.find("_:") == std::string::npos) return Result::Failure();
  return Result::Success();
}

void FillCodeRecords(std::string_view items, PCODE_RECORD* table, int count) {
  size_t from = 0;
  for (int j = 0; j < count; ++j) {
    PCODE_RECORD& rec = table[j];
    std::memset(&rec, 0, sizeof rec);
    // Once a search has failed, from stays npos, and every later record stays zeroed without
    // searching again.
    size_t tag = from == std::string_view::npos ? from : items.find("_:", from);
    if (tag == std::string_view::npos) {
      from = tag;
      continue;
    }
    // An item cut short by the end of the data fills fewer bytes, and the memset leaves the rest
    // NUL. A full field gets no terminator.
    std::string_view body = items.substr(tag + 2, sizeof rec.szNum + sizeof rec.szCode);
    std::string_view num = body.substr(0, sizeof rec.szNum);
    std::string_view code = body.substr(num.size());
    std::memcpy(rec.szNum, num.data(), num.size());
    std::memcpy(rec.szCode, code.data(), code.size());
    // The next search starts past this tag's "_:", so the next record gets the next item.
    from = tag + 2;
  }
}

Result ParseRawCodes(std::string_view text, PCODE_RECORD* table, int count) {
  std::string items;
  Result r = ReadRawCodeItems(text, items);
  if (!r.ok) return r;
  FillCodeRecords(items, table, count);
  return Result::Success();
}

}  // namespace formats
