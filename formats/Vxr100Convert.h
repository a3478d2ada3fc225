#pragma once
// The VXR100 converters of the work area: downloaded code frames to a code list, downloaded
// coordinate frames to a ZEPH300 list, and a ZEPH300 list to coordinate frames. Each gives the
// converted text for the working text and the view, or the message to show instead.
#include <memory>
#include <string>
#include <string_view>

#include "formats/ConversionResult.h"
#include "formats/Records.h"

namespace formats {

// Lines "num,code" CR LF of the records, each field up to its width or its first NUL.
std::string CodeListFromRecords(const PCODE_RECORD* table, int count);

// Downloaded code frames -> code list, and the records in `table` and `count`. A text without
// raw code items fails with "无效原始编码格式!" and leaves `table` and `count` as they were;
// past that check they are a fresh zero-filled table, filled when the frames read well. Items
// are counted in the item text, so a tag cut in two by a frame boundary is still found.
ConversionResult ConvertRawCodes(std::string_view text, std::unique_ptr<PCODE_RECORD[]>& table,
                                 int& count);

// Downloaded coordinate frames -> ZEPH300 list, one line "name,name,y,x,z" per item (the item
// carries no code, so the name fills the code field too). Values are read after each tag as a
// sign and its digits (ten bytes, more for 1,000,000 m and beyond) in thousandths, printed with
// three decimals. An item missing its x, y or z tag ends the
// conversion. Fails without a message when the stream has no end frame or holds no complete
// item, so the work area stays as it was.
ConversionResult ConvertVxr100Coords(std::string_view text);

// ZEPH300 list -> coordinate frames ("没有数据!" for an empty text).
ConversionResult ConvertToVxr100(std::string_view text);

}  // namespace formats
