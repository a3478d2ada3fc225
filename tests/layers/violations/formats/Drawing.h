#pragma once
// A formats/ header that reaches for the GUI: the layering check must name it.
#include <wx/string.h>
