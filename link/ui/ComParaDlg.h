#pragma once
// The COM parameter dialog: edits g_ComSetting and saves it on OK.
#include "link/ui/ParaDlgBase.h"

class wxRadioButton;

class CComParaDlg : public CParaDlgBase {
 public:
  explicit CComParaDlg(wxWindow* parent = nullptr);

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);

 private:
  // A radio button of the dialog by its id.
  wxRadioButton* Radio(int id) const;
  // Selects the button with id, or none of its group when id is 0 (groupFirst names the group).
  void SelectInGroup(int groupFirst, int id);
};
