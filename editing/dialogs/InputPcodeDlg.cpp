#include "editing/dialogs/InputPcodeDlg.h"

#include "editing/PcodeList.h"
#include "editing/dialogs/DialogKit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

CInputPcodeDlg::CInputPcodeDlg(wxWindow* pParent, CPcodeEdit* list)
    : wxDialog(pParent, IDD_INPUT_PCODE, wxString::FromUTF8("添加编码")), m_list(list) {
  editing::InitDialogFrame(this, 118, 85);
  editing::AddOkCancel(this, wxID_OK, 22, 57, 38, wxID_CANCEL, 68, 57, 38);
  // The number is labelled as a point name here, as the user has always seen it.
  m_editNum = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_NAME, "点名：", 23, 18, 25, 13, 60, 16, 47, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编码：", 23, 38, 24, 11, 61, 37, 47, 14});
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) { e.Skip(); editing::FocusFirstControl(this); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CInputPcodeDlg::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    m_strNum = m_editNum->GetValue();
    m_strCode = m_editCode->GetValue();
  } else {
    if (m_editNum->GetValue() != m_strNum) m_editNum->ChangeValue(m_strNum);
    if (m_editCode->GetValue() != m_strCode) m_editCode->ChangeValue(m_strCode);
  }
}

char CInputPcodeDlg::CheckInput() {
  UpdateData(true);
  return editing::CheckPcodeInput({editing::ToGbk(m_strNum), editing::ToGbk(m_strCode)});
}

void CInputPcodeDlg::OnOK() {
  switch (CheckInput()) {
    case 1: platform::MsgBox("点名为空!", wxOK, this); return;
    case 2: platform::MsgBox("编码为空!", wxOK, this); return;
  }
  CPcodeEdit* list = m_list ? m_list : CPcodeEdit::FindOpen();
  if (!list) return;
  editing::AddPcodeRow(list->Rows(), {editing::ToGbk(m_strNum), editing::ToGbk(m_strCode)},
                       list->Context().rows);
  UpdateData(false);
  editing::FinishDialog(this, wxID_OK);
}
