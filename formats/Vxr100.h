#pragma once
// VXR100 coordinate and code items, the frame builders that turn lists into frame streams, and
// the reader of downloaded code frames.
//
//   code item:        "_:" number (zero-padded to 3) code (blank-padded to 10)        15 bytes
//   coordinate item:  "_+" name (blank-padded to 10) "_ x" value "_ y" value "_ z" value  51 bytes
//   value:            sign, integer part of at least six digits, three digits of thousandths
//
// The builders take no shared state: the serial uploads call them on their worker threads.
#include <string>
#include <string_view>

#include "formats/Records.h"
#include "formats/Result.h"

namespace formats {

// A list field as a VXR100 value, "+%06d%03d" or "-%06d%03d": 12.345 -> "+000012345",
// -0.5 -> "-000000500". Integer parts beyond six digits print whole.
std::string Vxr100Value(std::string_view field);

// The code item of one code list line's number and code.
std::string CodeItem(std::string_view number, std::string_view code);

// Code list -> frame stream (replacing `out`). Fails with "不是有效的100 PCODE格式!" when the
// text is not a code list.
Result BuildPcodeFrames(std::string_view list, std::string& out);

// ZEPH300 coordinate list -> frame stream (replacing `out`); x, y and z are taken from fields
// 3, 4 and 5, the code is not carried. Fails with "不是有效的ZEPH300格式!" when the text is not
// a coordinate list, and without a message when a line runs out of separators.
Result BuildCoordFrames(std::string_view list, std::string& out);

// Number of "_:" tags in a text.
int CountCodeTags(std::string_view text);

// Checks a downloaded code text and reads its frames into the item text. Fails with the
// message for an empty text, a missing STX, a missing "_:" or a missing CR LF, and without a
// message when the stream has no end frame or its items hold no "_:".
Result ReadRawCodeItems(std::string_view text, std::string& items);

// Record j takes the 13 bytes after the (j+1)-th "_:" tag of the item text. Records without a
// tag, and bytes beyond the end of the text, are left zero.
void FillCodeRecords(std::string_view items, PCODE_RECORD* table, int count);

// ReadRawCodeItems then FillCodeRecords on table[0..count). A failure leaves the table as it was.
Result ParseRawCodes(std::string_view text, PCODE_RECORD* table, int count);

}  // namespace formats
