#include "editing/dialogs/UpdatePcodeDlg.h"

#include "editing/ListRows.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

CUpdatePcodeDlg::CUpdatePcodeDlg(wxWindow* pParent, uint8_t& bNoUpdatePrompt)
    : wxDialog(pParent, IDD_UPDATE_PCODE, wxString::FromUTF8("更新编码")),
      m_bNoUpdatePrompt(bNoUpdatePrompt) {
  editing::InitDialogFrame(this, 187, 94);
  // Its buttons are not the usual OK and Cancel ids; they end the prompt as those would, and
  // Enter, Esc and the close box do the same.
  editing::AddOkCancel(this, IDC_UPDATE_PCODE_OK, 33, 48, 50, IDC_UPDATE_PCODE_CANCEL, 103, 48, 50);
  SetAffirmativeId(IDC_UPDATE_PCODE_OK);
  SetEscapeId(IDC_UPDATE_PCODE_CANCEL);
  editing::AddUpdateQuestion(this, "要更新编码列表吗？");
  m_checkNoShow = editing::AddNoShowCheck(this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editing::FinishDialog(this, wxID_CANCEL); },
       IDC_UPDATE_PCODE_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editing::FinishDialog(this, wxID_OK); },
       IDC_UPDATE_PCODE_OK);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckNoShow(); }, IDC_UPDATE_CHECK_NOSHOW);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) { e.Skip(); editing::FocusFirstControl(this); });
}

void CUpdatePcodeDlg::OnCheckNoShow() {
  editing::OnCheckNoShow(m_checkNoShow->GetValue(), m_bNoUpdatePrompt);
}
