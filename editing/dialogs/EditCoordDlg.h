#pragma once
// The edit dialog of the coordinate list ("编辑数据"): shows the marked row of the open coordinate
// list dialog in five fields and writes them back into that row.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "editing/CoordList.h"

class CCoordEdit;

class CEditCoordDlg : public wxDialog {
 public:
  // list: the coordinate list dialog to edit; null to look up the open one.
  CEditCoordDlg(wxWindow* pParent, CCoordEdit* list = nullptr);

  void OnOK();
  void UpdateData(bool saveAndValidate);

  wxString m_strName, m_strX, m_strY, m_strZ, m_strCode;
  wxTextCtrl *m_editName, *m_editX, *m_editY, *m_editZ, *m_editCode;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  CCoordEdit* FindList() const;
  CCoordEdit* m_list;
};
