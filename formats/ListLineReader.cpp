#include "formats/ListLineReader.h"

#include <algorithm>

namespace formats {
namespace {

constexpr std::string_view kLineEnd{"\r\n"};

// What a list may carry after its last line end without it being a line.
bool IsFiller(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }

}  // namespace

bool ListLineReader::Next(std::string_view& line) {
  if (!LineAt(m_list, m_pos)) return false;
  const size_t end = LineEnd(m_list, m_pos);
  line = m_list.substr(m_pos, end - m_pos);
  m_pos = NextLineStart(m_list, end);
  return true;
}

bool ListLineReader::LineAt(std::string_view list, size_t pos) {
  if (pos >= list.size()) return false;
  if (list.find(kLineEnd, pos) != std::string_view::npos) return true;
  return !std::all_of(list.begin() + static_cast<std::ptrdiff_t>(pos), list.end(), IsFiller);
}

size_t ListLineReader::LineEnd(std::string_view list, size_t pos) {
  if (pos >= list.size()) return list.size();
  const size_t crlf = list.find(kLineEnd, pos);
  if (crlf != std::string_view::npos) return crlf;
  if (list.back() == '\r') return list.size() - 1;
  return list.size();
}

size_t ListLineReader::NextLineStart(std::string_view list, size_t end) {
  if (list.substr(std::min(end, list.size())).starts_with(kLineEnd)) return end + kLineEnd.size();
  return list.size();
}

}  // namespace formats
