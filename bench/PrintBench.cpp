// Measures printing the text view: laying 1 MB of text out into pages and drawing every page, on
// a page of A4 at screen resolution in a memory DC (as the print preview lays out and draws). The
// same words once as one line and once in lines of 12 words: a line many pages long is to cost
// about what short lines cost. Prints a table, each time also as a ratio to a plain scan of the
// same text (bench/ScanRatio.h); asserts nothing.
#include "bench/PrintBench.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/EditPrintout.h"
#include "app/VistrelView.h"
#include "bench/ScanRatio.h"

namespace {

// 128,000 words of seven characters: 1,023,999 bytes as one line; with a line end after every
// twelfth word in place of its blank, the same words in short lines.
std::string Words(bool shortLines) {
  std::string text;
  for (int i = 0; i < 128000; ++i) {
    if (i > 0) text += shortLines && i % 12 == 0 ? "\r\n" : " ";
    char word[16];
    std::snprintf(word, sizeof word, "W%06d", i);
    text += word;
  }
  return text;
}

// A page of A4 at 96 dots an inch, printer and screen alike: a logical unit to a pixel.
constexpr int kPageWidth = 794;
constexpr int kPageHeight = 1123;

struct PrintTimes {
  double layoutMs = 0;
  double drawMs = 0;
  int pages = 0;
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

PrintTimes PrintAll(CVistrelView* view) {
  wxBitmap page(kPageWidth, kPageHeight);
  wxMemoryDC dc(page);
  CEditPrintout printout(view, "bench");
  printout.SetDC(&dc);
  printout.SetPPIScreen(96, 96);
  printout.SetPPIPrinter(96, 96);
  printout.SetPageSizePixels(kPageWidth, kPageHeight);
  printout.SetPaperRectPixels(wxRect(0, 0, kPageWidth, kPageHeight));
  printout.SetPageSizeMM(210, 297);

  using clock = std::chrono::steady_clock;
  PrintTimes times;
  auto t0 = clock::now();
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  auto t1 = clock::now();
  printout.OnBeginPrinting();
  printout.OnBeginDocument(minPage, maxPage);
  for (int p = minPage; p <= maxPage && printout.HasPage(p); ++p) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.OnPrintPage(p);
    ++times.pages;
  }
  printout.OnEndDocument();
  printout.OnEndPrinting();
  auto t2 = clock::now();
  times.layoutMs = Ms(t1 - t0);
  times.drawMs = Ms(t2 - t1);
  return times;
}

}  // namespace

void RunPrintBench(CVistrelView* view) {
  std::printf("\n%-44s %10s %10s %10s\n", "printing (128,000 words, ~1 MB)", "pages", "ms/MB", "x_scan");
  double shortTotal = 0;
  for (bool shortLines : {true, false}) {
    const std::string text = Words(shortLines);
    view->SetText(text);
    const PrintTimes t = PrintAll(view);
    const double mb = double(text.size()) / (1 << 20);
    const double scanMs = benchkit::ScanSecondsPerByte(text) * double(text.size()) * 1e3;
    const char* name = shortLines ? "lines of 12 words" : "one line";
    auto row = [&](const char* what, double ms) {
      const std::string label = std::string(name) + ": " + what;
      std::printf("%-44s %10d %10.1f %10.1f\n", label.c_str(), t.pages, ms / mb, ms / scanMs);
    };
    row("lay out pages", t.layoutMs);
    row("draw every page", t.drawMs);
    row("both", t.layoutMs + t.drawMs);
    if (shortLines)
      shortTotal = t.layoutMs + t.drawMs;
    else
      std::printf("%-44s %10.1f\n", "one line over lines of 12 words (time)", (t.layoutMs + t.drawMs) / shortTotal);
  }
  view->SetText(std::string());
}
