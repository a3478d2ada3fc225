/*
 * Holds what the list dialogs share: placing the button row and the report list, wiring their
 * events, delete, the click rules and OK. The selection lives in two places. One is the rows'
 * selection mark, set as rows are selected. The other is m_context.rows.m_nSelItem, copied from
 * the mark on click and double click, which the row dialogs read. On OK, DecideListOk weighs the
 * subclass's prompt, and the rows may go back as text through the context's writeBack.
 */
#include "editing/dialogs/ListEditDlg.h"

#include <wx/button.h>

#include "editing/ListRows.h"
#include "ids/Resource.h"

CListEditDlg::CListEditDlg(wxWindow* pParent, int id, const char* titleUtf8,
                           editing::ListEditContext& context)
    : wxDialog(pParent, id, wxString::FromUTF8(titleUtf8)), m_context(context), m_rows(nullptr) {}

void CListEditDlg::AddButtons(std::initializer_list<ListButton> buttons, int y, int w) {
  for (const ListButton& b : buttons) {
    // Positions and sizes are dialog units, converted for this dialog by DuPos and DuSize; each
    // button is a child of the dialog.
    auto* button = new wxButton(this, b.id, wxString::FromUTF8(b.caption), editing::DuPos(this, b.x, y),
                                editing::DuSize(this, w, 14));
    // Only the wxID_OK button becomes the default, so Enter presses 确 定.
    if (b.id == wxID_OK) button->SetDefault();
  }
}

wxListCtrl* CListEditDlg::CreateList(int x, int y, int w, int h) {
  auto* list = new wxListCtrl(this, IDC_LISTEDIT_LIST, editing::DuPos(this, x, y), editing::DuSize(this, w, h),
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                                  wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  BindListCommands(list);
  return list;
}

// Wires the buttons and the list's clicks.
void CListEditDlg::BindListCommands(wxListCtrl* list) {
  m_rows = editing::ListCtrlRows(list);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, IDC_LISTEDIT_BTN_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, IDC_LISTEDIT_BTN_EDIT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_LISTEDIT_BTN_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  // The selection mark: the row the user selects by mouse or key.
  list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
    // Skip lets the list go on with its own selection handling.
    e.Skip();
    m_rows.OnRowSelected(static_cast<int>(e.GetIndex()));
  });
  // Clicks are handled once the list has moved its selection.
  wxWindow* clicks = editing::ListClickWindow(list);
  clicks->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CListEditDlg::OnClickList); });
  // The mark read after a double click decides between the add and the edit dialog in
  // OnDblclkList.
  clicks->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CListEditDlg::OnDblclkList); });
}

void CListEditDlg::OnDelete() { editing::DeleteSelectedRow(m_rows, m_context.rows); }

void CListEditDlg::OnClickList() { m_context.rows.m_nSelItem = m_rows.GetSelectionMark(); }

void CListEditDlg::OnDblclkList() {
  m_context.rows.m_nSelItem = m_rows.GetSelectionMark();
  // A mark of -1 means no row is marked, so the double click opens the add dialog; any other mark
  // opens the edit dialog on that row.
  if (m_context.rows.m_nSelItem == -1)
    OnAdd();
  else
    OnEdit();
}

void CListEditDlg::OnOK() {
  // The prompt goes in as a callback beside m_bNoUpdatePrompt. The dialog's wxID_OK becomes Ok,
  // wxID_CANCEL becomes Cancel, and any other code becomes Failed.
  auto step = editing::DecideListOk(m_context.m_bNoUpdatePrompt, [this] {
    int rc = ShowUpdatePrompt();
    if (rc == wxID_OK) return editing::PromptAnswer::Ok;
    if (rc == wxID_CANCEL) return editing::PromptAnswer::Cancel;
    return editing::PromptAnswer::Failed;
  });
  // StayOpen keeps the list dialog open; every other step closes it, and only WriteBackAndClose
  // writes the rows back first.
  if (step == editing::ListOkStep::StayOpen) return;
  if (step == editing::ListOkStep::WriteBackAndClose) WriteBackToView();
  editing::FinishDialog(this, wxID_OK);
}

void CListEditDlg::WriteBackToView() {
  // With no writeBack set, nothing is written and the window is only repainted.
  if (m_context.writeBack) m_context.writeBack(RowsText());
  Update();
}
