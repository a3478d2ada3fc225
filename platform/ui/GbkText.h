#pragma once
// Work text (GBK bytes) in and out of wx controls, losslessly: bytes that are no GBK character
// travel as private-use characters and come back as the same bytes (see platform/Gbk.h).
#include <wx/string.h>

#include <string>

namespace platform {

wxString FromGbk(const std::string& gbk);
std::string ToGbk(const wxString& text);

}  // namespace platform
