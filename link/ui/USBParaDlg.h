#pragma once
// The USB parameter dialog: edits g_UsbSetting and saves it on OK.
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CUSBParaDlg : public wxDialog {
 public:
  explicit CUSBParaDlg(wxWindow* parent = nullptr);

  wxString m_strReceiveTimeOut;  // edit 1024: receive time-out in whole seconds
  wxString m_strRowDelay;        // edit 1025: row delay in ms

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);

 private:
  void DoDataExchange(bool toWindow);

  wxTextCtrl* m_editReceiveTimeOut = nullptr;
  wxTextCtrl* m_editRowDelay = nullptr;
};
