#pragma once
// The coordinate list dialog ("坐标"): the coordinate table as rows in the columns of the chosen
// layout; add, edit and delete rows; on OK, after the update prompt, the rows go back into the
// working text and the view. It reads the table once, when it opens, and never writes to it.
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "editing/DialogKit.h"
#include "editing/ListEditContext.h"
#include "formats/Records.h"

class CCoordEdit : public wxDialog {
 public:
  CCoordEdit(wxWindow* pParent, editing::ListEditContext& context, const COORD_RECORD* table,
             int count);

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClickList();
  void OnDblclkList();
  void OnOK();
  void WriteBackToView();

  editing::ListCtrlRows& Rows() { return m_rows; }
  editing::ListEditContext& Context() { return m_context; }

  // The open coordinate list dialog of this program, found by its title; null when none is open.
  static CCoordEdit* FindOpen();

  wxListCtrl* m_listCoord;

 private:
  void OnInitDialog(wxInitDialogEvent& event);

  editing::ListEditContext& m_context;
  const COORD_RECORD* m_table;
  int m_count;
  editing::ListCtrlRows m_rows;
};
