/*
 * Builds the prism-constant dialog in code and applies the correction when OK is pressed. Each
 * edit is bound by a text validator to its wxString member, and every keystroke copies both edits
 * into the members. On OK the dialog reads the view's text through theApp and corrects it with the
 * two constants converted to GBK. It then hands the result back to the application and closes.
 */
#include "app/CoordCorrectDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <mutex>

#include "app/VistrelApp.h"
#include "formats/PrismCorrection.h"
#include "ids/Resource.h"
#include "platform/ui/GbkText.h"
#include "platform/ui/MsgBox.h"

// Only edit changes and OK have handlers. Cancel falls to wxDialog's own handling, which closes
// the dialog without changing anything.
wxBEGIN_EVENT_TABLE(CCoordCorrectDlg, wxDialog)
  EVT_TEXT(IDC_OLD_PRISM_CONST, CCoordCorrectDlg::OnChangeOldPrismConst)
  EVT_TEXT(IDC_NEW_PRISM_CONST, CCoordCorrectDlg::OnChangeNewPrismConst)
  EVT_BUTTON(wxID_OK, CCoordCorrectDlg::OnOK)
wxEND_EVENT_TABLE()

CCoordCorrectDlg::CCoordCorrectDlg(wxWindow* parent) {
  // Created with only a caption and a system menu, so the dialog has no resize border.
  Create(parent, IDD_COORD_CORRECT, wxString::FromUTF8("坐标校正"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU);
  // Laid out in dialog units, as the dialog was designed.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  SetClientSize(size(187, 94));

  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定"), at(24, 64), size(50, 14));
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消"), at(102, 64), size(50, 14));
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8("原棱镜常数："), at(18, 17), size(49, 8));
  // wxFILTER_NONE accepts any text. The validator only ties the edit to m_strOldPrismConst, so
  // that TransferDataFromWindow can fill the member.
  new wxTextCtrl(this, IDC_OLD_PRISM_CONST, wxEmptyString, at(86, 14), size(54, 14), wxHSCROLL,
                 wxTextValidator(wxFILTER_NONE, &m_strOldPrismConst));
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8("新棱镜常数："), at(19, 39), size(49, 8));
  new wxTextCtrl(this, IDC_NEW_PRISM_CONST, wxEmptyString, at(85, 37), size(56, 14), wxHSCROLL,
                 wxTextValidator(wxFILTER_NONE, &m_strNewPrismConst));
  new wxStaticText(this, wxID_ANY, "mm", at(152, 18), size(13, 8));
  new wxStaticText(this, wxID_ANY, "mm", at(152, 39), size(13, 8));
  CentreOnParent();
}

CCoordCorrectDlg::~CCoordCorrectDlg() = default;

// The members follow every keystroke.
void CCoordCorrectDlg::OnChangeOldPrismConst(wxCommandEvent&) { TransferDataFromWindow(); }
// TransferDataFromWindow copies both edits, not only the one that changed.
void CCoordCorrectDlg::OnChangeNewPrismConst(wxCommandEvent&) { TransferDataFromWindow(); }

void CCoordCorrectDlg::OnOK(wxCommandEvent&) {
  CorrectCoordinates();
  // The dialog closes with wxID_OK whatever the conversion produced, since CorrectCoordinates
  // reports nothing back.
  AcceptAndClose();
}

void CCoordCorrectDlg::CorrectCoordinates() {
  // The edits are transferred again so the members hold the current text even when no change event
  // has run, for example when CorrectCoordinates is called directly.
  TransferDataFromWindow();
  std::string text;
  theApp.GetViewText(text);
  // The constants are in the unit of the coordinates, as typed.
  const formats::ConversionResult result =
      formats::CorrectPrismConstant(text, platform::ToGbk(m_strOldPrismConst),
                                    platform::ToGbk(m_strNewPrismConst));
  // The result goes back through the application, as with the conversion commands, and is not
  // written into the view here.
  theApp.ApplyConversion(result);
}
