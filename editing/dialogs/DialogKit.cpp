/*
 * Every layout helper places controls in dialog units through ConvertDialogToPixels, so positions
 * and sizes scale with the dialog's font. InitDialogFrame sets that font and must run before the
 * other helpers on a dialog. ListCtrlRows wraps a list control for the row logic; it converts text
 * between GBK and wxString and bounds-checks every cell access.
 */
#include "editing/dialogs/DialogKit.h"

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

namespace editing {

void InitDialogFrame(wxDialog* dlg, int widthDu, int heightDu) {
  // The font goes first, because the client size below, like every later DuPos and DuSize, is
  // converted using it.
  dlg->SetFont(wxFont(wxFontInfo(10).FaceName(wxString::FromUTF8("宋体"))));
  dlg->SetClientSize(DuSize(dlg, widthDu, heightDu));
}

wxPoint DuPos(wxWindow* dlg, int x, int y) { return dlg->ConvertDialogToPixels(wxPoint(x, y)); }
wxSize DuSize(wxWindow* dlg, int w, int h) { return dlg->ConvertDialogToPixels(wxSize(w, h)); }

wxTextCtrl* AddLabeledEdit(wxDialog* dlg, const LabeledEdit& layout) {
  new wxStaticText(dlg, wxID_ANY, wxString::FromUTF8(layout.label), DuPos(dlg, layout.labelX, layout.labelY),
                   DuSize(dlg, layout.labelW, layout.labelH));
  return new wxTextCtrl(dlg, layout.id, wxString(), DuPos(dlg, layout.editX, layout.editY),
                        DuSize(dlg, layout.editW, layout.editH), wxBORDER_SUNKEN);
}

void AddOkCancel(wxDialog* dlg, int okId, int okX, int okY, int okW, int cancelId, int cancelX,
                 int cancelY, int cancelW, int h) {
  auto* ok = new wxButton(dlg, okId, wxString::FromUTF8("确定"), DuPos(dlg, okX, okY), DuSize(dlg, okW, h));
  // Makes Enter press 确定.
  ok->SetDefault();
  new wxButton(dlg, cancelId, wxString::FromUTF8("取消"), DuPos(dlg, cancelX, cancelY),
               DuSize(dlg, cancelW, h));
}

void AddUpdateQuestion(wxDialog* dlg, const char* questionUtf8) {
  new wxStaticBox(dlg, wxID_ANY, wxString(), DuPos(dlg, 13, 8), DuSize(dlg, 160, 33));
  new wxStaticText(dlg, wxID_ANY, wxString::FromUTF8(questionUtf8), DuPos(dlg, 59, 23),
                   DuSize(dlg, 73, 8));
}

wxCheckBox* AddNoShowCheck(wxDialog* dlg) {
  return new wxCheckBox(dlg, IDC_UPDATE_CHECK_NOSHOW, wxString::FromUTF8("不再显示该对话框"),
                        DuPos(dlg, 31, 70), DuSize(dlg, 80, 10));
}

bool ReportEmptyField(wxDialog* dlg, char check) {
  // Any other check value, 0 included, shows nothing and returns false.
  switch (check) {
    case 1: platform::MsgBox("点名为空!", wxOK, dlg); return true;
    case 2: platform::MsgBox("编码为空!", wxOK, dlg); return true;
  }
  return false;
}

void FinishDialog(wxDialog* dlg, int rc) {
  // The return code is set in both cases, so GetReturnCode reads rc for a modeless dialog too.
  dlg->SetReturnCode(rc);
  if (dlg->IsModal())
    dlg->EndModal(rc);
  else
    dlg->Hide();
}

void FocusFirstControl(wxDialog* dlg) {
  for (wxWindow* child : dlg->GetChildren()) {
    // Skips top-level children and controls that take no keyboard focus, such as labels and group
    // boxes.
    if (child->IsTopLevel() || !child->CanAcceptFocusFromKeyboard()) continue;
    child->SetFocus();
    return;
  }
}

wxWindow* ListClickWindow(wxListCtrl* list) {
#if defined(__WXMSW__)
  return list;
#else
  // The generic list control takes its clicks in its main window, one of its children.
  for (wxWindow* child : list->GetChildren())
    if (static_cast<const void*>(child) == static_cast<const void*>(list->m_mainWin)) return child;
  // Falls back to the list itself when no child matches its main window.
  return list;
#endif
}

int ListCtrlRows::GetItemCount() const { return m_list->GetItemCount(); }

bool ListCtrlRows::Has(int row, int column) const {
  return row >= 0 && row < m_list->GetItemCount() && column >= 0 &&
         column < m_list->GetColumnCount();
}

int ListCtrlRows::InsertItem(int index, const std::string& text) {
  if (index < 0) return -1;
  if (index > m_list->GetItemCount()) index = m_list->GetItemCount();  // appended, as a list does
  int taken = static_cast<int>(m_list->InsertItem(index, FromGbk(text)));
  // A row inserted at or before the mark pushes the mark down. With the mark at 3, an insert at 3
  // gives mark 4, while an insert at 5 leaves it at 3.
  if (taken != -1 && m_nSelectionMark >= taken) m_nSelectionMark += 1;
  return taken;
}

bool ListCtrlRows::SetItemText(int row, int column, const std::string& text) {
  if (!Has(row, column)) return false;
  return m_list->SetItem(row, column, FromGbk(text));
}

std::string ListCtrlRows::GetItemText(int row, int column) const {
  // Out-of-range cells read as empty text.
  if (!Has(row, column)) return {};
  return ToGbk(m_list->GetItemText(row, column));
}

bool ListCtrlRows::DeleteItem(int row) {
  if (row < 0 || row >= m_list->GetItemCount()) return false;
  if (!m_list->DeleteItem(row)) return false;
  // With the mark at 3, deleting row 3 sets it to -1, deleting row 1 moves it to 2, and deleting
  // row 5 leaves it at 3.
  if (m_nSelectionMark == row)
    m_nSelectionMark = -1;
  else if (m_nSelectionMark > row)
    m_nSelectionMark -= 1;
  return true;
}

}  // namespace editing
