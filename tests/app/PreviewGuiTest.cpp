// Print preview through the real application: it opens with the page count of the profile (two
// here, written before the start), the user switches with the button of its bar, and the count
// in use is written back at the end (checked by the test that runs after this one, see
// CMakeLists.txt).
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"

namespace {

wxPreviewFrame* FindPreview() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(w)) return frame;
  return nullptr;
}

// The one/two-page switch in the preview's bar: the button that names a page count.
wxButton* PagesButton(wxPreviewControlBar* bar) {
  for (wxWindow* child : bar->GetChildren()) {
    auto* button = dynamic_cast<wxButton*>(child);
    if (!button) continue;
    const std::string label = button->GetLabel().utf8_string();
    if (label == "两页(&T)" || label == "一页(&T)") return button;
  }
  return nullptr;
}

// The canvas as the preview paints it, on a green ground.
wxImage PaintedCanvas(wxPrintPreviewBase* preview) {
  wxPreviewCanvas* canvas = preview->GetCanvas();
  const wxSize size(std::max(canvas->GetVirtualSize().x, canvas->GetClientSize().x),
                    std::max(canvas->GetVirtualSize().y, canvas->GetClientSize().y));
  wxBitmap bitmap(size);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxColour(0, 200, 0)));
  dc.Clear();
  preview->PaintPage(canvas, dc);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}
bool Dark(const wxImage& image, int x, int y) { return image.GetRed(x, y) < 100 && image.GetBlue(x, y) < 100; }
bool White(const wxImage& image, int x, int y) { return image.GetRed(x, y) == 255 && image.GetBlue(x, y) == 255; }

// The pages on the canvas: the sheets that cross its middle, each with the number of dark
// (printed) pixels on it.
struct Sheet {
  int left, right, inked;
};
std::vector<Sheet> PaintedSheets(wxPrintPreviewBase* preview) {
  const wxImage image = PaintedCanvas(preview);
  const wxSize size = image.GetSize();
  auto ground = [&](int x, int y) { return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 200; };
  const int middle = size.y / 2;
  std::vector<Sheet> sheets;
  for (int x = 0; x < size.x; ++x) {
    if (ground(x, middle)) continue;
    int end = x;
    while (end + 1 < size.x && !ground(end + 1, middle)) ++end;
    if (end - x > 100) sheets.push_back({x, end, 0});
    x = end;
  }
  // Inside the paper's margins (white at both sides), what is dark is printed text.
  for (Sheet& s : sheets)
    for (int y = 0; y < size.y; ++y)
      if (White(image, s.left + 10, y) && White(image, s.right - 15, y))
        for (int x = s.left + 10; x < s.right - 15; ++x)
          if (Dark(image, x, y)) ++s.inked;
  return sheets;
}

// Waits until the preview shows this many printed sheets.
bool ShowsPrintedSheets(wxPrintPreviewBase* preview, size_t count) {
  return gui::PumpUntil([&] {
    std::vector<Sheet> sheets = PaintedSheets(preview);
    if (sheets.size() != count) return false;
    for (const Sheet& s : sheets)
      if (s.inked == 0) return false;
    return true;
  }, 3000);
}

// The printed lines on a sheet: bands of rows with dark pixels, inside the paper's margins.
int PrintedLines(wxPrintPreviewBase* preview, const Sheet& sheet) {
  const wxImage image = PaintedCanvas(preview);
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < image.GetHeight(); ++y) {
    bool inked = false;
    if (White(image, sheet.left + 10, y) && White(image, sheet.right - 15, y))
      for (int x = sheet.left + 10; x < sheet.right - 15 && !inked; ++x) inked = Dark(image, x, y);
    if (inked && !inLine) ++lines;
    inLine = inked;
  }
  return lines;
}

void Click(wxWindow* window) {
  window->GetParent()->Raise();
  gui::Pump(50);
  wxUIActionSimulator sim;
  sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
  gui::Pump(50);
  sim.MouseClick();
  gui::Pump(200);
}

wxPreviewFrame* OpenPreview() {
  gui::PostCommand(ID_FILE_PRINT_PREVIEW);
  wxPreviewFrame* frame = nullptr;
  EXPECT_TRUE(gui::PumpUntil([&] { return (frame = FindPreview()) && frame->IsShown(); }, 5000));
  gui::Pump(300);  // laid out and painted
  return frame;
}

TEST(Preview, OpensWithTheStoredTwoPagesAndTheUserSwitchesBetweenOneAndTwo) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "P" + std::to_string(i) + ",\xB1\xE0\xC2\xEB,3456789.123,500000.125,12.500\r\n";
  gui::View()->SetText(text);

  wxPreviewFrame* frame = OpenPreview();
  ASSERT_NE(frame, nullptr);
  wxPreviewControlBar* bar = frame->GetControlBar();
  wxPrintPreviewBase* preview = bar->GetPrintPreview();
  ASSERT_GT(preview->GetMaxPage(), 2) << "400 lines fill more than two pages";
  wxButton* button = PagesButton(bar);
  ASSERT_NE(button, nullptr) << "the bar has a one/two-page switch";
  EXPECT_TRUE(ShowsPrintedSheets(preview, 2)) << "two pages, as the profile says, both printed";
  EXPECT_EQ(button->GetLabel().utf8_string(), "一页(&T)");

  Click(button);
  EXPECT_EQ(button->GetLabel().utf8_string(), "两页(&T)");
  EXPECT_TRUE(ShowsPrintedSheets(preview, 1));

  // Two again, then the next page: pages 2 and 3.
  Click(button);
  EXPECT_TRUE(ShowsPrintedSheets(preview, 2));
  bar->OnNext();
  EXPECT_EQ(preview->GetCurrentPage(), 2);
  EXPECT_TRUE(ShowsPrintedSheets(preview, 2));

  // The user leaves it at one page; the next preview opens so.
  Click(button);
  frame->Close(true);
  gui::Pump(100);
  frame = OpenPreview();
  ASSERT_NE(frame, nullptr);
  preview = frame->GetControlBar()->GetPrintPreview();
  button = PagesButton(frame->GetControlBar());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetLabel().utf8_string(), "两页(&T)");
  EXPECT_TRUE(ShowsPrintedSheets(preview, 1));
  frame->Close(true);
  gui::Pump(100);
}

// Each zoom shows every line of the text once: none left out at a small zoom, none repeated at
// the top of the next page at a large one.
TEST(Preview, EveryZoomShowsEachLineOnce) {
  const int kLines = 150;
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "1234567890\r\n";  // no descenders: lines stay apart
  gui::View()->SetText(text);

  wxPreviewFrame* frame = OpenPreview();
  ASSERT_NE(frame, nullptr);
  wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
  const int pages = preview->GetMaxPage();
  ASSERT_GT(pages, 1);
  std::vector<int> firstZoom;
  for (int zoom : {100, 50, 70, 150}) {
    preview->SetZoom(zoom);
    std::vector<int> perPage;
    for (int page = 1; page <= pages; ++page) {
      preview->SetCurrentPage(page);
      // The page asked for is the left (or only) sheet.
      ASSERT_TRUE(gui::PumpUntil([&] {
        std::vector<Sheet> sheets = PaintedSheets(preview);
        return !sheets.empty() && sheets[0].inked > 0;
      }, 3000)) << "zoom " << zoom << " page " << page;
      perPage.push_back(PrintedLines(preview, PaintedSheets(preview)[0]));
    }
    int total = 0;
    for (int lines : perPage) total += lines;
    EXPECT_EQ(total, kLines) << "zoom " << zoom;
    if (firstZoom.empty()) firstZoom = perPage;
    EXPECT_EQ(perPage, firstZoom) << "zoom " << zoom;
  }
  EXPECT_EQ(preview->GetMaxPage(), pages);
  frame->Close(true);
  gui::Pump(100);
}

}  // namespace

// The profile the program finds at its start: two preview pages.
std::vector<std::string> GuiTestAppArgs() {
  const wxString dir = wxString::FromUTF8(std::getenv("XDG_CONFIG_HOME")) + "/vistrel";
  wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
  wxFileConfig config(wxEmptyString, wxEmptyString, dir + "/profile.ini", wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  config.SetPath(wxString::FromUTF8("/Local AppWizard-Generated Applications/Tavora全站仪传输软件/Settings"));
  config.Write("PreviewPages", 2L);
  config.Flush();
  return {};
}
