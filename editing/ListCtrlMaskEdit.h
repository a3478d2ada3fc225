#pragma once
// In-place cell editor on the masked edit control. It is given an empty mask, which accepts
// every character, so a plain one-line edit control does the masked edit's work here.

#include <wx/textctrl.h>

#include "editing/ListCtrlEditBase.h"

class WXDLLIMPEXP_FWD_CORE wxListCtrl;

class CListCtrlMaskEdit : public wxTextCtrl, public CListCtrlEditBase {
 public:
  CListCtrlMaskEdit() = default;
  ~CListCtrlMaskEdit() override;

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
