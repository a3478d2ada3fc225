#include "editing/cells/ListCtrlEdit.h"

#include <wx/listctrl.h>

// A static table: it is looked up through the object's current type, so nothing of ours runs
// once the window is being torn down in its base destructors.
wxBEGIN_EVENT_TABLE(CListCtrlEdit, wxTextCtrl)
  EVT_CHAR_HOOK(CListCtrlEdit::OnCharHook)
  EVT_COMMAND(wxID_ANY, wxEVT_LISTCTRL_BEGINEDIT, CListCtrlEdit::OnBeginEditRequest)
  EVT_KILL_FOCUS(CListCtrlEdit::OnKillFocus)
wxEND_EVENT_TABLE()

CListCtrlEdit::~CListCtrlEdit() {
  // Every path that destroys the window (its own Destroy, its parent's) passes here.
  ForgetEditorWindow();
}

bool CListCtrlEdit::Create(wxWindow* pParent, wxListCtrl* pList, long style, wxWindowID nID) {
  if (pParent == nullptr) return false;
  Hide();  // created hidden: BeginEdit shows it
  if (!wxTextCtrl::Create(pParent, nID, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          style | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB)) {
    return false;
  }
  SetListAndEditor(pList, this);
  SetFont(pParent->GetFont());
  return true;
}

bool CListCtrlEdit::PreTranslateMessage(wxEvent& msg) { return HandleMessage(msg); }

void CListCtrlEdit::OnCharHook(wxKeyEvent& event) {
  if (!PreTranslateMessage(event)) event.Skip();
}

void CListCtrlEdit::OnBeginEditRequest(wxCommandEvent& event) {
  if (!PreTranslateMessage(event)) event.Skip();
}

void CListCtrlEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();  // the edit control's own focus-loss handling
  OnEditorKillFocus();
}
