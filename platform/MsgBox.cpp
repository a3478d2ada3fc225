/*
 * Shows a modal exclamation box, titled with the application name, on the UI thread and waits for
 * its result. Worker threads can call it this way, and the std::string overload takes UTF-8.
 */
#include "platform/MsgBox.h"

#include <wx/msgdlg.h>

#include "platform/UiThread.h"

namespace platform {

const char* const kAppName = "Tavora全站仪传输软件";

int MsgBox(const wxString& text, long style, wxWindow* parent) {
  return RunOnUiAndWait([&]() -> int {
    wxMessageDialog dlg(parent ? parent : wxTheApp->GetTopWindow(), text,
                        wxString::FromUTF8(kAppName), style | wxICON_EXCLAMATION);
    return dlg.ShowModal();
  });
}

int MsgBox(const std::string& text, long style, wxWindow* parent) {
  return MsgBox(wxString::FromUTF8(text), style, parent);
}

}  // namespace platform
