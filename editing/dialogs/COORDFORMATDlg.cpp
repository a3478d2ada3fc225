/*
 * Lays out a group box holding two radio buttons, with OK and Cancel under it. The caller's layout
 * byte is held by reference and kept in step with whichever button is clicked.
 */
#include "editing/dialogs/COORDFORMATDlg.h"

#include <wx/statbox.h>

#include "editing/CoordList.h"
#include "editing/dialogs/DialogKit.h"
#include "ids/Resource.h"

using editing::DuPos;
using editing::DuSize;

CCOORDFORMATDlg::CCOORDFORMATDlg(wxWindow* pParent, uint8_t& nCoordFormat)
    : wxDialog(pParent, IDD_COORD_FORMAT, wxString::FromUTF8("坐标编辑格式")),
      m_nCoordFormat(nCoordFormat) {
  editing::InitDialogFrame(this, 180, 86);
  new wxStaticBox(this, wxID_ANY, wxString::FromUTF8("请选择坐标编辑格式"), DuPos(this, 10, 7),
                  DuSize(this, 160, 50));
  // wxRB_GROUP opens the group, so the two buttons exclude each other.
  m_radioZeph300 = new wxRadioButton(this, IDC_COORDFORMAT_ZEPH300,
                                     wxString::FromUTF8("ZEPH300格式坐标编辑"), DuPos(this, 28, 21),
                                     DuSize(this, 120, 10), wxRB_GROUP);
  m_radioZeph600 = new wxRadioButton(this, IDC_COORDFORMAT_ZEPH600,
                                     wxString::FromUTF8("ZEPH600格式坐标编辑"), DuPos(this, 28, 38),
                                     DuSize(this, 120, 10));
  editing::AddOkCancel(this, wxID_OK, 30, 64, 50, wxID_CANCEL, 100, 64, 50);

  Bind(wxEVT_INIT_DIALOG, &CCOORDFORMATDlg::OnInitDialog, this);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnRadioZeph300(); }, IDC_COORDFORMAT_ZEPH300);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnRadioZeph600(); }, IDC_COORDFORMAT_ZEPH600);
}

void CCOORDFORMATDlg::OnInitDialog(wxInitDialogEvent& event) {
  // Lets the default init handling still run.
  event.Skip();
  // Always opens on ZEPH600, whatever was chosen before.
  m_nCoordFormat = editing::kZeph600;
  // SetValue raises no radio event, so the byte is set by hand above to match the choice shown.
  m_radioZeph600->SetValue(true);
  m_radioZeph300->SetValue(false);
}

// Reached only through the lambdas bound in the constructor, one per button id.
void CCOORDFORMATDlg::OnRadioZeph300() { m_nCoordFormat = editing::kZeph300; }
void CCOORDFORMATDlg::OnRadioZeph600() { m_nCoordFormat = editing::kZeph600; }
