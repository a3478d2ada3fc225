#include "formats/Lists.h"

#include <algorithm>
#include <cstring>

#include "formats/ControlBytes.h"
#include "formats/ListLineReader.h"
#include "platform/Gbk.h"

namespace formats {

namespace {

// Stores a list field in a 15-byte record field: at most 14 bytes, never half a GBK pair,
// the rest NUL.
void StoreField(char (&field)[15], std::string_view value) {
  size_t n = gbk::CutLength(value, sizeof field - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, value.data(), n);
}

// The lines of a list whose every line has commasPerLine commas, checked against the running
// comma total after each line; 0 when a check fails.
int CountListLines(std::string_view text, int commasPerLine) {
  int commas = 0;
  int lines = 0;
  ListLineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) {
    commas += static_cast<int>(std::count(line.begin(), line.end(), ','));
    ++lines;
    if (commas / commasPerLine != lines) return 0;
  }
  if (commas % commasPerLine != 0) return 0;
  return lines;
}

}  // namespace

int CountCoordLines(std::string_view text) { return CountListLines(text, 4); }

int CountCodeLines(std::string_view text) { return CountListLines(text, 1); }

int CountRawCodeItems(std::string_view text) {
  if (text.empty()) return 0;
  int tags = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '_' && text[i + 1] == ':') ++tags;

  const size_t n = text.size();
  bool endsLikeDownload = (n >= 3 && text[n - 3] == kEot) ||
                          (n >= 2 && text[n - 2] == '\r') || text[n - 1] == '\n';
  if (text[0] == kStx && endsLikeDownload) return tags;
  return 0;
}

Result ParseCoordList(std::string_view text, COORD_RECORD* table, int count) {
  if (count <= 0) return Result::Success();

  // A field may hold 20 bytes; the last one of a line counts the CR LF after it (also on a last
  // line that none ends), so it may hold 18.
  constexpr size_t kMaxField = 20;
  constexpr size_t kLineEnd = 2;
  std::string field;
  field.reserve(kMaxField + 1);

  ListLineReader reader(text);
  std::string_view line;
  for (int r = 0; r < count && reader.Next(line); ++r) {
    COORD_RECORD& rec = table[r];
    int f = 0;
    field.clear();
    for (const char ch : line) {
      if (ch == ',') {
        ++f;
        switch (f) {
          case 1: StoreField(rec.szName, field); break;
          case 2: StoreField(rec.szCode, field); break;
          case 3: StoreField(rec.szX, field); break;
          case 4: StoreField(rec.szY, field); break;
          default: f = 0; break;  // a fifth comma drops its field and starts over at the name
        }
        field.clear();
      } else {
        field += ch;
        if (field.size() > kMaxField) return Result::Failure("转换失败!");
      }
    }
    if (field.size() + kLineEnd > kMaxField) return Result::Failure("转换失败!");
    StoreField(rec.szZ, field);
  }
  return Result::Success();
}

int CopyUntil(std::string& destination, std::string_view source, char delimiter) {
  size_t n = std::min(source.find(delimiter), source.size());
  if (destination.size() < n) destination.resize(n);
  std::copy_n(source.begin(), n, destination.begin());
  return static_cast<int>(n);
}

}  // namespace formats
