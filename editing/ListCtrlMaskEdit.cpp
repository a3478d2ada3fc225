#include "editing/ListCtrlMaskEdit.h"

#include <wx/listctrl.h>

// A static table: it is looked up through the object's current type, so nothing of ours runs
// once the window is being torn down in its base destructors.
wxBEGIN_EVENT_TABLE(CListCtrlMaskEdit, wxTextCtrl)
  EVT_CHAR_HOOK(CListCtrlMaskEdit::OnCharHook)
  EVT_COMMAND(wxID_ANY, wxEVT_LISTCTRL_BEGINEDIT, CListCtrlMaskEdit::OnBeginEditRequest)
  EVT_KILL_FOCUS(CListCtrlMaskEdit::OnKillFocus)
wxEND_EVENT_TABLE()

CListCtrlMaskEdit::~CListCtrlMaskEdit() {
  // Every path that destroys the window (its own Destroy, its parent's) passes here.
  ForgetEditorWindow();
}

bool CListCtrlMaskEdit::Create(wxWindow* pParent, wxListCtrl* pList, long style, wxWindowID nID) {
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

bool CListCtrlMaskEdit::PreTranslateMessage(wxEvent& msg) { return HandleMessage(msg); }

void CListCtrlMaskEdit::OnCharHook(wxKeyEvent& event) {
  if (!PreTranslateMessage(event)) event.Skip();
}

void CListCtrlMaskEdit::OnBeginEditRequest(wxCommandEvent& event) {
  if (!PreTranslateMessage(event)) event.Skip();
}

void CListCtrlMaskEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();  // the edit control's own focus-loss handling
  OnEditorKillFocus();
}
