/*
 * Builds the common body of the two code row dialogs from a Layout: frame, 确定 and 取消, then the
 * labelled number and code edits. UpdateData moves text between the edits and m_strNum and
 * m_strCode. Fields reads only the members, so UpdateData(true) must run before it, as CheckInput
 * does. The list dialog acted on is the one passed in, or else the open one found by title.
 */
#include "editing/dialogs/PcodeRowDlg.h"

#include "editing/dialogs/DialogKit.h"
#include "editing/dialogs/PcodeEdit.h"
#include "ids/Resource.h"

CPcodeRowDlg::CPcodeRowDlg(wxWindow* pParent, int id, const char* titleUtf8, const Layout& layout,
                           CPcodeEdit* list)
    : wxDialog(pParent, id, wxString::FromUTF8(titleUtf8)), m_list(list) {
  editing::InitDialogFrame(this, layout.width, layout.height);
  // Tab order: the buttons first, so 确定 has the focus when the dialog opens.
  editing::AddOkCancel(this, wxID_OK, layout.okX, layout.okY, layout.okW, wxID_CANCEL,
                       layout.cancelX, layout.cancelY, layout.cancelW);
  // Each entry gives the id, the label text, the label's x, y, width and height, then the edit's
  // x, y, width and height, all in dialog units.
  m_editNum = editing::AddLabeledEdit(
      this, {IDC_ROW_EDIT_NAME, layout.numLabel, 23, layout.numLabelY, 25, 13, 60, layout.numEditY, 47, 14});
  m_editCode = editing::AddLabeledEdit(this, {IDC_ROW_EDIT_CODE, "编码：", 23, 38, 24, 11, 61, 37, 47, 14});
  // 确定 goes straight to the subclass's OnOK, which decides on checks and closing; the handler does
  // not skip, so wxDialog's own OK handling is not reached.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
    e.Skip();
    editing::FocusFirstControl(this);
  });
}

void CPcodeRowDlg::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    m_strNum = m_editNum->GetValue();
    m_strCode = m_editCode->GetValue();
  } else {
    // ChangeValue is called only on a difference, so an unchanged edit keeps its caret and no text
    // event fires to re-enter the change handlers.
    if (m_editNum->GetValue() != m_strNum) m_editNum->ChangeValue(m_strNum);
    if (m_editCode->GetValue() != m_strCode) m_editCode->ChangeValue(m_strCode);
  }
}

char CPcodeRowDlg::CheckInput() {
  UpdateData(true);
  return editing::CheckPcodeInput(Fields());
}

CPcodeEdit* CPcodeRowDlg::FindList() const { return m_list ? m_list : CPcodeEdit::FindOpen(); }

editing::PcodeFields CPcodeRowDlg::Fields() const {
  return {editing::ToGbk(m_strNum), editing::ToGbk(m_strCode)};
}
