#include "formats/Lists.h"

#include <algorithm>
#include <cstring>

#include "formats/ControlBytes.h"
#include "platform/Gbk.h"

namespace formats {

namespace {

bool EndsLine(std::string_view text, size_t i) {
  return text[i] == '\n' && i > 0 && text[i - 1] == '\r';
}

// Stores a list field in a 15-byte record field: at most 14 bytes, never half a GBK pair,
// the rest NUL.
void StoreField(char (&field)[15], std::string_view value) {
  size_t n = gbk::CutLength(value, sizeof field - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, value.data(), n);
}

}  // namespace

namespace {

// The lines of a list whose every line has commasPerLine commas, checked against the running
// comma total after each line; 0 when a check fails.
int CountListLines(std::string_view text, int commasPerLine) {
  if (text.empty()) return 0;
  int commas = 0;
  int lines = 0;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',') ++commas;
    if (EndsLine(text, i)) {
      ++lines;
      if (commas / commasPerLine != lines) return 0;
      lineStart = i + 1;
    }
  }
  // A last line that no CR LF ends, when it is not empty.
  if (ListLineEnd(text, lineStart) > lineStart) {
    ++lines;
    if (commas / commasPerLine != lines) return 0;
  }
  if (commas % commasPerLine != 0) return 0;
  return lines;
}

}  // namespace

int CountCoordLines(std::string_view text) { return CountListLines(text, 4); }

int CountCodeLines(std::string_view text) { return CountListLines(text, 1); }

size_t ListLineEnd(std::string_view text, size_t from) {
  const size_t crlf = text.find("\r\n", from);
  if (crlf != std::string_view::npos) return crlf;
  if (!text.empty() && text.back() == '\r') return text.size() - 1;
  return text.size();
}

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

  constexpr size_t kMaxField = 20;  // the CR LF after the last field included
  int r = 0;
  int f = 0;
  std::string field;
  field.reserve(kMaxField + 1);

  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ',') {
      ++f;
      COORD_RECORD& rec = table[r];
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

    if (EndsLine(text, i)) {
      // The buffer holds the last field and the CR LF that ended it.
      std::string_view last(field);
      last.remove_suffix(std::min<size_t>(2, last.size()));
      StoreField(table[r].szZ, last);
      f = 0;
      ++r;
      field.clear();
      if (r == count) return Result::Success();
    }
  }
  // A last line that no CR LF ends: its last field is still in the buffer.
  const std::string_view last = std::string_view(field).substr(0, ListLineEnd(field, 0));
  if (r < count && (f > 0 || !last.empty())) StoreField(table[r].szZ, last);
  return Result::Success();
}

int CopyUntil(std::string& destination, std::string_view source, char delimiter) {
  size_t n = std::min(source.find(delimiter), source.size());
  if (destination.size() < n) destination.resize(n);
  std::copy_n(source.begin(), n, destination.begin());
  return static_cast<int>(n);
}

}  // namespace formats
