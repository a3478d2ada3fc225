#pragma once
// Numbers read from and written to list text, independent of the C locale (a GTK program may
// run with a locale whose decimal point is a comma; survey files always use a point).
#include <string>
#include <string_view>

namespace formats {

// The leading decimal number of the text, as atof reads it: leading white space skipped, an
// optional sign, digits with an optional point and fraction, an optional exponent. Whatever
// follows is ignored; 0 when there is no number.
double ReadLeadingReal(std::string_view text);

// The value printed with a fixed number of decimals, as printf's "%.Nf" prints it.
std::string FormatFixed(double value, int decimals);

}  // namespace formats
