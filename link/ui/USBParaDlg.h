#pragma once
// The USB parameter dialog: edits g_UsbSetting and saves it on OK.
#include "link/ui/ParaDlgBase.h"

class CUSBParaDlg : public CParaDlgBase {
 public:
  explicit CUSBParaDlg(wxWindow* parent = nullptr);

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
};
