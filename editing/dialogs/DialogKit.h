#pragma once
// Small pieces the list editing dialogs share: the dialog font and dialog-unit geometry of their
// layouts, the parts of the row dialogs and the update prompts, GBK text in and out of controls,
// the list control as rows, and ending a dialog.
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <string>

#include "editing/ListRows.h"
#include "platform/ui/GbkText.h"

namespace editing {

// Gives the dialog its font ("宋体" 10 pt, where installed) and its client size in dialog units.
void InitDialogFrame(wxDialog* dlg, int widthDu, int heightDu);

// Dialog units to pixels on that dialog.
wxPoint DuPos(wxWindow* dlg, int x, int y);
wxSize DuSize(wxWindow* dlg, int w, int h);

using platform::FromGbk;
using platform::ToGbk;

// A label and an edit on one line of a row dialog, in dialog units. The edit has a border, a tab
// stop and scrolls horizontally; it takes any text on one line.
struct LabeledEdit {
  int id;
  const char* label;  // UTF-8
  int labelX, labelY, labelW, labelH;
  int editX, editY, editW, editH;
};
wxTextCtrl* AddLabeledEdit(wxDialog* dlg, const LabeledEdit& layout);

// The default 确定 and the 取消 button of a dialog.
void AddOkCancel(wxDialog* dlg, int okId, int okX, int okY, int okW, int cancelId, int cancelX,
                 int cancelY, int cancelW, int h = 14);

// The question of an update prompt, inside a group box without caption.
void AddUpdateQuestion(wxDialog* dlg, const char* questionUtf8);
// The check box "不再显示该对话框" of an update prompt, under its buttons, unticked.
wxCheckBox* AddNoShowCheck(wxDialog* dlg);

// What a row dialog says when its CheckInput finds a field empty: "点名为空!" for the name or
// number (1), "编码为空!" for the code (2). True when it said something; the dialog then stays
// open with what was typed.
bool ReportEmptyField(wxDialog* dlg, char check);

// Ends a dialog with rc whether it runs modally or not.
void FinishDialog(wxDialog* dlg, int rc);

// The window of a list control that receives its mouse clicks.
wxWindow* ListClickWindow(wxListCtrl* list);

// The framework's start of a dialog: the focus on its first control in tab order, the order its
// controls were made in. Left to the window system, the focus would go to the control nearest the
// top instead.
void FocusFirstControl(wxDialog* dlg);

// A list control's rows as the row logic sees them.
//
// The selection mark is the row the user last selected by mouse or key, -1 while there is none.
// It is kept here, not read from the list: the list control focuses row 0 as soon as it is
// shown, before the user has chosen anything. The mark moves with its row when rows are inserted
// or deleted before it, and is none again once its row is deleted.
class ListCtrlRows : public IListRows {
 public:
  explicit ListCtrlRows(wxListCtrl* list) : m_list(list) {}
  int GetItemCount() const override;
  int InsertItem(int index, const std::string& text) override;
  bool SetItemText(int row, int column, const std::string& text) override;
  std::string GetItemText(int row, int column) const override;
  bool DeleteItem(int row) override;
  int GetSelectionMark() const { return m_nSelectionMark; }
  // The user has selected a row, by mouse or key.
  void OnRowSelected(int row) { m_nSelectionMark = row; }

 private:
  bool Has(int row, int column) const;
  wxListCtrl* m_list;
  int m_nSelectionMark = -1;
};

}  // namespace editing
