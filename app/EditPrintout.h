#pragma once
// Printing of the text view: the text wrapped to the printable width, page by page.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <memory>
#include <vector>

class CPrintCopy;
class CVistrelView;
class wxStyledTextCtrl;

class CEditPrintout : public wxPrintout {
 public:
  CEditPrintout(CVistrelView* view, const wxString& title);
  ~CEditPrintout() override;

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
  wxStyledTextCtrl* Text();  // the text printed: the view's, in the print copy
  // Laying the pages out (OnPreparePrinting).
  int TextEnd(int lineStart, int height);
  int LeastHeightPast(int pos, int limit);
  bool MeasureLines();
  int PositionAfterLines(int lineStart, int lines);
  int LinesBefore(int lineStart, int pos);

  CVistrelView* m_pView;
  std::unique_ptr<CPrintCopy> m_pCopy;  // laid out and drawn from
  std::vector<int> m_pageStarts;  // text position at which each page begins
  wxRect m_pageRect;              // the page as laid out
  int m_firstLineHeight = 0;      // the least height that takes one printed line
  int m_lineHeight = 0;           // the height each further line adds
  int m_linesPerPage = 0;
  wxBitmap m_measuringBitmap;
  std::unique_ptr<wxMemoryDC> m_pMeasuringDC;
};
