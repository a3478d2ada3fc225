#include "link/TypingLimit.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

namespace {

// Characters that may still be typed: the limit less the text that stays (the selection is
// replaced by what is typed).
long Room(wxTextCtrl* edit, size_t maxChars) {
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  long kept = static_cast<long>(edit->GetValue().length()) - (to - from);
  return static_cast<long>(maxChars) - kept;
}

}  // namespace

void LimitTyping(wxTextCtrl* edit, size_t maxChars) {
  edit->Bind(wxEVT_CHAR, [edit, maxChars](wxKeyEvent& event) {
    wxChar c = event.GetUnicodeKey();
    bool inserts = c != WXK_NONE && c >= 32 && c != WXK_DELETE && !event.ControlDown() &&
                   !event.AltDown();
    if (inserts && Room(edit, maxChars) <= 0) return;  // swallowed: the box is full
    event.Skip();
  });
  edit->Bind(wxEVT_TEXT_PASTE, [edit, maxChars](wxClipboardTextEvent&) {
    wxString text;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTheClipboard->GetData(data);
        text = data.GetText();
      }
      wxTheClipboard->Close();
    }
    long room = Room(edit, maxChars);
    if (room <= 0 || text.empty()) return;
    // As much of the pasted text as fits replaces the selection.
    if (static_cast<long>(text.length()) > room) text = text.Left(static_cast<size_t>(room));
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    edit->Replace(from, to, text);
  });
}
