#include "link/ui/USBParaDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/ui/ParaDlgKit.h"
#include "platform/ui/MsgBox.h"

CUSBParaDlg::CUSBParaDlg(wxWindow* parent)
    : wxDialog(parent, IDD_USB_PARA, wxString::FromUTF8("USB通讯参数设置")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  wxSizer* entries = CreateTimingEntries(this, &m_editReceiveTimeOut, &m_editRowDelay);
  top->Add(entries, 0, wxALIGN_CENTER | wxALL, 12);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("确定"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 16);
  buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消")));
  top->Add(buttons, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 12);

  SetSizerAndFit(top);
  CentreOnScreen();

  Bind(wxEVT_INIT_DIALOG, &CUSBParaDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CUSBParaDlg::OnOK, this, wxID_OK);
}

void CUSBParaDlg::DoDataExchange(bool toWindow) {
  if (toWindow) {
    m_editReceiveTimeOut->ChangeValue(m_strReceiveTimeOut);
    m_editRowDelay->ChangeValue(m_strRowDelay);
  } else {
    m_strReceiveTimeOut = m_editReceiveTimeOut->GetValue();
    m_strRowDelay = m_editRowDelay->GetValue();
  }
}

void CUSBParaDlg::OnInitDialog(wxInitDialogEvent&) {
  DoDataExchange(true);
  m_strReceiveTimeOut = EntryText(g_UsbSetting.USBRevTimeOut / 1000);
  m_strRowDelay = EntryText(g_UsbSetting.USBRevRowDelay);
  DoDataExchange(true);
}

void CUSBParaDlg::OnOK(wxCommandEvent&) {
  DoDataExchange(false);

  bool corrected = false;
  int seconds = TimeOutSecondsFromEntry(m_strReceiveTimeOut.utf8_string(), &corrected);
  if (corrected) platform::MsgBox(kTimeOutRangeMessage, wxOK, this);
  SetSetting(g_UsbSetting.USBRevTimeOut, seconds * 1000);  // a run may be reading it meanwhile

  int rowDelay = RowDelayFromEntry(m_strRowDelay.utf8_string(), &corrected);
  if (corrected) platform::MsgBox(kRowDelayRangeMessage, wxOK, this);
  SetSetting(g_UsbSetting.USBRevRowDelay, rowDelay);

  SaveUsbSetting();
  // The usual OK processing: validate, take the data, close with OK.
  AcceptAndClose();
}
