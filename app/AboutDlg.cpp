#include "app/AboutDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "ids/Resource.h"

wxIMPLEMENT_CLASS(CAboutDlg, wxDialog);

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, IDD_ABOUTBOX, wxString::FromUTF8("关于 Tavora全站仪传输软件")) {
  // Laid out like the dialog resource: 235 x 55 dialog units, its one line of text at (40, 25),
  // the button at (178, 7).
  SetClientSize(ConvertDialogToPixels(wxSize(235, 55)));
  new wxStaticText(this, wxID_STATIC, wxString::FromUTF8("全站仪数据下传、上传与转换"),
                   ConvertDialogToPixels(wxPoint(40, 25)), ConvertDialogToPixels(wxSize(119, 8)));
  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定"), ConvertDialogToPixels(wxPoint(178, 7)),
                          ConvertDialogToPixels(wxSize(50, 14)));
  ok->SetDefault();
  SetEscapeId(wxID_OK);
  CentreOnParent();
}
