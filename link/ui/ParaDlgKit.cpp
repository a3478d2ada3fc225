/*
 * Builds the controls both parameter dialogs share: the labelled timing entries, each capped at
 * five typed characters, and the OK/Cancel row. LimitTyping keeps the cap by filtering key and
 * paste events.
 */
#include "link/ui/ParaDlgKit.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ids/Resource.h"

namespace {

// Characters that may still be typed: the limit less the text that stays (the selection is
// replaced by what is typed).
long Room(wxTextCtrl* edit, size_t maxChars) {
  // For example, with a limit of 5, the text "12345" and two characters selected, three characters
  // stay, so there is room for 2.
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  long kept = static_cast<long>(edit->GetValue().length()) - (to - from);
  return static_cast<long>(maxChars) - kept;
}

}  // namespace

void LimitTyping(wxTextCtrl* edit, size_t maxChars) {
  edit->Bind(wxEVT_CHAR, [edit, maxChars](wxKeyEvent& event) {
    wxChar c = event.GetUnicodeKey();
    // Only printable keys count as input. Backspace, Enter, Tab and Delete pass, and so do Ctrl
    // and Alt combinations, so editing keys and shortcuts still work in a full box.
    bool inserts = c != WXK_NONE && c >= 32 && c != WXK_DELETE && !event.ControlDown() &&
                   !event.AltDown();
    // Returning without Skip drops the key, so nothing is inserted.
    if (inserts && Room(edit, maxChars) <= 0) return;  // swallowed: the box is full
    event.Skip();
  });
  // The handler does not call Skip, so the control's own paste never runs and only this handler's
  // insertion happens. If the clipboard cannot be opened or holds no text, nothing is pasted.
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

wxSizer* CreateTimingEntries(wxWindow* dialog, wxTextCtrl** receiveTimeOut, wxTextCtrl** rowDelay) {
  auto* entries = new wxFlexGridSizer(3, wxSize(6, 8));
  // Each call fills one row of the three-column grid with the label, the edit and the unit.
  auto addRow = [&](const char* label, int id, const char* unit) {
    auto* edit = new wxTextCtrl(dialog, id, "", wxDefaultPosition, wxSize(80, -1));
    entries->Add(new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8(label)), 0, wxALIGN_CENTER_VERTICAL);
    entries->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    entries->Add(new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8(unit)), 0, wxALIGN_CENTER_VERTICAL);
    LimitTyping(edit, 5);
    return edit;
  };
  *receiveTimeOut = addRow("接收超时：", IDC_RECEIVE_TIMEOUT, "秒");
  *rowDelay = addRow("行间延时：", IDC_ROW_DELAY, "毫秒");
  return entries;
}

wxSizer* CreateOkCancel(wxWindow* dialog, int gap) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(dialog, wxID_OK, wxString::FromUTF8("确定"));
  // As the default button, OK is pressed when the user hits Enter.
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, gap);
  buttons->Add(new wxButton(dialog, wxID_CANCEL, wxString::FromUTF8("取消")));
  return buttons;
}
