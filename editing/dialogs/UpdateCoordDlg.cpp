/*
 * Builds the coordinate update prompt: the question, OK and Cancel, and the no-show check box.
 * Each click on the box passes its state at once to editing::OnCheckNoShow together with the
 * caller's flag. The flag therefore changes even if the prompt is then cancelled.
 */
#include "editing/dialogs/UpdateCoordDlg.h"

#include "editing/ListRows.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

CUpdateCoordDlg::CUpdateCoordDlg(wxWindow* pParent, uint8_t& bNoUpdatePrompt)
    : wxDialog(pParent, IDD_UPDATE_COORD, wxString::FromUTF8("更新数据")),
      m_bNoUpdatePrompt(bNoUpdatePrompt) {
  editing::InitDialogFrame(this, 187, 94);
  editing::AddUpdateQuestion(this, "要更新坐标列表吗？");
  editing::AddOkCancel(this, wxID_OK, 33, 48, 50, wxID_CANCEL, 103, 48, 50);
  m_checkNoShow = editing::AddNoShowCheck(this);
  // m_bNoShow starts at 0 in each new prompt, so the box always opens clear.
  m_checkNoShow->SetValue(m_bNoShow != 0);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckNoShow(); }, IDC_UPDATE_CHECK_NOSHOW);
}

void CUpdateCoordDlg::OnCheckNoShow() {
  // m_bNoShow mirrors the box as 0 or 1.
  m_bNoShow = m_checkNoShow->GetValue() ? 1 : 0;
  editing::OnCheckNoShow(m_checkNoShow->GetValue(), m_bNoUpdatePrompt);
}
