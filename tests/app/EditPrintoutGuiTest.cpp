// Printing as a user prints: the print command, the platform's print dialog answered with a real
// key, the pages into a PDF file through its "Print to File" printer. The paper must hold every
// word of the text once, in order, and show what the print preview shows: as many pages, the same
// lines on each, type of the same size. The file is read back with poppler-utils. The binary runs
// on a display of its own under a window manager (see CMakeLists.txt), which gives the dialog the
// keyboard as it would on a desktop.
#include <dlfcn.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include <libintl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/EditPrintout.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"
#include "tests/app/PreviewPicture.h"

namespace {

// A page as it came out: its width in points and the top of each printed line, in points from
// the top of the paper, with the height of its words; and the words, in the order read.
struct PrintedPage {
  double width = 0;
  std::vector<double> lineTops;
  double wordHeight = 0;  // the tallest word box
  std::vector<std::string> words;
};

double Attribute(const std::string& element, const std::string& name) {
  const size_t at = element.find(name + "=\"");
  return at == std::string::npos ? -1 : std::atof(element.c_str() + at + name.size() + 2);
}

// The pages of a PDF file as pdftotext reads them: each word with its box.
std::vector<PrintedPage> ReadPdf(const std::string& path) {
  std::vector<PrintedPage> pages;
  std::istringstream in(gui::Shell("pdftotext -bbox '" + path + "' - 2>/dev/null"));
  std::map<long, bool> tops;  // the lines of the current page, by top in hundredths of a point
  auto endPage = [&] {
    if (pages.empty()) return;
    for (const auto& [top, unused] : tops) pages.back().lineTops.push_back(top / 100.0);
    tops.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find("<page ") != std::string::npos) {
      endPage();
      pages.emplace_back();
      pages.back().width = Attribute(line, "width");
    } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
      const double top = Attribute(line, "yMin");
      tops[std::lround(top * 100)] = true;
      pages.back().wordHeight = std::max(pages.back().wordHeight, Attribute(line, "yMax") - top);
      const size_t from = line.find('>') + 1;
      pages.back().words.push_back(line.substr(from, line.find("</word>") - from));
    }
  }
  endPage();
  return pages;
}

// The words of a text, as blanks and line ends part them.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The distance from one line to the next, over a whole page.
double Pitch(const std::vector<double>& tops) {
  return tops.size() < 2 ? 0 : (tops.back() - tops.front()) / (tops.size() - 1);
}

// The user at the keyboard: once the print dialog has the keyboard, presses Enter, which prints
// on the printer chosen in it; again while the dialog stays (its printer list may still fill).
class UserAnswersPrintDialog {
 public:
  UserAnswersPrintDialog() : m_thread([this] { Run(); }) {}
  ~UserAnswersPrintDialog() {
    m_stop = true;
    m_thread.join();
  }
  bool Answered() const { return m_answered; }

 private:
  static bool DialogIsActive() {
    const std::string id = gui::Shell("xdotool getactivewindow 2>/dev/null");
    if (id.empty()) return false;
    return gui::Shell("xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null").find("_NET_WM_WINDOW_TYPE_DIALOG") !=
           std::string::npos;
  }
  void Run() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!m_stop && std::chrono::steady_clock::now() < end) {
      if (DialogIsActive()) {
        gui::Shell("xdotool key --clearmodifiers Return");
        m_answered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  }
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_answered{false};
  std::thread m_thread;
};

// The print settings a user chooses in the dialog: the "Print to File" printer (named in the
// user's language), a PDF file.
void ChoosePrintToFile(const std::string& path) {
  wxPrintData& data = CEditPrintout::PrintData().GetPrintData();
  data.SetPrinterName(wxString::FromUTF8(dgettext("gtk30", "Print to File")));
  data.ConvertToNative();
  // GTK's headers are not part of the build; the toolkit is loaded, so its setter is looked up.
  auto set = reinterpret_cast<void (*)(GtkPrintSettings*, const char*, const char*)>(
      dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
  ASSERT_NE(set, nullptr);
  GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
  set(settings, "output-uri", ("file://" + path).c_str());
  set(settings, "output-file-format", "pdf");
}

// The texts printed, all without descenders, so that lines stay apart in the preview.
struct PrintCase {
  const char* name;
  std::string (*text)();
};

// 300 lines of figures; among them one that wraps several times, and lines of every length around
// the printable width, which wrap or not by a character's width.
std::string FiguresAroundThePrintableWidth() {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%03d 3456789.123 500000.125 12.500\r\n", i);
    text += line;
    if (i == 10) {
      for (int k = 0; k < 30; ++k) text += "1234567.890 ";
      text += "\r\n";
    }
    if (i == 20) {
      for (size_t length = 60; length <= 100; ++length) {
        std::string words;
        while (words.size() < length) words += "1234567.89 ";
        text += words.substr(0, length) + "\r\n";
      }
    }
  }
  return text;
}

// One line of 6000 words, many pages long: every page after the first begins inside it.
std::string OneLineOfManyPages() {
  std::string text;
  for (int i = 0; i < 6000; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, "%sW%05d", i ? " " : "", i);
    text += word;
  }
  return text;
}

// Four lines of a few pages each: a page that begins inside one line ends inside the next, and
// the page after it begins there.
std::string LinesOfAFewPages() {
  std::string text;
  for (int line = 1; line <= 4; ++line) {
    for (int i = 0; i < 1500; ++i) text += "L" + std::to_string(line) + "W" + std::to_string(i) + " ";
    text += "\r\n";
  }
  return text;
}

void PrintTo(const PrintCase& printCase, std::ostream* out) { *out << printCase.name; }

class EditPrintout : public testing::TestWithParam<PrintCase> {};

TEST_P(EditPrintout, ThePaperHoldsEveryWordOnceAndShowsWhatThePreviewShows) {
  const std::string text = GetParam().text();
  gui::View()->SetText(text);

  // The preview, page by page, at the zoom it opens with and at a larger one: the lines on each
  // sheet, and their pitch as a share of the sheet's width.
  gui::PostCommand(ID_FILE_PRINT_PREVIEW);
  wxPreviewFrame* frame = nullptr;
  ASSERT_TRUE(gui::PumpUntil([&] { return (frame = picture::FindPreview()) && frame->IsShown(); }, 5000));
  wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
  ASSERT_TRUE(gui::PumpUntil([&] { return preview->GetMaxPage() > 0; }, 5000));
  const int previewPages = preview->GetMaxPage();
  std::map<int, std::vector<int>> previewLines;  // by zoom
  double previewPitch = 0;
  for (int zoom : {preview->GetZoom(), 150}) {
    preview->SetZoom(zoom);
    for (int page = 1; page <= previewPages; ++page) {
      preview->SetCurrentPage(page);
      wxImage image;
      std::vector<picture::Sheet> sheets;
      ASSERT_TRUE(gui::PumpUntil([&] {
        image = picture::PaintedCanvas(preview);
        sheets = picture::PaintedSheets(image);
        return !sheets.empty() && sheets[0].inked > 0;
      }, 3000)) << "zoom " << zoom << " page " << page;
      const std::vector<picture::Band> bands = picture::PrintedBands(image, sheets[0]);
      previewLines[zoom].push_back(static_cast<int>(bands.size()));
      if (page == 1 && previewPitch == 0) {
        std::vector<double> tops;
        for (const picture::Band& b : bands) tops.push_back(b.top);
        previewPitch = Pitch(tops) / (sheets[0].right - sheets[0].left + 1);
      }
    }
  }
  frame->Close(true);
  gui::Pump(200);

  // Printed into a file as the user prints.
  const std::string pdf = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/printed-" + GetParam().name + ".pdf";
  std::remove(pdf.c_str());
  ChoosePrintToFile(pdf);
  {
    UserAnswersPrintDialog user;
    gui::PostCommand(ID_FILE_PRINT);
    ASSERT_TRUE(gui::PumpUntil([&] { return gui::Shell("pdfinfo '" + pdf + "' 2>/dev/null").find("Pages:") !=
                                            std::string::npos; }, 60000))
        << (user.Answered() ? "nothing printed" : "the print dialog never had the keyboard");
  }
  const std::vector<PrintedPage> paper = ReadPdf(pdf);

  // Every word of the text on paper, once and in order.
  std::vector<std::string> printed;
  for (const PrintedPage& p : paper) printed.insert(printed.end(), p.words.begin(), p.words.end());
  const std::vector<std::string> words = Words(text);
  const auto [left, right] = std::mismatch(words.begin(), words.end(), printed.begin(), printed.end());
  EXPECT_TRUE(left == words.end() && right == printed.end())
      << printed.size() << " of " << words.size() << " words printed on " << paper.size() << " pages; word "
      << left - words.begin() << " of the text is " << (left == words.end() ? "past its end" : *left)
      << ", on paper " << (right == printed.end() ? "past the last word" : *right);

  ASSERT_EQ(static_cast<int>(paper.size()), previewPages);
  std::vector<int> paperLines;
  for (const PrintedPage& p : paper) paperLines.push_back(static_cast<int>(p.lineTops.size()));
  for (const auto& [zoom, lines] : previewLines)
    EXPECT_EQ(paperLines, lines) << "lines on each page, preview at zoom " << zoom;
  // Type of the same size: the pitch of the lines as a share of the paper's width (the sheet in
  // the preview has a shadow of a few pixels).
  ASSERT_GT(previewPitch, 0);
  const double paperPitch = Pitch(paper[0].lineTops) / paper[0].width;
  EXPECT_NEAR(paperPitch / previewPitch, 1.0, 0.03) << "pitch on paper " << Pitch(paper[0].lineTops) << " pt";
  // And as large as the view's type: the words stand about as high as the font's size.
  const double points = gui::View()->StyleGetSize(wxSTC_STYLE_DEFAULT);
  EXPECT_GT(paper[0].wordHeight, 0.9 * points);
  EXPECT_LT(paper[0].wordHeight, 1.6 * points);
}

INSTANTIATE_TEST_SUITE_P(Texts, EditPrintout,
                         testing::Values(PrintCase{"FiguresAroundThePrintableWidth", FiguresAroundThePrintableWidth},
                                         PrintCase{"OneLineOfManyPages", OneLineOfManyPages},
                                         PrintCase{"LinesOfAFewPages", LinesOfAFewPages}),
                         [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
