#pragma once
// Printing of the text view: the text wrapped to the printable width, page by page.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <memory>
#include <vector>

class CVistrelView;

class CEditPrintout : public wxPrintout {
 public:
  CEditPrintout(CVistrelView* view, const wxString& title);

  static void Print(wxWindow* parent, CVistrelView* view);
  static void Preview(wxWindow* parent, CVistrelView* view);
  static void PageSetup(wxWindow* parent);
  static wxPrintDialogData& PrintData();

  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
  bool OnPrintPage(int page) override;

 private:
  wxRect PageRect();
  wxDC* MeasuringDC();  // the DC the text is measured on, for laying out and for drawing
  CVistrelView* m_pView;
  std::vector<int> m_pageStarts;  // text position at which each page begins
  wxBitmap m_measuringBitmap;
  std::unique_ptr<wxMemoryDC> m_pMeasuringDC;
};
