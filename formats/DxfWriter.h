#pragma once
// DXF drawing text of a coordinate table: a fixed header, a layer table, two block definitions,
// and a POINT and a TEXT label for each record. Every line ends with CR LF.
#include <string>

#include "formats/Records.h"

namespace formats {

std::string BuildDxf(const COORD_RECORD* table, int count);

}  // namespace formats
