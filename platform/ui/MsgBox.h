#pragma once
// The system's message box: the application's name (kAppName) as caption, the exclamation icon,
// OK unless the caller asks for other buttons. Any thread may call it; the caller waits until it
// closes.
#include <wx/defs.h>
#include <wx/string.h>

#include <string>

class wxWindow;

namespace platform {

// text is UTF-8. style is wxOK (default), wxYES_NO, wxYES_NO|wxCANCEL ... ; the icon is added.
// Returns wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL.
int MsgBox(const char* text, long style = wxOK, wxWindow* parent = nullptr);
int MsgBox(const std::string& text, long style = wxOK, wxWindow* parent = nullptr);
int MsgBox(const wxString& text, long style = wxOK, wxWindow* parent = nullptr);

}  // namespace platform
