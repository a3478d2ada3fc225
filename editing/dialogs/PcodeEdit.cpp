#include "editing/dialogs/PcodeEdit.h"

#include <wx/button.h>

#include "editing/PcodeList.h"
#include "editing/dialogs/EditPcodeDlg.h"
#include "editing/dialogs/InputPcodeDlg.h"
#include "editing/dialogs/UpdatePcodeDlg.h"
#include "ids/Resource.h"

using editing::DuPos;
using editing::DuSize;

namespace {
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

  Bind(wxEVT_INIT_DIALOG, &CPcodeEdit::OnInitDialog, this);
  BindListCommands(m_listPcode);
  editing::ListClickWindow(m_listPcode)
      ->Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) { e.Skip(); OnRdblclkList(); });
}

void CPcodeEdit::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  m_context.rows.m_nSelItem = 0;
  auto captions = editing::PcodeColumnCaptions();
  auto widths = editing::PcodeColumnWidths();
  for (int c = 0; c < 2; ++c)
    m_listPcode->InsertColumn(c, wxString::FromUTF8(captions[c]), wxLIST_FORMAT_LEFT, widths[c]);
  editing::FillPcodeRows(m_rows, m_table, m_count, m_context.rows);
  editing::FocusFirstControl(this);  // 确 定
}

void CPcodeEdit::OnAdd() {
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
