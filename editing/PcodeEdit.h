#pragma once
// The code list dialog ("编码"): the code table as rows of number and code; add, edit and delete
// rows; on OK, after the update prompt, the rows go back into the working text and the view. It
// reads the table once, when it opens, and never writes to it.
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "editing/DialogKit.h"
#include "editing/ListEditContext.h"
#include "formats/Records.h"

class CPcodeEdit : public wxDialog {
 public:
  CPcodeEdit(wxWindow* pParent, editing::ListEditContext& context, const PCODE_RECORD* table,
             int count);

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClickList();
  void OnDblclkList();
  void OnRdblclkList() {}
  void OnOK();
  void WriteBackToView();

  editing::ListCtrlRows& Rows() { return m_rows; }
  editing::ListEditContext& Context() { return m_context; }

  // The open code list dialog of this program, found by its title; null when none is open.
  static CPcodeEdit* FindOpen();

  wxListCtrl* m_listPcode;

 private:
  void OnInitDialog(wxInitDialogEvent& event);

  editing::ListEditContext& m_context;
  const PCODE_RECORD* m_table;
  int m_count;
  editing::ListCtrlRows m_rows;
};
