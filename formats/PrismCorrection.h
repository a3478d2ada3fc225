#pragma once
// Correction of ZEPH300 coordinate lines for a changed prism constant: each point is moved along
// its direction from the origin so that its distance changes by (new - old).
#include <string>
#include <string_view>

#include "formats/ConversionResult.h"

namespace formats {

// `oldConst` and `newConst` are the texts of the two edits, read as numbers (0 when empty), in
// the unit of the coordinates. Lines are corrected up to the last CR LF; text after it, and the
// rest of the text from a line that cannot be read, stays as it was after the corrected lines.
ConversionResult CorrectPrismConstant(std::string_view text, std::string_view oldConst,
                                      std::string_view newConst);

}  // namespace formats
