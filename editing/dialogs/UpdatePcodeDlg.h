#pragma once
// The prompt before the code list dialog writes its rows back. Its check box switches the prompt
// off for the rest of the run, at the click.
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <cstdint>

class CUpdatePcodeDlg : public wxDialog {
 public:
  CUpdatePcodeDlg(wxWindow* pParent, uint8_t& bNoUpdatePrompt);

  void OnCheckNoShow();

  wxCheckBox* m_checkNoShow;

 private:
  uint8_t& m_bNoUpdatePrompt;
};
