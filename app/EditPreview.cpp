#include "app/EditPreview.h"

#include <wx/dcmemory.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <cmath>

CEditPreview::CEditPreview(wxPrintout* printout, wxPrintout* printoutForPrinting, wxPrintDialogData* data,
                           int pages)
    : wxPostScriptPrintPreview(printout, printoutForPrinting, data), m_nPages(pages == 2 ? 2 : 1) {}

CEditPreview::~CEditPreview() = default;

void CEditPreview::SetPagesShown(int pages) {
  pages = pages == 2 ? 2 : 1;
  if (pages == m_nPages) return;
  m_nPages = pages;
  DropSecondPage();
  if (m_previewCanvas) {
    AdjustScrollbars(m_previewCanvas);
    m_previewCanvas->Scroll(0, 0);
    m_previewCanvas->ClearBackground();
    m_previewCanvas->Refresh();
  }
}

void CEditPreview::DropSecondPage() {
  m_pSecondBitmap.reset();
  m_bSecondFailed = false;
}

bool CEditPreview::Print(bool interactive) {
  // The platform's printer, as the print command uses.
  if (!m_printPrintout) return false;
  wxPrinter printer(&m_printDialogData);
  return printer.Print(m_previewFrame, m_printPrintout, interactive);
}

bool CEditPreview::SetCurrentPage(int pageNum) {
  if (pageNum != m_currentPage) DropSecondPage();
  return wxPostScriptPrintPreview::SetCurrentPage(pageNum);
}

void CEditPreview::SetZoom(int percent) {
  if (percent != m_currentZoom) DropSecondPage();
  wxPostScriptPrintPreview::SetZoom(percent);
}

void CEditPreview::CalcRects(wxPreviewCanvas* canvas, wxRect& pageRect, wxRect& paperRect) {
  wxPostScriptPrintPreview::CalcRects(canvas, pageRect, paperRect);  // one page, centred
  if (m_nPages == 1) return;
  // Two pages side by side, centred together.
  const int pairWidth = 2 * paperRect.width + Gap();
  int left = std::max(m_leftMargin, (canvas->GetSize().x - pairWidth) / 2);
  if (m_nPlace == 1) left += paperRect.width + Gap();
  const int shift = left - paperRect.x;
  paperRect.x += shift;
  pageRect.x += shift;
}

bool CEditPreview::UpdatePageRendering() {
  // The current page first: its rendering also lays the document out into pages.
  bool rendered = wxPostScriptPrintPreview::UpdatePageRendering();
  const int second = m_currentPage + 1;
  if (m_nPages == 2 && !m_pSecondBitmap && !m_bSecondFailed && m_printingPrepared && second <= m_maxPage &&
      m_previewPrintout->HasPage(second)) {
    wxRect pageRect, paperRect;
    CalcRects(m_previewCanvas, pageRect, paperRect);
    auto bitmap = std::make_unique<wxBitmap>(pageRect.width, pageRect.height);
    if (bitmap->IsOk() && RenderPageIntoBitmap(*bitmap, second)) {
      m_pSecondBitmap = std::move(bitmap);
      rendered = true;
    } else {
      m_bSecondFailed = true;  // not again until something changes
    }
  }
  return rendered;
}

bool CEditPreview::PaintPage(wxPreviewCanvas* canvas, wxDC& dc) {
  bool painted = wxPostScriptPrintPreview::PaintPage(canvas, dc);
  if (m_nPages == 2 && m_pSecondBitmap && canvas) {
    m_nPlace = 1;
    DrawBlankPage(canvas, dc);
    wxRect pageRect, paperRect;
    CalcRects(canvas, pageRect, paperRect);
    m_nPlace = 0;
    wxMemoryDC page(*m_pSecondBitmap);
    dc.Blit(pageRect.x, pageRect.y, m_pSecondBitmap->GetWidth(), m_pSecondBitmap->GetHeight(), &page, 0, 0);
  }
  return painted;
}

bool CEditPreview::RenderPageIntoBitmap(wxBitmap& bmp, int pageNum) {
  // Drawn at the zoom itself, the toolkit fits the type to the zoom's pixels: a line came out
  // wider or narrower than the printer lays it out, and at some zooms ran past the margin and off
  // the sheet. So the page is drawn as it is laid out, a logical unit of the printout to a pixel
  // (or to two, for a zoom above that), and the picture is scaled down to the zoom.
  int screenX, screenY, printerX, printerY;
  m_previewPrintout->GetPPIScreen(&screenX, &screenY);
  m_previewPrintout->GetPPIPrinter(&printerX, &printerY);
  if (screenX <= 0 || screenY <= 0 || printerX <= 0 || printerY <= 0)
    return wxPostScriptPrintPreview::RenderPageIntoBitmap(bmp, pageNum);
  const double fullWidth = double(m_pageWidth) * screenX / printerX;
  const double fullHeight = double(m_pageHeight) * screenY / printerY;
  const int times = std::max(1, static_cast<int>(std::ceil(bmp.GetWidth() / fullWidth - 0.01)));
  const wxSize size(wxRound(fullWidth * times), wxRound(fullHeight * times));
  if (std::abs(size.x - bmp.GetWidth()) <= 2 && std::abs(size.y - bmp.GetHeight()) <= 2)
    return wxPostScriptPrintPreview::RenderPageIntoBitmap(bmp, pageNum);
  wxBitmap page(size);
  if (!page.IsOk() || !wxPostScriptPrintPreview::RenderPageIntoBitmap(page, pageNum)) return false;
  wxImage image = page.ConvertToImage();
  image.Rescale(bmp.GetWidth(), bmp.GetHeight(), wxIMAGE_QUALITY_HIGH);
  wxMemoryDC dc(bmp);
  dc.DrawBitmap(wxBitmap(image), 0, 0);
  return true;
}

void CEditPreview::AdjustScrollbars(wxPreviewCanvas* canvas) {
  if (!canvas) return;
  wxRect pageRect, paperRect;
  CalcRects(canvas, pageRect, paperRect);
  const int totalWidth = m_nPages * paperRect.width + (m_nPages - 1) * Gap() + 2 * m_leftMargin;
  const int totalHeight = paperRect.height + 2 * m_topMargin;
  const wxSize virtualSize = canvas->GetVirtualSize();
  if (virtualSize.x != totalWidth || virtualSize.y != totalHeight)
    canvas->SetScrollbars(10, 10, totalWidth / 10, totalHeight / 10, 0, 0, true);
}
