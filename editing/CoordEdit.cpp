/*
 * Builds the coordinate list dialog in code: a report list and five buttons placed in dialog
 * units, with every handler bound in the constructor. On init it adds five captioned columns for
 * the current layout and fills the rows from the table. Add and edit open modal sub-dialogs that
 * are given this dialog, and clicks store the selection in the shared context. On OK, DecideListOk
 * chooses, after the update prompt, whether the dialog stays open, writes the rows back through
 * the context's callback and closes, or just closes.
 */
#include "editing/CoordEdit.h"

#include <wx/button.h>
#include <wx/statbox.h>

#include "app/Resource.h"
#include "editing/CoordList.h"
#include "editing/EditCoordDlg.h"
#include "editing/InputCoord.h"
#include "editing/UpdateCoordDlg.h"

using editing::DuPos;
using editing::DuSize;

namespace {
// This string is both the window title and what FindOpen compares against, so changing it changes
// how an open dialog is found.
const char* const kTitle = "坐标";
}

CCoordEdit::CCoordEdit(wxWindow* pParent, editing::ListEditContext& context,
                       const COORD_RECORD* table, int count)
    : wxDialog(pParent, IDD_COORD_EDIT, wxString::FromUTF8(kTitle)),
      m_listCoord(nullptr),
      m_context(context),
      m_table(table),
      m_count(count),
      m_rows(nullptr) {
  editing::InitDialogFrame(this, 315, 126);
  m_listCoord = new wxListCtrl(this, IDC_LISTEDIT_LIST, DuPos(this, 5, 5), DuSize(this, 304, 83),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                                   wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
  // m_rows is the list control as the row helpers in CoordList.cpp see it; every row change goes
  // through it.
  m_rows = editing::ListCtrlRows(m_listCoord);
  new wxStaticBox(this, wxID_ANY, wxString(), DuPos(this, 5, 90), DuSize(this, 304, 32));
  const struct {
    int id;
    const char* caption;
  } buttons[] = {{IDC_LISTEDIT_BTN_ADD, "添 加"},
                 {IDC_LISTEDIT_BTN_EDIT, "编 辑"},
                 {IDC_LISTEDIT_BTN_DELETE, "删 除"},
                 {wxID_OK, "确 定"},
                 {wxID_CANCEL, "取 消"}};
  // Buttons start at x = 13 and step 59 dialog units (49 wide plus a 10-unit gap): 13, 72, 131,
  // 190 and 249.
  int x = 13;
  for (const auto& b : buttons) {
    auto* button = new wxButton(this, b.id, wxString::FromUTF8(b.caption), DuPos(this, x, 101),
                                DuSize(this, 49, 14));
    // OK is the default button, so Enter triggers it.
    if (b.id == wxID_OK) button->SetDefault();
    x += 59;
  }

  Bind(wxEVT_INIT_DIALOG, &CCoordEdit::OnInitDialog, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, IDC_LISTEDIT_BTN_ADD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, IDC_LISTEDIT_BTN_EDIT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_LISTEDIT_BTN_DELETE);
  // Cancel has no binding here; wxDialog's own handling of wxID_CANCEL closes the dialog.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  // Clicks are handled once the list has moved its selection.
  wxWindow* clicks = editing::ListClickWindow(m_listCoord);
  // e.Skip passes the click on to the list; CallAfter queues the handler to run later, and the
  // handler reads the selection mark then.
  clicks->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CCoordEdit::OnClickList); });
  clicks->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); CallAfter(&CCoordEdit::OnDblclkList); });
}

void CCoordEdit::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // The selection starts at row 0, and FillCoordRows sets it to 0 again while it counts the rows
  // into m_nListCount.
  m_context.rows.m_nSelItem = 0;
  uint8_t format = m_context.m_nCoordFormat;
  auto captions = editing::CoordColumnCaptions(format);
  // Five columns, each 100 pixels wide and left-aligned, with captions in the order of the layout.
  for (int c = 0; c < 5; ++c)
    m_listCoord->InsertColumn(c, wxString::FromUTF8(captions[c]), wxLIST_FORMAT_LEFT, 100);
  editing::FillCoordRows(m_rows, m_table, m_count, format, m_context.rows);
}

void CCoordEdit::OnAdd() {
  CInputCoord dlg(this, this);
  dlg.ShowModal();
}

void CCoordEdit::OnEdit() {
  CEditCoordDlg dlg(this, this);
  dlg.ShowModal();
}

void CCoordEdit::OnDelete() { editing::DeleteSelectedRow(m_rows, m_context.rows); }

void CCoordEdit::OnClickList() { m_context.rows.m_nSelItem = m_rows.GetSelectionMark(); }

// A double click on no row (mark -1) adds a row; a double click on a row edits that row.
void CCoordEdit::OnDblclkList() {
  m_context.rows.m_nSelItem = m_rows.GetSelectionMark();
  if (m_context.rows.m_nSelItem == -1)
    OnAdd();
  else
    OnEdit();
}

void CCoordEdit::OnOK() {
  // The callback shows the update prompt and maps its result: wxID_OK to Ok, wxID_CANCEL to
  // Cancel, and any other code to Failed.
  auto step = editing::DecideListOk(m_context.m_bNoUpdatePrompt, [this] {
    CUpdateCoordDlg prompt(this, m_context.m_bNoUpdatePrompt);
    int rc = prompt.ShowModal();
    if (rc == wxID_OK) return editing::PromptAnswer::Ok;
    if (rc == wxID_CANCEL) return editing::PromptAnswer::Cancel;
    return editing::PromptAnswer::Failed;
  });
  // StayOpen returns with the dialog still open. Every other step ends the dialog with wxID_OK,
  // and only WriteBackAndClose writes the rows first.
  if (step == editing::ListOkStep::StayOpen) return;
  if (step == editing::ListOkStep::WriteBackAndClose) WriteBackToView();
  editing::FinishDialog(this, wxID_OK);
}

void CCoordEdit::WriteBackToView() {
  // Without a writeBack callback nothing is sent, and the dialog still closes.
  if (m_context.writeBack) m_context.writeBack(editing::CoordRowsToText(m_rows));
  Update();
}

CCoordEdit* CCoordEdit::FindOpen() {
  const wxString title = wxString::FromUTF8(kTitle);
  // Checks every top-level window and skips any that is being deleted, so a dialog that is already
  // closing is never returned.
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dlg = dynamic_cast<CCoordEdit*>(w);
    if (dlg && !dlg->IsBeingDeleted() && dlg->GetTitle() == title) return dlg;
  }
  return nullptr;
}
