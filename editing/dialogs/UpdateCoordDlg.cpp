#include "editing/dialogs/UpdateCoordDlg.h"

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editing/ListRows.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

using editing::DuPos;
using editing::DuSize;

CUpdateCoordDlg::CUpdateCoordDlg(wxWindow* pParent, uint8_t& bNoUpdatePrompt)
    : wxDialog(pParent, IDD_UPDATE_COORD, wxString::FromUTF8("更新数据")),
      m_bNoUpdatePrompt(bNoUpdatePrompt) {
  editing::InitDialogFrame(this, 187, 94);
  new wxStaticBox(this, wxID_ANY, wxString(), DuPos(this, 13, 8), DuSize(this, 160, 33));
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8("要更新坐标列表吗？"), DuPos(this, 59, 23),
                   DuSize(this, 73, 8));
  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定"), DuPos(this, 33, 48),
                          DuSize(this, 50, 14));
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消"), DuPos(this, 103, 48),
               DuSize(this, 50, 14));
  m_checkNoShow = new wxCheckBox(this, IDC_UPDATE_CHECK_NOSHOW,
                                 wxString::FromUTF8("不再显示该对话框"), DuPos(this, 31, 70),
                                 DuSize(this, 80, 10));
  m_checkNoShow->SetValue(m_bNoShow != 0);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckNoShow(); }, IDC_UPDATE_CHECK_NOSHOW);
}

void CUpdateCoordDlg::OnCheckNoShow() {
  m_bNoShow = m_checkNoShow->GetValue() ? 1 : 0;
  editing::OnCheckNoShow(m_checkNoShow->GetValue(), m_bNoUpdatePrompt);
}
