/*
 * The USB parameter dialog holds only the two timing entries and OK/Cancel, bound to
 * g_UsbSetting's receive time-out and row delay. OK stores the corrected values, saves the record
 * and closes.
 */
#include "link/ui/USBParaDlg.h"

#include <wx/sizer.h>

#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/ui/ParaDlgKit.h"

CUSBParaDlg::CUSBParaDlg(wxWindow* parent)
    : CParaDlgBase(parent, IDD_USB_PARA, "USB通讯参数设置") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  wxSizer* entries = CreateTimingEntries(this, &m_editReceiveTimeOut, &m_editRowDelay);
  top->Add(entries, 0, wxALIGN_CENTER | wxALL, 12);

  top->Add(CreateOkCancel(this, 16), 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 12);

  SetSizerAndFit(top);
  CentreOnScreen();

  Bind(wxEVT_INIT_DIALOG, &CUSBParaDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CUSBParaDlg::OnOK, this, wxID_OK);
}

void CUSBParaDlg::OnInitDialog(wxInitDialogEvent&) {
  DoDataExchange(true);
  ShowTimingEntries(g_UsbSetting.USBRevTimeOut, g_UsbSetting.USBRevRowDelay);
}

void CUSBParaDlg::OnOK(wxCommandEvent&) {
  // The edits must be read into the members first, because StoreTimingEntries parses the members
  // and not the edits.
  DoDataExchange(false);

  StoreTimingEntries(g_UsbSetting.USBRevTimeOut, g_UsbSetting.USBRevRowDelay);

  SaveUsbSetting();
  // The usual OK processing: validate, take the data, close with OK.
  AcceptAndClose();
}
