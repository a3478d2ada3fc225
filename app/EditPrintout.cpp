#include "app/EditPrintout.h"

#include <wx/printdlg.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <functional>

#include "app/EditPreview.h"
#include "app/PreviewFrame.h"
#include "app/PrintCopy.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "platform/ui/MsgBox.h"

namespace {

// The least n from low to high for which reached(n) holds; reached is false up to some n and true
// from there on, and true at high.
int Least(int low, int high, const std::function<bool(int)>& reached) {
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (reached(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return high;
}

}  // namespace

wxPrintDialogData& CEditPrintout::PrintData() {
  static wxPrintDialogData data;
  return data;
}

CEditPrintout::CEditPrintout(CVistrelView* view, const wxString& title) : wxPrintout(title), m_pView(view) {}

CEditPrintout::~CEditPrintout() = default;

wxStyledTextCtrl* CEditPrintout::Text() { return m_pCopy ? m_pCopy->Text() : nullptr; }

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

// The pages are laid out and drawn on the print copy of the view's text (PrintCopy.h), where no
// line is much longer than a page.
//
// FormatRange without drawing tells where the text it lays out ends, exactly when it starts at a
// line's start. Started inside a wrapped line, it counts the part before the start again, so each
// page after it would skip more of the line. So a page is never laid out from inside a line: a page
// that begins inside one is laid out from that line's start, as many lines taller as the line has
// printed on the pages before it.
void CEditPrintout::OnPreparePrinting() {
  m_pageStarts.clear();
  if (!GetDC()) return;
  m_pageRect = PageRect();
  m_pageStarts.push_back(0);
  if (!m_pCopy) m_pCopy = std::make_unique<CPrintCopy>(*m_pView);
  if (!Text()) return;
  // Printed lines are all as high, whatever they hold: measured on three empty lines.
  m_pCopy->SetRaw("\r\n\r\n");
  const bool measured = MeasureLines();
  m_pCopy->CopyCut(*m_pView, [&] { return measured ? PositionAfterLines(0, CPrintCopy::kCutLines) : 0; });
  // All on one page when the page takes no line.
  if (!measured) return;
  wxStyledTextCtrl* text = Text();
  const int length = text->GetLength();
  int lineStart = 0;    // the start of the line the page begins in
  int linesBefore = 0;  // that line's printed lines on the pages before
  while (true) {
    const int pageStart = m_pageStarts.back();
    const int next = PositionAfterLines(lineStart, linesBefore + m_linesPerPage);
    if (next <= pageStart || next >= length) break;
    m_pageStarts.push_back(next);
    const int nextLineStart = text->PositionFromLine(text->LineFromPosition(next));
    if (nextLineStart == lineStart) {
      linesBefore += m_linesPerPage;  // the page held nothing but this line
    } else {
      lineStart = nextLineStart;
      linesBefore = LinesBefore(lineStart, next);
    }
  }
}

// Where the text from a line's start ends on a rectangle as wide as the page and this high.
int CEditPrintout::TextEnd(int lineStart, int height) {
  wxRect rect = m_pageRect;
  rect.height = height;
  return Text()->FormatRange(false, lineStart, Text()->GetLength(), GetDC(), MeasuringDC(), rect, rect);
}

// The least height, up to limit, on which the text from its start ends past pos; 0 when the limit
// is not enough.
int CEditPrintout::LeastHeightPast(int pos, int limit) {
  if (limit < 1 || TextEnd(0, limit) <= pos) return 0;
  return Least(1, limit, [&](int height) { return TextEnd(0, height) > pos; });
}

// FormatRange tells where the text ends, not how many lines it took; the height of a line is found
// from it: the least heights that take the first printed line and the first two.
bool CEditPrintout::MeasureLines() {
  m_firstLineHeight = LeastHeightPast(0, m_pageRect.height);
  if (m_firstLineHeight == 0) return false;
  const int twoLinesHeight = LeastHeightPast(TextEnd(0, m_firstLineHeight), 2 * m_firstLineHeight);
  if (twoLinesHeight == 0) return false;
  m_lineHeight = twoLinesHeight - m_firstLineHeight;
  m_linesPerPage = 1 + (m_pageRect.height - m_firstLineHeight) / m_lineHeight;
  return true;
}

// Where the text from a line's start stands after this many printed lines.
int CEditPrintout::PositionAfterLines(int lineStart, int lines) {
  return TextEnd(lineStart, m_firstLineHeight + (lines - 1) * m_lineHeight);
}

// How many printed lines of the line starting at lineStart come before pos, the start of one of
// them. A page that ends inside a line it did not begin in holds fewer than a page of its lines.
// Each try lays out as many printed lines as it counts: the count is bounded by doubling from one,
// so that a line of a few printed lines costs a few.
int CEditPrintout::LinesBefore(int lineStart, int pos) {
  if (pos == lineStart) return 0;
  const auto reached = [&](int lines) { return PositionAfterLines(lineStart, lines) >= pos; };
  int low = 1;
  int high = 1;
  while (high < m_linesPerPage && !reached(high)) {
    low = high + 1;
    high = std::min(2 * high, m_linesPerPage);
  }
  return Least(low, high, reached);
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
  // Drawn from inside a line, the page starts at the printed line that holds its start, as laid
  // out. A page ends before the next one begins: the text control draws the line that holds the
  // end position whenever it fits, and the next page's first line must not appear here too.
  wxStyledTextCtrl* text = Text();
  if (!text) return false;
  int end = page < static_cast<int>(m_pageStarts.size()) ? m_pageStarts[page] - 1 : text->GetLength();
  text->FormatRange(true, start, end, dc, MeasuringDC(), rect, rect);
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
