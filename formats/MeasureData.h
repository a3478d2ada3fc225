#pragma once
// Converter for framed measurement data: each record "_+" name "_ U" and three signed values in
// thousandths, with its code between "_*" and "_,", becomes a line name, code, second value,
// first value, third value (the ZEPH300 column order).
#include <string>
#include <string_view>

#include "formats/ConversionResult.h"

namespace formats {

// The data characters of a frame stream: CR, LF and STX dropped; each ETX drops itself and the
// (up to) four characters of its own frame kept before it: the block character and checksum of
// a data frame, the EOT of the end frame.
std::string UnpackFrameData(std::string_view text);

ConversionResult ConvertMeasureData(std::string_view text);

}  // namespace formats
