#pragma once
// Converters for the fixed-width text records of VXR200/250 instruments.
//
// Records are found anywhere in the text by their four-character tag; their fields sit at fixed
// byte offsets from the tag. Point records ("08KI", "02TP", "08TP") become ZEPH300 coordinate
// lines, distance-and-angle records ("09F1", "09F2") lines of their value fields.
#include <string>
#include <string_view>

#include "formats/ConversionResult.h"

namespace formats {

// The point records of the text as a ZEPH300 list: all "08KI" lines first, then "02TP", then
// "08TP", each group in text order.
ConversionResult ConvertVxr200Coord(std::string_view text);

// The "09F1" records, then the "09F2" records, as lines of their four value fields and the
// closing field when there is one.
ConversionResult ConvertVxr200Angle(std::string_view text);

}  // namespace formats
