#pragma once
// What the two code row dialogs (add: CInputPcodeDlg, edit: CEditPcodeDlg) share: their
// controls, 确定 and 取消 then the number and the code, each with its label, 确定 focused when
// the dialog opens; the members the edits are exchanged with and their check; and the code list
// dialog they act on.
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "editing/PcodeList.h"

class CPcodeEdit;

class CPcodeRowDlg : public wxDialog {
 public:
  // 确定.
  virtual void OnOK() = 0;
  char CheckInput();
  void UpdateData(bool saveAndValidate);

  wxString m_strNum, m_strCode;
  wxTextCtrl *m_editNum, *m_editCode;

 protected:
  // Where the two dialogs differ, in dialog units: their size, their buttons and the number's
  // line with its label.
  struct Layout {
    int width, height;
    int okX, okY, okW;
    int cancelX, cancelY, cancelW;
    const char* numLabel;  // UTF-8
    int numLabelY, numEditY;
  };
  // list: the code list dialog to act on; null to look up the open one.
  CPcodeRowDlg(wxWindow* pParent, int id, const char* titleUtf8, const Layout& layout,
               CPcodeEdit* list);

  // The list dialog given, else the open one; null when there is none.
  CPcodeEdit* FindList() const;
  // The members as work text.
  editing::PcodeFields Fields() const;

 private:
  CPcodeEdit* m_list;
};
