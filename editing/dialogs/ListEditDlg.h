#pragma once
// What the coordinate and code list dialogs share: the rows of their report list, delete, the
// click and double-click rules, and OK with its update prompt and write-back. Each dialog adds
// its layout, its columns, its row dialogs, its prompt and its text form of the rows.
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include <string>

#include "editing/ListEditContext.h"
#include "editing/dialogs/DialogKit.h"

class CListEditDlg : public wxDialog {
 public:
  CListEditDlg(wxWindow* pParent, int id, const char* titleUtf8, editing::ListEditContext& context);

  virtual void OnAdd() = 0;
  virtual void OnEdit() = 0;
  void OnDelete();
  void OnClickList();
  void OnDblclkList();
  void OnOK();
  void WriteBackToView();

  editing::ListCtrlRows& Rows() { return m_rows; }
  editing::ListEditContext& Context() { return m_context; }

 protected:
  // Wires the buttons and the list's clicks; the derived dialog calls it once its list exists.
  void BindListCommands(wxListCtrl* list);
  // The update prompt: wxID_OK, wxID_CANCEL or anything else for a prompt that failed.
  virtual int ShowUpdatePrompt() = 0;
  virtual std::string RowsText() = 0;

  // The open dialog of type T with this title among this program's own windows, or null.
  template <class T>
  static T* FindOpenDialog(const char* titleUtf8) {
    const wxString title = wxString::FromUTF8(titleUtf8);
    for (wxWindow* w : wxTopLevelWindows) {
      auto* dlg = dynamic_cast<T*>(w);
      if (dlg && !dlg->IsBeingDeleted() && dlg->GetTitle() == title) return dlg;
    }
    return nullptr;
  }

  editing::ListEditContext& m_context;
  editing::ListCtrlRows m_rows;
};
