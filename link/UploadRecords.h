#pragma once
// The text records of the VXR200/250 uploads: "/Dg " coordinate records and "/Dh " code
// records, each ended by CR LF, and the end line EOT CR LF that closes every upload text.
// Pure functions on GBK bytes; every byte of a field is copied unchanged.
#include <string>
#include <string_view>

namespace vlink {

inline constexpr std::string_view kUploadEndLine{"\x04\r\n", 3};

// An upload whose text would hold no record, only the end line, is refused before its prompt:
// the coordinate uploads with the message of a text that is no coordinate list, the code and
// alignment uploads with this of an empty one.
inline constexpr char kMsgNoCoordRecords[] = "不是有效的ZEPH300格式!";
inline constexpr char kMsgNoData[] = "没有数据!";

// One "/Dg " record per line of a ZEPH300 coordinate list (name, code, x, y, z), in list order:
// "/Dg " y "," x "," z "," name, then "," code when the code is not empty, then CR LF. The z
// field runs to the line end, further commas included. Nothing when the text is no coordinate
// list. A line with fewer than four commas gives empty fields for those it lacks.
std::string BuildCoordRecords(std::string_view text);

// One "/Dh " record per comma-separated field of the text's first line; the other lines are not
// read. A comma at the very end of the line gives no empty record; an empty field before a
// comma gives "/Dh " CR LF.
std::string BuildCodeRecords(std::string_view text);

}  // namespace vlink
