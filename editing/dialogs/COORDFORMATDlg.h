#pragma once
// The layout choice before a coordinate list is parsed: ZEPH300 or ZEPH600. A click on a radio
// button sets the layout at once, before OK or Cancel.
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include <cstdint>

class CCOORDFORMATDlg : public wxDialog {
 public:
  CCOORDFORMATDlg(wxWindow* pParent, uint8_t& nCoordFormat);

  void OnRadioZeph300();
  void OnRadioZeph600();

  wxRadioButton* m_radioZeph300;
  wxRadioButton* m_radioZeph600;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  uint8_t& m_nCoordFormat;
};
