#pragma once
// DXF drawing text of a coordinate table: a fixed header, a layer table, two block definitions,
// and a POINT and a TEXT label for each record. Every line ends with CR LF.
#include <memory>
#include <string>
#include <string_view>

#include "formats/ConversionResult.h"
#include "formats/Records.h"

namespace formats {

std::string BuildDxf(const COORD_RECORD* table, int count);

// A ZEPH300 list -> DXF text. The list is parsed into a fresh table of exactly its line count,
// which replaces `table` and `count` (they keep the parsed list afterwards, also when parsing
// fails part way). Not a list: "无效ZEPH300格式!" and the table is left as it was.
ConversionResult ConvertListToDxf(std::string_view list, std::unique_ptr<COORD_RECORD[]>& table,
                                  int& count);

}  // namespace formats
