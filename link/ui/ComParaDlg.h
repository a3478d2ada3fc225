#pragma once
// The COM parameter dialog: edits g_ComSetting and saves it on OK.
#include <wx/dialog.h>
#include <wx/string.h>

class wxRadioButton;
class wxTextCtrl;

class CComParaDlg : public wxDialog {
 public:
  explicit CComParaDlg(wxWindow* parent = nullptr);

  wxString m_strReceiveTimeOut;  // edit 1024: receive time-out in whole seconds
  wxString m_strRowDelay;        // edit 1025: row delay in ms

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);

 private:
  // Puts the members into the edits (toWindow) or reads them back.
  void DoDataExchange(bool toWindow);
  // A radio button of the dialog by its id.
  wxRadioButton* Radio(int id) const;
  // Selects the button with id, or none of its group when id is 0 (groupFirst names the group).
  void SelectInGroup(int groupFirst, int id);

  wxTextCtrl* m_editReceiveTimeOut = nullptr;
  wxTextCtrl* m_editRowDelay = nullptr;
};
