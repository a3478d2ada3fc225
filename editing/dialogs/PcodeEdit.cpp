/*
 * Builds the code list dialog in code: its frame, five buttons and a report list. Two columns are
 * added and the table's rows are filled at init. Add and edit open the row dialogs modally with
 * this dialog as their list, so they act on it directly. The update prompt is CUpdatePcodeDlg
 * bound to the context's no-prompt flag, and the rows go back as text through PcodeRowsToText.
 */
#include "editing/dialogs/PcodeEdit.h"

#include "editing/PcodeList.h"
#include "editing/dialogs/EditPcodeDlg.h"
#include "editing/dialogs/InputPcodeDlg.h"
#include "editing/dialogs/UpdatePcodeDlg.h"
#include "ids/Resource.h"

namespace {
// FindOpen matches on this title; row dialogs built without a list use it to reach this dialog.
const char* const kTitle = "编码";
}

CPcodeEdit::CPcodeEdit(wxWindow* pParent, editing::ListEditContext& context,
                       const PCODE_RECORD* table, int count)
    : CListEditDlg(pParent, IDD_PCODE_EDIT, kTitle, context),
      m_listPcode(nullptr),
      m_table(table),
      m_count(count) {
  editing::InitDialogFrame(this, 223, 121);
  // Template order, which is also the tab order: 确 定 first, so it has the focus.
  AddButtons({{wxID_OK, "确 定", 128},
              {wxID_CANCEL, "取 消", 167},
              {IDC_LISTEDIT_BTN_ADD, "添 加", 14},
              {IDC_LISTEDIT_BTN_EDIT, "编 辑", 52},
              {IDC_LISTEDIT_BTN_DELETE, "删 除", 90}},
             100, 30);
  // The list is created after the buttons, which keeps 确 定 first in the tab order.
  m_listPcode = CreateList(7, 13, 203, 83);

  Bind(wxEVT_INIT_DIALOG, &CPcodeEdit::OnInitDialog, this);
  editing::ListClickWindow(m_listPcode)
      ->Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); OnRdblclkList(); });
}

void CPcodeEdit::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // The row mark is reset to 0 each time the dialog opens, before the rows are filled.
  m_context.rows.m_nSelItem = 0;
  auto captions = editing::PcodeColumnCaptions();
  auto widths = editing::PcodeColumnWidths();
  // Exactly two columns, taken from the captions and widths at the same index.
  for (int c = 0; c < 2; ++c)
    m_listPcode->InsertColumn(c, wxString::FromUTF8(captions[c]), wxLIST_FORMAT_LEFT, widths[c]);
  // The table is read only here, at init; later edits change the rows, not m_table.
  editing::FillPcodeRows(m_rows, m_table, m_count, m_context.rows);
  editing::FocusFirstControl(this);  // 确 定
}

void CPcodeEdit::OnAdd() {
  // Passing this ties the row dialog to this list dialog, so it does not have to look it up by
  // title.
  CInputPcodeDlg dlg(this, this);
  dlg.ShowModal();
}

void CPcodeEdit::OnEdit() {
  CEditPcodeDlg dlg(this, this);
  dlg.ShowModal();
}

int CPcodeEdit::ShowUpdatePrompt() {
  CUpdatePcodeDlg prompt(this, m_context.m_bNoUpdatePrompt);
  return prompt.ShowModal();
}

std::string CPcodeEdit::RowsText() { return editing::PcodeRowsToText(m_rows); }

CPcodeEdit* CPcodeEdit::FindOpen() { return FindOpenDialog<CPcodeEdit>(kTitle); }
