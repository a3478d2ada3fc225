#include "formats/ListLineReader.h"

#include <algorithm>

namespace formats {
namespace {

constexpr std::string_view kLineEnd{"\r\n"};

// What a list may carry after its last line end without it being a line.
bool IsFiller(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }

// Where a last line that no CR LF ends stops: before a CR that ends the text.
size_t UnendedLineEnd(std::string_view list) {
  return !list.empty() && list.back() == '\r' ? list.size() - 1 : list.size();
}

}  // namespace

bool ListLineReader::Next(std::string_view& line) {
  if (m_pos >= m_list.size()) return false;
  size_t end = m_list.find(kLineEnd, m_pos);
  if (end == std::string_view::npos) {
    const std::string_view rest = m_list.substr(m_pos);
    if (std::all_of(rest.begin(), rest.end(), IsFiller)) return false;
    end = UnendedLineEnd(m_list);
  }
  line = m_list.substr(m_pos, end - m_pos);
  m_pos = NextLineStart(m_list, end);
  return true;
}

bool ListLineReader::LineAt(std::string_view list, size_t pos) {
  std::string_view line;
  return ListLineReader(list, pos).Next(line);
}

size_t ListLineReader::LineEnd(std::string_view list, size_t pos) {
  if (pos >= list.size()) return list.size();
  const size_t crlf = list.find(kLineEnd, pos);
  return crlf != std::string_view::npos ? crlf : std::max(pos, UnendedLineEnd(list));
}

size_t ListLineReader::NextLineStart(std::string_view list, size_t end) {
  if (list.substr(std::min(end, list.size())).starts_with(kLineEnd)) return end + kLineEnd.size();
  return list.size();
}

}  // namespace formats
