#include "editing/dialogs/EditCoordDlg.h"

#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

using editing::FromGbk;
using editing::ToGbk;

CEditCoordDlg::CEditCoordDlg(wxWindow* pParent, CCoordEdit* list)
    : wxDialog(pParent, IDD_EDIT_COORD, wxString::FromUTF8("编辑数据")), m_list(list) {
  editing::InitDialogFrame(this, 105, 147);
  m_editName = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_NAME, "点名：", 8, 14, 30, 10, 40, 12, 58, 14});
  m_editX = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_E, "坐标E:", 8, 36, 30, 10, 40, 34, 58, 14});
  m_editY = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_N, "坐标N:", 8, 58, 30, 10, 40, 56, 58, 14});
  m_editZ = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_Z, "坐标Z:", 8, 80, 30, 10, 40, 78, 58, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编 码：", 8, 102, 30, 10, 40, 100, 58, 14});
  editing::AddOkCancel(this, wxID_OK, 8, 125, 40, wxID_CANCEL, 57, 125, 40);

  for (int id : {IDC_ROW_EDIT_CODE, IDC_ROW_EDIT_NAME, IDC_ROW_EDIT_COORD_E, IDC_ROW_EDIT_COORD_N,
                 IDC_ROW_EDIT_COORD_Z})
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateData(true); UpdateData(false); }, id);
  Bind(wxEVT_INIT_DIALOG, &CEditCoordDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CEditCoordDlg::UpdateData(bool saveAndValidate) {
  const std::pair<wxTextCtrl*, wxString*> pairs[] = {{m_editName, &m_strName}, {m_editX, &m_strX},
                                                    {m_editY, &m_strY},       {m_editZ, &m_strZ},
                                                    {m_editCode, &m_strCode}};
  for (const auto& [edit, member] : pairs) {
    if (saveAndValidate)
      *member = edit->GetValue();
    else if (edit->GetValue() != *member)
      edit->ChangeValue(*member);
  }
}

CCoordEdit* CEditCoordDlg::FindList() const { return m_list ? m_list : CCoordEdit::FindOpen(); }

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
  UpdateData(false);
}

void CEditCoordDlg::OnOK() {
  CCoordEdit* list = FindList();
  if (!list) return;
  UpdateData(true);
  editing::ListEditContext& context = list->Context();
  editing::WriteCoordRow(list->Rows(),
                         {ToGbk(m_strName), ToGbk(m_strX), ToGbk(m_strY), ToGbk(m_strZ), ToGbk(m_strCode)},
                         context.m_nCoordFormat, context.rows);
  editing::FinishDialog(this, wxID_OK);
}
