#pragma once
// The add dialog of the code list ("添加编码"): a number and a code become a new row at the end
// of the open code list dialog.
#include "editing/dialogs/PcodeRowDlg.h"

class CInputPcodeDlg : public CPcodeRowDlg {
 public:
  // list: the code list dialog to add to; null to look up the open one.
  CInputPcodeDlg(wxWindow* pParent, CPcodeEdit* list = nullptr);

  void OnOK() override;
};
