#pragma once
// In-place cell editor on a plain one-line edit control.

#include <wx/textctrl.h>

#include "editing/cells/ListCtrlEditBase.h"

class WXDLLIMPEXP_FWD_CORE wxListCtrl;

class CListCtrlEdit : public wxTextCtrl, public CListCtrlEditBase {
 public:
  CListCtrlEdit() = default;
  ~CListCtrlEdit() override;

  // Creates the editor hidden, as a child of pParent, over nothing yet; it edits cells of pList.
  bool Create(wxWindow* pParent, wxListCtrl* pList, long style, wxWindowID nID);

  // The editor's first look at its begin-edit requests and key presses: handled ones stop here,
  // the rest go on to the edit control as usual.
  bool PreTranslateMessage(wxEvent& msg);

 private:
  void OnCharHook(wxKeyEvent& event);
  void OnBeginEditRequest(wxCommandEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  wxDECLARE_EVENT_TABLE();
};
