#pragma once
// Print preview of the text view, one page or two pages side by side.
#include <wx/generic/printps.h>

#include <memory>

class CEditPreview : public wxPostScriptPrintPreview {
 public:
  // pages: how many pages to show at a time; anything but 2 shows one.
  CEditPreview(wxPrintout* printout, wxPrintout* printoutForPrinting, wxPrintDialogData* data, int pages);
  ~CEditPreview() override;

  int GetPagesShown() const { return m_nPages; }
  void SetPagesShown(int pages);

  bool Print(bool interactive) override;
  bool SetCurrentPage(int pageNum) override;
  void SetZoom(int percent) override;
  void CalcRects(wxPreviewCanvas* canvas, wxRect& pageRect, wxRect& paperRect) override;
  bool PaintPage(wxPreviewCanvas* canvas, wxDC& dc) override;
  bool UpdatePageRendering() override;
  void AdjustScrollbars(wxPreviewCanvas* canvas) override;

 protected:
  bool RenderPageIntoBitmap(wxBitmap& bmp, int pageNum) override;

 private:
  int Gap() const { return 2 * m_leftMargin; }
  void DropSecondPage();

  int m_nPages;
  int m_nPlace = 0;  // the place CalcRects answers for: 0 the left (or only) page, 1 the right
  std::unique_ptr<wxBitmap> m_pSecondBitmap;
  bool m_bSecondFailed = false;
};
