#pragma once
// What the two coordinate row dialogs (add: CInputCoord, edit: CEditCoordDlg) share: their
// controls, five labelled edits with 确定 and 取消 under them (the coordinate labels name the list
// columns of the layout); the members the edits are exchanged with; and the coordinate list dialog
// they act on.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <initializer_list>

#include "editing/CoordList.h"

class CCoordEdit;

class CCoordRowDlg : public wxDialog {
 public:
  // 确定.
  virtual void OnOK() = 0;
  void UpdateData(bool saveAndValidate);

  wxString m_strName, m_strX, m_strY, m_strZ, m_strCode;
  wxTextCtrl *m_editName, *m_editX, *m_editY, *m_editZ, *m_editCode;

 protected:
  // Where the two dialogs differ, in dialog units: their size and where their buttons stand.
  struct Layout {
    int width, height;
    int okX, okY;
    int cancelX, cancelY;
  };
  // list: the coordinate list dialog to act on; null to look up the open one.
  CCoordRowDlg(wxWindow* pParent, int id, const char* titleUtf8, const Layout& layout,
               CCoordEdit* list);

  // The members follow these edits as the user types.
  void FollowEdits(std::initializer_list<int> ids);
  // The list dialog given, else the open one; null when there is none.
  CCoordEdit* FindList() const;
  // The members as work text.
  editing::CoordFields Fields() const;

 private:
  CCoordEdit* m_list;
};
