// Print preview through the real application: it opens with the page count of the profile (two
// here, written before the start), the user switches with the button of its bar, and the count
// in use is written back at the end (checked by the test that runs after this one, see
// CMakeLists.txt).
#include <wx/button.h>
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
#include "tests/app/PreviewPicture.h"

namespace {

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

using picture::PaintedSheets;
using picture::Sheet;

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

// The printed lines on a sheet.
int PrintedLines(wxPrintPreviewBase* preview, const Sheet& sheet) {
  return static_cast<int>(picture::PrintedBands(picture::PaintedCanvas(preview), sheet).size());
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
  EXPECT_TRUE(gui::PumpUntil([&] { return (frame = picture::FindPreview()) && frame->IsShown(); }, 5000));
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
