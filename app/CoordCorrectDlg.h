#pragma once
// The prism-constant correction dialog ("坐标校正"): two edits for the old and the new prism
// constant. OK corrects the coordinate lines of the work area and closes; Cancel changes nothing.
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CCoordCorrectDlg : public wxDialog {
 public:
  explicit CCoordCorrectDlg(wxWindow* parent = nullptr);
  ~CCoordCorrectDlg() override;

  // Corrects the work area's lines with the constants in the edits.
  void CorrectCoordinates();

  wxString m_strOldPrismConst;
  wxString m_strNewPrismConst;

 private:
  void OnChangeOldPrismConst(wxCommandEvent& event);
  void OnChangeNewPrismConst(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};
