/*
 * Edits the marked row of a code list dialog. At init, the number and code of that row fill the
 * two edits. On OK, both are checked for emptiness, written back into the same row, and the dialog
 * closes. Each keystroke in either edit reads the edits into the members and writes them back,
 * which keeps the members and the edits in step.
 */
#include "editing/dialogs/EditPcodeDlg.h"

#include "editing/dialogs/DialogKit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "ids/Resource.h"

using editing::FromGbk;

CEditPcodeDlg::CEditPcodeDlg(wxWindow* pParent, CPcodeEdit* list)
    : CPcodeRowDlg(pParent, IDD_EDIT_PCODE, "编辑编码",
                   {.width = 119, .height = 79,
                    .okX = 23, .okY = 56, .okW = 29,
                    .cancelX = 73, .cancelY = 55, .cancelW = 29,
                    .numLabel = "编号：", .numLabelY = 19, .numEditY = 17},
                   list) {
  Bind(wxEVT_INIT_DIALOG, &CEditPcodeDlg::OnInitDialog, this);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeNum(); }, IDC_ROW_EDIT_NAME);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeCode(); }, IDC_ROW_EDIT_CODE);
}

void CEditPcodeDlg::OnChangeNum() {
  // Reading and then writing changes nothing visible: UpdateData(false) only calls ChangeValue on
  // a difference, and ChangeValue raises no text event, so this handler is not re-entered.
  UpdateData(true);
  UpdateData(false);
}

void CEditPcodeDlg::OnChangeCode() {
  UpdateData(true);
  UpdateData(false);
}

void CEditPcodeDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // Cleared first, so a missing list dialog leaves both edits blank rather than holding old text.
  m_strNum.clear();
  m_strCode.clear();
  if (CPcodeEdit* list = FindList()) {
    editing::PcodeFields f = editing::ReadPcodeRow(list->Rows(), list->Context().rows);
    m_strNum = FromGbk(f.num);
    m_strCode = FromGbk(f.code);
  }
  UpdateData(false);
}

void CEditPcodeDlg::OnOK() {
  // CheckInput reads the edits into the members first, so Fields() below sees the typed text. On
  // an empty field the report is shown and the dialog stays open.
  if (editing::ReportEmptyField(this, CheckInput())) return;
  CPcodeEdit* list = FindList();
  if (!list) return;
  editing::WritePcodeRow(list->Rows(), Fields(), list->Context().rows);
  editing::FinishDialog(this, wxID_OK);
}
