#include "editing/dialogs/EditPcodeDlg.h"

#include "editing/PcodeList.h"
#include "editing/dialogs/DialogKit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

using editing::FromGbk;
using editing::ToGbk;

CEditPcodeDlg::CEditPcodeDlg(wxWindow* pParent, CPcodeEdit* list)
    : wxDialog(pParent, IDD_EDIT_PCODE, wxString::FromUTF8("编辑编码")), m_list(list) {
  editing::InitDialogFrame(this, 119, 79);
  editing::AddOkCancel(this, wxID_OK, 23, 56, 29, wxID_CANCEL, 73, 55, 29);
  m_editNum = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_NAME, "编号：", 23, 19, 25, 13, 60, 17, 47, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编码：", 23, 38, 24, 11, 61, 37, 47, 14});
  Bind(wxEVT_INIT_DIALOG, &CEditPcodeDlg::OnInitDialog, this);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeNum(); }, IDC_ROW_EDIT_NAME);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeCode(); }, IDC_ROW_EDIT_CODE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CEditPcodeDlg::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    m_strNum = m_editNum->GetValue();
    m_strCode = m_editCode->GetValue();
  } else {
    if (m_editNum->GetValue() != m_strNum) m_editNum->ChangeValue(m_strNum);
    if (m_editCode->GetValue() != m_strCode) m_editCode->ChangeValue(m_strCode);
  }
}

void CEditPcodeDlg::OnChangeNum() {
  UpdateData(true);
  UpdateData(false);
}

void CEditPcodeDlg::OnChangeCode() {
  UpdateData(true);
  UpdateData(false);
}

CPcodeEdit* CEditPcodeDlg::FindList() const { return m_list ? m_list : CPcodeEdit::FindOpen(); }

void CEditPcodeDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  m_strNum.clear();
  m_strCode.clear();
  if (CPcodeEdit* list = FindList()) {
    editing::PcodeFields f = editing::ReadPcodeRow(list->Rows(), list->Context().rows);
    m_strNum = FromGbk(f.num);
    m_strCode = FromGbk(f.code);
  }
  UpdateData(false);
  editing::FocusFirstControl(this);  // 确定
}

char CEditPcodeDlg::CheckInput() {
  UpdateData(true);
  return editing::CheckPcodeInput({ToGbk(m_strNum), ToGbk(m_strCode)});
}

void CEditPcodeDlg::OnOK() {
  switch (CheckInput()) {
    case 1: platform::MsgBox("点名为空!", wxOK, this); return;
    case 2: platform::MsgBox("编码为空!", wxOK, this); return;
  }
  CPcodeEdit* list = FindList();
  if (!list) return;
  editing::WritePcodeRow(list->Rows(), {ToGbk(m_strNum), ToGbk(m_strCode)}, list->Context().rows);
  editing::FinishDialog(this, wxID_OK);
}
