/*
 * Shows the marked row of a coordinate list dialog in five edits and, on OK, writes them back into
 * that same row. Both directions go through ReadCoordRow and WriteCoordRow with the context's
 * coordinate format and row state, so fields map to columns the same way each way. UpdateData
 * moves the text between the members and the edits.
 */
#include "editing/dialogs/EditCoordDlg.h"

#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

using editing::FromGbk;

CEditCoordDlg::CEditCoordDlg(wxWindow* pParent, CCoordEdit* list)
    : CCoordRowDlg(pParent, IDD_EDIT_COORD, "编辑数据",
                   {.width = 105, .height = 147, .okX = 8, .okY = 125, .cancelX = 57, .cancelY = 125},
                   list) {
  // Unlike the add dialog, the code edit is followed as well.
  FollowEdits({IDC_ROW_EDIT_CODE, IDC_ROW_EDIT_NAME, IDC_ROW_EDIT_COORD_X, IDC_ROW_EDIT_COORD_Y,
               IDC_ROW_EDIT_COORD_Z});
  Bind(wxEVT_INIT_DIALOG, &CEditCoordDlg::OnInitDialog, this);
}

void CEditCoordDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // With no list, no marked row or a mark past the last row, the fields stay empty.
  if (CCoordEdit* list = FindList()) {
    editing::ListEditContext& context = list->Context();
    editing::CoordFields f = editing::ReadCoordRow(list->Rows(), context.m_nCoordFormat, context.rows);
    m_strName = FromGbk(f.name);
    m_strX = FromGbk(f.x);
    m_strY = FromGbk(f.y);
    m_strZ = FromGbk(f.z);
    m_strCode = FromGbk(f.code);
  }
  // The members are pushed into the edits whether or not a row was read.
  UpdateData(false);
}

void CEditCoordDlg::OnOK() {
  CCoordEdit* list = FindList();
  // With no list dialog to act on, OK does nothing and this dialog stays open.
  if (!list) return;
  // No field is checked for emptiness here; the edits are only read into the members so Fields()
  // sees what was typed.
  UpdateData(true);
  editing::ListEditContext& context = list->Context();
  editing::WriteCoordRow(list->Rows(), Fields(), context.m_nCoordFormat, context.rows);
  editing::FinishDialog(this, wxID_OK);
}
