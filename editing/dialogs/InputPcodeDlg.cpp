#include "editing/dialogs/InputPcodeDlg.h"

#include "editing/dialogs/DialogKit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "ids/Resource.h"

// The number is labelled as a point name here, as the user has always seen it.
CInputPcodeDlg::CInputPcodeDlg(wxWindow* pParent, CPcodeEdit* list)
    : CPcodeRowDlg(pParent, IDD_INPUT_PCODE, "添加编码",
                   {.width = 118, .height = 85,
                    .okX = 22, .okY = 57, .okW = 38,
                    .cancelX = 68, .cancelY = 57, .cancelW = 38,
                    .numLabel = "点名：", .numLabelY = 18, .numEditY = 16},
                   list) {}

void CInputPcodeDlg::OnOK() {
  if (editing::ReportEmptyField(this, CheckInput())) return;
  CPcodeEdit* list = FindList();
  if (!list) return;
  editing::AddPcodeRow(list->Rows(), Fields(), list->Context().rows);
  UpdateData(false);
  editing::FinishDialog(this, wxID_OK);
}
