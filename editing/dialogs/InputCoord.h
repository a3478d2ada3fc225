#pragma once
// The add dialog of the coordinate list ("添加数据"): a point name, three coordinates and a code
// become a new row at the end of the open coordinate list dialog.
#include "editing/dialogs/CoordRowDlg.h"

class CInputCoord : public CCoordRowDlg {
 public:
  // list: the coordinate list dialog to add to; null to look up the open one.
  CInputCoord(wxWindow* pParent, CCoordEdit* list = nullptr);

  char CheckInput();
  void OnOK() override;
};
