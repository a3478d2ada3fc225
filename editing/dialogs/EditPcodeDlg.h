#pragma once
// The edit dialog of the code list ("编辑编码"): shows row m_nSelItem of the open code list dialog
// and writes the number and code back into it.
#include <wx/dialog.h>
#include <wx/textctrl.h>

class CPcodeEdit;

class CEditPcodeDlg : public wxDialog {
 public:
  // list: the code list dialog to edit; null to look up the open one.
  CEditPcodeDlg(wxWindow* pParent, CPcodeEdit* list = nullptr);

  char CheckInput();
  void OnOK();
  void OnChangeNum();
  void OnChangeCode();
  void UpdateData(bool saveAndValidate);

  wxString m_strNum, m_strCode;
  wxTextCtrl *m_editNum, *m_editCode;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  CPcodeEdit* FindList() const;
  CPcodeEdit* m_list;
};
