#pragma once
// What the coordinate and code list dialogs share: their report list and its rows, their row of
// buttons, delete, the click and double-click rules, and OK with its update prompt and
// write-back. Each dialog adds its layout, its columns, its row dialogs, its prompt and its text
// form of the rows.
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include <initializer_list>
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
  // One button under the list: its id, its caption (UTF-8) and its left edge in dialog units.
  struct ListButton {
    int id;
    const char* caption;
    int x;
  };
  // The buttons in this order (the tab order), on one line at y, each w × 14 dialog units;
  // 确 定 is the default button.
  void AddButtons(std::initializer_list<ListButton> buttons, int y, int w);
  // The report list (1005) at x, y, w × h dialog units: one row selectable, rules between rows
  // and columns. Its clicks and the buttons go to the handlers.
  wxListCtrl* CreateList(int x, int y, int w, int h);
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

 private:
  void BindListCommands(wxListCtrl* list);
};
