#pragma once
// The edit dialog of the code list ("编辑编码"): shows row m_nSelItem of the open code list dialog
// and writes the number and code back into it.
#include "editing/dialogs/PcodeRowDlg.h"

class CEditPcodeDlg : public CPcodeRowDlg {
 public:
  // list: the code list dialog to edit; null to look up the open one.
  CEditPcodeDlg(wxWindow* pParent, CPcodeEdit* list = nullptr);

  void OnOK() override;
  void OnChangeNum();
  void OnChangeCode();

 private:
  void OnInitDialog(wxInitDialogEvent& event);
};
