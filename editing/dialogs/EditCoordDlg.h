#pragma once
// The edit dialog of the coordinate list ("编辑数据"): shows the marked row of the open coordinate
// list dialog in five fields and writes them back into that row.
#include "editing/dialogs/CoordRowDlg.h"

class CEditCoordDlg : public CCoordRowDlg {
 public:
  // list: the coordinate list dialog to edit; null to look up the open one.
  CEditCoordDlg(wxWindow* pParent, CCoordEdit* list = nullptr);

  void OnOK() override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
};
