#pragma once
// Coordinate lists and code lists: counting and validating their lines, counting the code items
// of raw instrument data, and parsing a ZEPH300 coordinate list into records.
//
// All texts are GBK bytes. Where the lines of a list are, a last line without its CR LF and the
// blanks that may follow the last one included, is ListLineReader's rule (formats/ListLineReader.h).
// The counters are pure and safe to call from any thread.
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
