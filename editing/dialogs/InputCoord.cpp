/*
 * Adds a row to a coordinate list dialog. On OK, the edits are read and checked. The fields are
 * then appended as a new row, laid out by the context's coordinate format, and the dialog closes.
 */
#include "editing/dialogs/InputCoord.h"

#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

CInputCoord::CInputCoord(wxWindow* pParent, CCoordEdit* list)
    : CCoordRowDlg(pParent, IDD_INPUT_COORD, "添加数据",
                   {.width = 106, .height = 146, .okX = 8, .okY = 124, .cancelX = 58, .cancelY = 124},
                   list) {
  // The members follow the edits as the user types (the code edit excepted, as ever).
  FollowEdits({IDC_ROW_EDIT_NAME, IDC_ROW_EDIT_COORD_X, IDC_ROW_EDIT_COORD_Y, IDC_ROW_EDIT_COORD_Z});
}

char CInputCoord::CheckInput() {
  // Reading the edits first is what lets OnOK pass Fields() on unchanged; the returned char goes
  // to ReportEmptyField, whose true result stops OK.
  UpdateData(true);
  return editing::CheckCoordInput(Fields());
}

void CInputCoord::OnOK() {
  if (editing::ReportEmptyField(this, CheckInput())) return;
  CCoordEdit* list = FindList();
  if (!list) return;
  editing::ListEditContext& context = list->Context();
  editing::AddCoordRow(list->Rows(), Fields(), context.m_nCoordFormat, context.rows);
  editing::FinishDialog(this, wxID_OK);
}
