/*
 * Shows a modal wxMessageDialog on the UI thread through RunOnUiAndWait, parented to the given
 * window or the app's top window. The string overloads read UTF-8 and pass the text on to the
 * wxString overload.
 */
#include "platform/ui/MsgBox.h"

#include <wx/msgdlg.h>

#include "ids/Resource.h"
#include "platform/ui/UiThread.h"

namespace platform {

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

int MsgBox(const char* text, long style, wxWindow* parent) {
  return MsgBox(wxString::FromUTF8(text), style, parent);
}

}  // namespace platform
