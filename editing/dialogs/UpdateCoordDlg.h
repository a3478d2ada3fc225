#pragma once
// The prompt before the coordinate list dialog writes its rows back. Its check box switches the
// prompt off for the rest of the run, at the click.
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <cstdint>

class CUpdateCoordDlg : public wxDialog {
 public:
  CUpdateCoordDlg(wxWindow* pParent, uint8_t& bNoUpdatePrompt);

  void OnCheckNoShow();

  int m_bNoShow = 0;
  wxCheckBox* m_checkNoShow;

 private:
  uint8_t& m_bNoUpdatePrompt;
};
