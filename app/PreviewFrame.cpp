#include "app/PreviewFrame.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "app/EditPreview.h"

CPreviewFrame::CPreviewFrame(CEditPreview* preview, wxWindow* parent, const wxString& title)
    : wxPreviewFrame(preview, parent, title), m_pPreview(preview) {}

bool CPreviewFrame::Show(bool show) {
  const bool changed = wxPreviewFrame::Show(show);
  // A window manager maps the new frame above the main window but leaves the keyboard with the
  // main window (openbox does not even try to focus it): ask for it as the user's next window, so
  // that Esc closes the preview and typed keys do not go to the main window.
  if (show) Raise();
  return changed;
}

void CPreviewFrame::CreateControlBar() {
  wxPreviewFrame::CreateControlBar();
  // The switch stands after the page buttons, before the zoom.
  m_btnPages = new wxButton(m_controlBar, wxID_ANY, wxString());
  ShowPagesLabel();
  wxSizer* bar = m_controlBar->GetSizer();
  wxWindow* last = m_controlBar->FindWindow(wxID_PREVIEW_LAST);
  size_t at = bar->GetItemCount();
  for (size_t i = 0; i < bar->GetItemCount(); ++i)
    if (last && bar->GetItem(i)->GetWindow() == last) at = i + 1;
  bar->Insert(at, m_btnPages, wxSizerFlags().Border(wxLEFT | wxTOP | wxBOTTOM).Center());
  bar->Insert(at, 2 * wxSizerFlags::GetDefaultBorder(), 0);
  m_btnPages->Bind(wxEVT_BUTTON, &CPreviewFrame::OnPages, this);
  m_btnPages->Bind(wxEVT_UPDATE_UI, &CPreviewFrame::OnUpdatePages, this);
  bar->Fit(m_controlBar);
}

void CPreviewFrame::ShowPagesLabel() {
  // The button names what it switches to.
  m_btnPages->SetLabel(wxString::FromUTF8(m_pPreview->GetPagesShown() == 1 ? "两页(&T)" : "一页(&T)"));
}

void CPreviewFrame::OnPages(wxCommandEvent&) {
  const int pages = 3 - m_pPreview->GetPagesShown();
  m_pPreview->SetPagesShown(pages);
  ShowPagesLabel();
  m_controlBar->Layout();
  if (m_onPagesChanged) m_onPagesChanged(pages);
}

void CPreviewFrame::OnUpdatePages(wxUpdateUIEvent& event) {
  // Two pages only when there is a second page to show.
  event.Enable(m_pPreview->GetPagesShown() == 2 || m_pPreview->GetMaxPage() > 1);
}
