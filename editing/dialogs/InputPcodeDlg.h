#pragma once
// The add dialog of the code list ("添加编码"): a number and a code become a new row at the end
// of the open code list dialog.
#include <wx/dialog.h>
#include <wx/textctrl.h>

class CPcodeEdit;

class CInputPcodeDlg : public wxDialog {
 public:
  // list: the code list dialog to add to; null to look up the open one.
  CInputPcodeDlg(wxWindow* pParent, CPcodeEdit* list = nullptr);

  char CheckInput();
  void OnOK();
  void UpdateData(bool saveAndValidate);

  wxString m_strNum, m_strCode;
  wxTextCtrl *m_editNum, *m_editCode;

 private:
  CPcodeEdit* m_list;
};
