/*
 * Lays out the list and a row of five buttons, then fills the list when the dialog initialises,
 * using the layout stored earlier in the shared context. Add and Edit open row dialogs that are
 * handed this dialog. The prompt and text overrides supply the coordinate versions of what the
 * list dialog base asks for.
 */
#include "editing/dialogs/CoordEdit.h"

#include <wx/statbox.h>

#include "editing/CoordList.h"
#include "editing/dialogs/EditCoordDlg.h"
#include "editing/dialogs/InputCoord.h"
#include "editing/dialogs/UpdateCoordDlg.h"
#include "ids/Resource.h"

using editing::DuPos;
using editing::DuSize;

namespace {
const char* const kTitle = "坐标";
}

CCoordEdit::CCoordEdit(wxWindow* pParent, editing::ListEditContext& context,
                       const COORD_RECORD* table, int count)
    : CListEditDlg(pParent, IDD_COORD_EDIT, kTitle, context),
      m_listCoord(nullptr),
      m_table(table),
      m_count(count) {
  editing::InitDialogFrame(this, 315, 126);
  // Tab order: the list, then the buttons.
  m_listCoord = CreateList(5, 5, 304, 83);
  new wxStaticBox(this, wxID_ANY, wxString(), DuPos(this, 5, 90), DuSize(this, 304, 32));
  // Buttons are 49 units wide and 59 apart, starting at x 13 on y 101.
  AddButtons({{IDC_LISTEDIT_BTN_ADD, "添 加", 13},
              {IDC_LISTEDIT_BTN_EDIT, "编 辑", 72},
              {IDC_LISTEDIT_BTN_DELETE, "删 除", 131},
              {wxID_OK, "确 定", 190},
              {wxID_CANCEL, "取 消", 249}},
             101, 49);

  Bind(wxEVT_INIT_DIALOG, &CCoordEdit::OnInitDialog, this);
}

void CCoordEdit::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // The context's selected row starts at the first row each time the dialog opens.
  m_context.rows.m_nSelItem = 0;
  uint8_t format = m_context.m_nCoordFormat;
  auto captions = editing::CoordColumnCaptions(format);
  for (int c = 0; c < 5; ++c)
    m_listCoord->InsertColumn(c, wxString::FromUTF8(captions[c]), wxLIST_FORMAT_LEFT, 100);
  editing::FillCoordRows(m_rows, m_table, m_count, format, m_context.rows);
}

void CCoordEdit::OnAdd() {
  // Passing this as the list spares the row dialog its lookup of the open list by title.
  CInputCoord dlg(this, this);
  dlg.ShowModal();
}

void CCoordEdit::OnEdit() {
  CEditCoordDlg dlg(this, this);
  dlg.ShowModal();
}

int CCoordEdit::ShowUpdatePrompt() {
  CUpdateCoordDlg prompt(this, m_context.m_bNoUpdatePrompt);
  return prompt.ShowModal();
}

std::string CCoordEdit::RowsText() { return editing::CoordRowsToText(m_rows); }

// Matches on kTitle, the same title the constructor gives, so the two must stay together.
CCoordEdit* CCoordEdit::FindOpen() { return FindOpenDialog<CCoordEdit>(kTitle); }
