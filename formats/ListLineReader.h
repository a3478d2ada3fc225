#pragma once
// Where the lines of a coordinate or code list are: the one rule that every reader of a list
// follows (the counters, the parser, the frame and record builders, the DXF, the prism correction
// and the list editors), so that what one of them reads as a point, all of them do.
//
// - A line is the bytes up to its CR LF. A lone CR or LF is no line end: it is part of the line,
//   and so of its last field.
// - What follows the last CR LF is a line only when it holds a byte other than blank, tab, CR, LF
//   or the DOS end-of-file byte 0x1A: a list saved without its final line end loses no point.
//   Such a line is read as if a CR LF ended it; a CR at the very end of the text is that CR LF
//   cut short, not part of the line.
// - Blanks and the like after the last CR LF are no line. They are the list's rest, which no
//   reader counts, parses or sends, and which a rewrite of the list leaves where it is.
#include <cstddef>
#include <string_view>

namespace formats {

class ListLineReader {
 public:
  explicit ListLineReader(std::string_view list, size_t from = 0) : m_list(list), m_pos(from) {}

  // Reads the next line: its bytes without the CR LF that ends it. False when no line is left.
  bool Next(std::string_view& line);

  // Where the next line starts; once Next has returned false, where the rest begins.
  size_t Position() const { return m_pos; }

  // Whether a line starts at pos.
  static bool LineAt(std::string_view list, size_t pos);
  // Where the line that holds pos ends: at the CR of its CR LF, or at the end of a last line that
  // no CR LF ends (before a CR that ends the text).
  static size_t LineEnd(std::string_view list, size_t pos);
  // Where the line after the one that ends at `end` starts: past its CR LF, or at the end of the
  // text.
  static size_t NextLineStart(std::string_view list, size_t end);

 private:
  std::string_view m_list;
  size_t m_pos;
};

}  // namespace formats
