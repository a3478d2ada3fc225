/*
 * Builds the code list dialog by hand from buttons and a report list placed in dialog units, and
 * routes its buttons and clicks to the row logic through a ListCtrlRows adapter. Add, edit and
 * delete act on row m_nSelItem of the shared context. On OK the update prompt may be asked, and
 * the rows may then go back through the context's writeBack callback.
 */
#include "editing/PcodeEdit.h"

#include <wx/button.h>

#include "app/Resource.h"
#include "editing/EditPcodeDlg.h"
#include "editing/InputPcodeDlg.h"
#include "editing/PcodeList.h"
#include "editing/UpdatePcodeDlg.h"

using editing::DuPos;
using editing::DuSize;

namespace {
const char* const kTitle = "编码";
}

CPcodeEdit::CPcodeEdit(wxWindow* pParent, editing::ListEditContext& context,
                       const PCODE_RECORD* table, int count)
    : wxDialog(pParent, IDD_PCODE_EDIT, wxString::FromUTF8(kTitle)),
      m_listPcode(nullptr),
      m_context(context),
      m_table(table),
      m_count(count),
      m_rows(nullptr) {
  editing::InitDialogFrame(this, 223, 121);
  // Template order, which is also the tab order: 确 定 first, so it has the focus.
  const struct {
    int id;
    const char* caption;
    int x;
  } buttons[] = {{wxID_OK, "确 定", 128},
                 {wxID_CANCEL, "取 消", 167},
                 {IDC_LISTEDIT_BTN_ADD, "添 加", 14},
                 {IDC_LISTEDIT_BTN_EDIT, "编 辑", 52},
                 {IDC_LISTEDIT_BTN_DELETE, "删 除", 90}};
  for (const auto& b : buttons) {
    auto* button = new wxButton(this, b.id, wxString::FromUTF8(b.caption), DuPos(this, b.x, 100),
                                DuSize(this, 30, 14));
    if (b.id == wxID_OK) button->SetDefault();
  }
  m_listPcode = new wxListCtrl(this, IDC_LISTEDIT_LIST, DuPos(this, 7, 13), DuSize(this, 203, 83),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                                   wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  // The adapter is rebuilt over the new list control; until here it wraps null, so nothing may use
  // m_rows earlier.
  m_rows = editing::ListCtrlRows(m_listPcode);

  Bind(wxEVT_INIT_DIALOG, &CPcodeEdit::OnInitDialog, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, IDC_LISTEDIT_BTN_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_LISTEDIT_BTN_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, IDC_LISTEDIT_BTN_EDIT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  // Clicks are handled once the list has moved its selection.
  wxWindow* clicks = editing::ListClickWindow(m_listPcode);
  // Skip lets the list control see the click too; CallAfter runs the handler only after that
  // processing is done.
  clicks->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CPcodeEdit::OnClickList); });
  clicks->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CPcodeEdit::OnDblclkList); });
  clicks->Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); OnRdblclkList(); });
}

void CPcodeEdit::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  m_context.rows.m_nSelItem = 0;
  auto captions = editing::PcodeColumnCaptions();
  auto widths = editing::PcodeColumnWidths();
  // The columns must exist before FillPcodeRows sets cell 1 of each row, or those writes fail.
  for (int c = 0; c < 2; ++c)
    m_listPcode->InsertColumn(c, wxString::FromUTF8(captions[c]), wxLIST_FORMAT_LEFT, widths[c]);
  editing::FillPcodeRows(m_rows, m_table, m_count, m_context.rows);
}

void CPcodeEdit::OnAdd() {
  CInputPcodeDlg dlg(this, this);
  dlg.ShowModal();
}

void CPcodeEdit::OnEdit() {
  CEditPcodeDlg dlg(this, this);
  dlg.ShowModal();
}

void CPcodeEdit::OnDelete() { editing::DeleteSelectedRow(m_rows, m_context.rows); }

// GetSelectionMark gives -1 when no row is marked, which DeleteSelectedRow and ReadPcodeRow treat
// as no row.
void CPcodeEdit::OnClickList() { m_context.rows.m_nSelItem = m_rows.GetSelectionMark(); }

void CPcodeEdit::OnDblclkList() {
  m_context.rows.m_nSelItem = m_rows.GetSelectionMark();
  // A double click on empty space (mark -1) opens the add dialog; a double click on a row opens
  // the edit dialog for that row.
  if (m_context.rows.m_nSelItem == -1)
    OnAdd();
  else
    OnEdit();
}

void CPcodeEdit::OnOK() {
  // With the prompt switched off the rows go straight back. Otherwise the prompt's result picks
  // the step, and any result other than OK or Cancel closes without writing back.
  auto step = editing::DecideListOk(m_context.m_bNoUpdatePrompt, [this] {
    CUpdatePcodeDlg prompt(this, m_context.m_bNoUpdatePrompt);
    int rc = prompt.ShowModal();
    if (rc == wxID_OK) return editing::PromptAnswer::Ok;
    if (rc == wxID_CANCEL) return editing::PromptAnswer::Cancel;
    return editing::PromptAnswer::Failed;
  });
  // Cancel in the prompt keeps the list open with its edits.
  if (step == editing::ListOkStep::StayOpen) return;
  if (step == editing::ListOkStep::WriteBackAndClose) WriteBackToView();
  editing::FinishDialog(this, wxID_OK);
}

void CPcodeEdit::WriteBackToView() {
  // Without a writeBack callback only the dialog repaints, and the row text goes nowhere.
  if (m_context.writeBack) m_context.writeBack(editing::PcodeRowsToText(m_rows));
  Update();
}

CPcodeEdit* CPcodeEdit::FindOpen() {
  // A match needs both the type and the title; a dialog already being deleted is passed over, so a
  // closing one is never returned.
  const wxString title = wxString::FromUTF8(kTitle);
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dlg = dynamic_cast<CPcodeEdit*>(w);
    if (dlg && !dlg->IsBeingDeleted() && dlg->GetTitle() == title) return dlg;
  }
  return nullptr;
}
