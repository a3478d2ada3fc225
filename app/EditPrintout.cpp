#include "app/EditPrintout.h"

#include <wx/printdlg.h>

#include "app/EditPreview.h"
#include "app/PreviewFrame.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

wxPrintDialogData& CEditPrintout::PrintData() {
  static wxPrintDialogData data;
  return data;
}

CEditPrintout::CEditPrintout(CVistrelView* view, const wxString& title) : wxPrintout(title), m_pView(view) {}

wxRect CEditPrintout::PageRect() {
  wxDC* dc = GetDC();
  // The DC draws in its own dots: the printer's, or the pixels of the preview's picture. Scaled
  // from the printer's resolution so that a logical unit covers a screen pixel's worth of paper,
  // the type (sized in screen pixels by the toolkit, on a printer too) comes out at its point size,
  // and the printer and the preview lay the text out on a page of the same logical size.
  MapScreenSizeToPage();
  // The page in logical units, less a margin of a twentieth on each side.
  const wxSize size = dc->GetSize();
  wxRect rect(0, 0, dc->DeviceToLogicalXRel(size.x), dc->DeviceToLogicalYRel(size.y));
  rect.Deflate(rect.width / 20, rect.height / 20);
  return rect;
}

wxDC* CEditPrintout::MeasuringDC() {
  // The printer measures the text itself, at its scale as at full size. The preview measures it on
  // a DC of its own at full size, a logical unit to a pixel, whatever size it draws the page at:
  // the toolkit fits the type to the pixels of the scale it is drawn at, and lines measured there
  // wrapped at other places than on paper.
  if (!IsPreview()) return GetDC();
  if (!m_pMeasuringDC) {
    m_measuringBitmap.Create(1, 1);
    m_pMeasuringDC = std::make_unique<wxMemoryDC>(m_measuringBitmap);
  }
  return m_pMeasuringDC.get();
}

void CEditPrintout::OnPreparePrinting() {
  // Lay the pages out once: FormatRange without drawing tells where each page ends.
  wxDC* dc = GetDC();
  m_pageStarts.clear();
  if (!dc) return;
  wxRect rect = PageRect();
  int length = m_pView->GetLength();
  int pos = 0;
  m_pageStarts.push_back(0);
  while (pos < length) {
    int next = m_pView->FormatRange(false, pos, length, dc, MeasuringDC(), rect, rect);
    if (next <= pos) break;
    pos = next;
    if (pos < length) m_pageStarts.push_back(pos);
  }
}

bool CEditPrintout::HasPage(int page) { return page >= 1 && page <= static_cast<int>(m_pageStarts.size()); }

void CEditPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
  *minPage = 1;
  *maxPage = static_cast<int>(m_pageStarts.size());
  *selFrom = 1;
  *selTo = *maxPage;
}

bool CEditPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || !HasPage(page)) return false;
  wxRect rect = PageRect();
  int start = m_pageStarts[page - 1];
  // A page ends before the next one begins: the text control draws the line that holds the end
  // position whenever it fits, and the next page's first line must not appear here too.
  int end = page < static_cast<int>(m_pageStarts.size()) ? m_pageStarts[page] - 1 : m_pView->GetLength();
  m_pView->FormatRange(true, start, end, dc, MeasuringDC(), rect, rect);
  return true;
}

void CEditPrintout::Print(wxWindow* parent, CVistrelView* view) {
  wxPrinter printer(&PrintData());
  CEditPrintout printout(view, wxString::FromUTF8(kAppName));
  if (!printer.Print(parent, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
    platform::MsgBox("打印失败。");
  else
    PrintData() = printer.GetPrintDialogData();
}

void CEditPrintout::Preview(wxWindow* parent, CVistrelView* view) {
  // One page or two at a time, as the user last chose; a change is kept for the next preview
  // and, at the end, in the profile.
  auto* preview = new CEditPreview(new CEditPrintout(view, wxString()), new CEditPrintout(view, wxString()),
                                   &PrintData(), theApp.m_nPreviewPages);
  if (!preview->IsOk()) {
    delete preview;
    platform::MsgBox("打印预览失败。");
    return;
  }
  auto* frame = new CPreviewFrame(preview, parent, wxString::FromUTF8("打印预览"));
  frame->SetPagesChangedHandler([](int pages) { theApp.m_nPreviewPages = pages; });
  frame->Initialize();
  // As large as the main window's client area. Given as the outer size at creation, wx would lay
  // the frame out at a placeholder of 2 by 1 pixels until the window manager reports the
  // decorations, which GTK reports on stderr.
  frame->SetClientSize(parent->GetClientSize());
  frame->Show();
}

void CEditPrintout::PageSetup(wxWindow* parent) {
  wxPageSetupDialogData setup(PrintData().GetPrintData());
  wxPageSetupDialog dlg(parent, &setup);
  if (dlg.ShowModal() == wxID_OK) PrintData().SetPrintData(dlg.GetPageSetupDialogData().GetPrintData());
}
