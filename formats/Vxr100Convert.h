#pragma once
// The VXR100 converters' work on texts: downloaded code frames to a code list, downloaded
// coordinate frames to a ZEPH300 list, and a ZEPH300 list to coordinate frames. The command
// handlers read the view, call these, show the message and put the result into the view.
#include <string>
#include <string_view>
#include <vector>

#include "formats/Records.h"
#include "formats/Result.h"

namespace formats {

// Lines "num,code" CR LF of the records, each field up to its width or its first NUL.
std::string CodeListFromRecords(const PCODE_RECORD* table, int count);

// Downloaded code frames -> code records and code list. A text without raw code items fails
// with "无效原始编码格式!" and leaves `table` untouched; past that check `table` is a fresh
// zero-filled table, filled when the frames read well. Items are counted in the item text, so
// a tag cut in two by a frame boundary is still found.
Result ConvertRawCodes(std::string_view text, std::vector<PCODE_RECORD>& table, std::string& list);

// Downloaded coordinate frames -> ZEPH300 list, one line "name,name,y,x,z" per item (the item
// carries no code, so the name fills the code field too). Values are the ten bytes after each
// tag in thousandths, printed with three decimals. An item missing its x, y or z tag ends the
// conversion. Fails without a message when the stream has no end frame or holds no complete
// item, so the caller leaves the work area as it was.
Result ConvertVxr100Coords(std::string_view text, std::string& list);

// ZEPH300 list -> coordinate frames ("没有数据!" for an empty text).
Result ConvertToVxr100(std::string_view text, std::string& frames);

}  // namespace formats
