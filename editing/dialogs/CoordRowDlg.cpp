#include "editing/dialogs/CoordRowDlg.h"

#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

CCoordRowDlg::CCoordRowDlg(wxWindow* pParent, int id, const char* titleUtf8, const Layout& layout,
                           CCoordEdit* list)
    : wxDialog(pParent, id, wxString::FromUTF8(titleUtf8)), m_list(list) {
  editing::InitDialogFrame(this, layout.width, layout.height);
  // Each coordinate edit is labelled by the list column its value lands in: the first coordinate
  // stands under "坐标E" in the ZEPH600 layout but under "坐标N" in the ZEPH300 layout, the second
  // the other way round. With no list dialog to act on, the labels are those of ZEPH600.
  CCoordEdit* open = FindList();
  const bool zeph300 = open && open->Context().m_nCoordFormat == editing::kZeph300;
  // Tab order: the five edits top to bottom, then the buttons.
  m_editName = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_NAME, "点名：", 8, 14, 30, 10, 40, 12, 58, 14});
  m_editX = editing::AddLabeledEdit(
      this, {IDC_ROW_EDIT_COORD_X, zeph300 ? "坐标N:" : "坐标E:", 8, 36, 30, 10, 40, 34, 58, 14});
  m_editY = editing::AddLabeledEdit(
      this, {IDC_ROW_EDIT_COORD_Y, zeph300 ? "坐标E:" : "坐标N:", 8, 58, 30, 10, 40, 56, 58, 14});
  m_editZ = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_COORD_Z, "坐标Z:", 8, 80, 30, 10, 40, 78, 58, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编 码：", 8, 102, 30, 10, 40, 100, 58, 14});
  editing::AddOkCancel(this, wxID_OK, layout.okX, layout.okY, 40, wxID_CANCEL, layout.cancelX,
                       layout.cancelY, 40);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CCoordRowDlg::FollowEdits(std::initializer_list<int> ids) {
  for (int id : ids)
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateData(true); UpdateData(false); }, id);
}

void CCoordRowDlg::UpdateData(bool saveAndValidate) {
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

CCoordEdit* CCoordRowDlg::FindList() const { return m_list ? m_list : CCoordEdit::FindOpen(); }

editing::CoordFields CCoordRowDlg::Fields() const {
  using editing::ToGbk;
  return {ToGbk(m_strName), ToGbk(m_strX), ToGbk(m_strY), ToGbk(m_strZ), ToGbk(m_strCode)};
}
