#include "editing/dialogs/InputCoord.h"

#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

CInputCoord::CInputCoord(wxWindow* pParent, CCoordEdit* list)
    : wxDialog(pParent, IDD_INPUT_COORD, wxString::FromUTF8("添加数据")), m_list(list) {
  editing::InitDialogFrame(this, 106, 146);
  m_editName = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_NAME, "点名：", 8, 14, 30, 10, 40, 12, 58, 14});
  m_editX = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_E, "坐标E:", 8, 36, 30, 10, 40, 34, 58, 14});
  m_editY = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_N, "坐标N:", 8, 58, 30, 10, 40, 56, 58, 14});
  m_editZ = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_Z, "坐标Z:", 8, 80, 30, 10, 40, 78, 58, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编 码：", 8, 102, 30, 10, 40, 100, 58, 14});
  editing::AddOkCancel(this, wxID_OK, 8, 124, 40, wxID_CANCEL, 58, 124, 40);

  // The members follow the edits as the user types (the code edit excepted, as ever).
  for (int id : {IDC_ROW_EDIT_NAME, IDC_ROW_EDIT_COORD_E, IDC_ROW_EDIT_COORD_N, IDC_ROW_EDIT_COORD_Z})
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateData(true); UpdateData(false); }, id);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CInputCoord::UpdateData(bool saveAndValidate) {
  const std::pair<wxTextCtrl*, wxString*> pairs[] = {{m_editName, &m_strName}, {m_editCode, &m_strCode},
                                                    {m_editX, &m_strX},       {m_editY, &m_strY},
                                                    {m_editZ, &m_strZ}};
  for (const auto& [edit, member] : pairs) {
    if (saveAndValidate)
      *member = edit->GetValue();
    else if (edit->GetValue() != *member)
      edit->ChangeValue(*member);
  }
}

editing::CoordFields CInputCoord::Fields() const {
  using editing::ToGbk;
  return {ToGbk(m_strName), ToGbk(m_strX), ToGbk(m_strY), ToGbk(m_strZ), ToGbk(m_strCode)};
}

char CInputCoord::CheckInput() {
  UpdateData(true);
  return editing::CheckCoordInput(Fields());
}

void CInputCoord::OnOK() {
  switch (CheckInput()) {
    case 1: platform::MsgBox("点名为空!", wxOK, this); return;
    case 2: platform::MsgBox("编码为空!", wxOK, this); return;
  }
  CCoordEdit* list = m_list ? m_list : CCoordEdit::FindOpen();
  if (!list) return;
  editing::ListEditContext& context = list->Context();
  editing::AddCoordRow(list->Rows(), Fields(), context.m_nCoordFormat, context.rows);
  editing::FinishDialog(this, wxID_OK);
}
