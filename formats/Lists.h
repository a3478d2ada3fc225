#pragma once
// Coordinate lists and code lists: counting and validating their lines, counting the code items
// of raw instrument data, and parsing a ZEPH300 coordinate list into records.
//
// All texts are GBK bytes. A line ends at an LF whose preceding byte is a CR; a lone CR or a
// lone LF ends nothing, nor does an LF at the very start of the text. A last line that no CR LF
// ends is a line like the others when it is not empty: a list saved by an editor that adds no
// final line end loses no point. (A CR at the very end of the text is a line end cut short: it
// belongs to no field.) A text that ends with CR LF has no empty line after it. The counters are
// pure and safe to call from any thread.
#include <string>
#include <string_view>

#include "formats/Records.h"
#include "formats/Result.h"

namespace formats {

// Number of lines of a coordinate list, or 0 when the text is not one: after the k-th line the
// running comma total divided by four must equal k, and the total over the whole text must be a
// multiple of four.
int CountCoordLines(std::string_view text);

// Number of lines of a code list, or 0 when the text is not one: after the k-th line exactly k
// commas must have been seen.
int CountCodeLines(std::string_view text);

// Where the list line that starts at or before `from` ends: at the CR of the first CR LF from
// `from` on, or, on a last line that no CR LF ends, at the end of the text (before a CR that
// ends it). The next line starts two bytes further on, or nowhere when that is past the end.
size_t ListLineEnd(std::string_view text, size_t from);

// Number of "_:" code tags in raw instrument data, or 0 when the text does not look like a
// download: it must start with STX and end with the end frame's EOT, CR or LF where those
// positions exist.
int CountRawCodeItems(std::string_view text);

// Fills table[0..count) from a ZEPH300 list (name, code, x, y, z). `count` is the number of
// records the table has room for (CountCoordLines of the same text). A field longer than
// 14 bytes is cut to 14 bytes, never inside a double-byte character. A field of more than 20
// bytes (the CR LF after the last field counted) fails with "转换失败!"; records filled before
// it stay. Fields a line does not supply keep what the table held.
Result ParseCoordList(std::string_view text, COORD_RECORD* table, int count);

// Copies bytes of `source` into `destination` from its start until the delimiter or the end of
// the source; bytes of the destination beyond those copied stay as they were (no terminator is
// written). The destination grows when it is shorter. Returns the number of bytes copied.
int CopyUntil(std::string& destination, std::string_view source, char delimiter);

}  // namespace formats
