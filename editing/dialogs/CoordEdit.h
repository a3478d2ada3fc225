#pragma once
// The coordinate list dialog ("坐标"): the coordinate table as rows in the columns of the chosen
// layout; add, edit and delete rows; on OK, after the update prompt, the rows go back into the
// working text and the view. It reads the table once, when it opens, and never writes to it.
#include "editing/dialogs/ListEditDlg.h"
#include "formats/Records.h"

class CCoordEdit : public CListEditDlg {
 public:
  CCoordEdit(wxWindow* pParent, editing::ListEditContext& context, const COORD_RECORD* table,
             int count);

  void OnAdd() override;
  void OnEdit() override;

  // The open coordinate list dialog of this program, found by its title; null when none is open.
  static CCoordEdit* FindOpen();

  wxListCtrl* m_listCoord;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  int ShowUpdatePrompt() override;
  std::string RowsText() override;

  const COORD_RECORD* m_table;
  int m_count;
};
