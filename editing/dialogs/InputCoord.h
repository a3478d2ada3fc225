#pragma once
// The add dialog of the coordinate list ("添加数据"): a point name, three coordinates and a code
// become a new row at the end of the open coordinate list dialog.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "editing/CoordList.h"

class CCoordEdit;

class CInputCoord : public wxDialog {
 public:
  // list: the coordinate list dialog to add to; null to look up the open one.
  CInputCoord(wxWindow* pParent, CCoordEdit* list = nullptr);

  char CheckInput();
  void OnOK();
  void UpdateData(bool saveAndValidate);

  wxString m_strName, m_strCode, m_strX, m_strY, m_strZ;
  wxTextCtrl *m_editName, *m_editX, *m_editY, *m_editZ, *m_editCode;

 private:
  editing::CoordFields Fields() const;
  CCoordEdit* m_list;
};
