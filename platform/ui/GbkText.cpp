/*
 * Converts between GBK bytes and wxString through gbk::Decode and gbk::Encode.
 */
#include "platform/ui/GbkText.h"

#include "platform/Gbk.h"

namespace platform {

wxString FromGbk(const std::string& gbk) { return wxString(gbk::Decode(gbk)); }

std::string ToGbk(const wxString& text) { return gbk::Encode(text.ToStdWstring()); }

}  // namespace platform
