#pragma once
// The code list dialog ("编码"): the code table as rows of number and code; add, edit and delete
// rows; on OK, after the update prompt, the rows go back into the working text and the view. It
// reads the table once, when it opens, and never writes to it.
#include "editing/dialogs/ListEditDlg.h"
#include "formats/Records.h"

class CPcodeEdit : public CListEditDlg {
 public:
  CPcodeEdit(wxWindow* pParent, editing::ListEditContext& context, const PCODE_RECORD* table,
             int count);

  void OnAdd() override;
  void OnEdit() override;
  void OnRdblclkList() {}

  // The open code list dialog of this program, found by its title; null when none is open.
  static CPcodeEdit* FindOpen();

  wxListCtrl* m_listPcode;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  int ShowUpdatePrompt() override;
  std::string RowsText() override;

  const PCODE_RECORD* m_table;
  int m_count;
};
