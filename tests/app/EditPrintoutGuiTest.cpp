// Printing as a user prints: the print command, the platform's print dialog answered with a real
// key, the pages into a PDF file through its "Print to File" printer. The paper must hold every
// word of the text once, in order, and show what the print preview shows: as many pages, the same
// lines on each, type of the same size. The file is read back with poppler-utils. The binary runs
// on a display of its own under a window manager (see CMakeLists.txt), which gives the dialog the
// keyboard as it would on a desktop. Lines longer than a few kilobytes are printed from a copy
// of the text in which they are cut into lines of a few printed lines (app/PrintCopy.h): the
// paper must show them wrapped as they wrap uncut, their pages beginning at a cut or between
// cuts, and the document must not notice the copy.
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
#include "app/MainFrm.h"
#include "app/PrintCopy.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "platform/Gbk.h"
#include "tests/app/GuiTest.h"
#include "tests/app/PreviewPicture.h"

namespace {

// A page as it came out: its width in points and the top of each printed line, in points from
// the top of the paper, with the height of its words; and the words, in the order read, with how
// many of them each printed line holds.
struct PrintedPage {
  double width = 0;
  std::vector<double> lineTops;
  std::vector<int> lineWords;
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
  std::map<long, int> tops;  // the lines of the current page, by top in hundredths of a point
  auto endPage = [&] {
    if (pages.empty()) return;
    for (const auto& [top, words] : tops) {
      pages.back().lineTops.push_back(top / 100.0);
      pages.back().lineWords.push_back(words);
    }
    tops.clear();
  };
  for (std::string line; std::getline(in, line);) {
    if (line.find("<page ") != std::string::npos) {
      endPage();
      pages.emplace_back();
      pages.back().width = Attribute(line, "width");
    } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
      const double top = Attribute(line, "yMin");
      ++tops[std::lround(top * 100)];
      pages.back().wordHeight = std::max(pages.back().wordHeight, Attribute(line, "yMax") - top);
      const size_t from = line.find('>') + 1;
      pages.back().words.push_back(line.substr(from, line.find("</word>") - from));
    }
  }
  endPage();
  return pages;
}

// The words of each line of a text as the paper shows them, in UTF-8. Blanks part them, and so do
// control bytes and bytes that are no GBK character: they print as boxes, in which the paper holds
// no text.
std::vector<std::vector<std::string>> WordsByLine(const std::string& text) {
  std::vector<std::vector<std::string>> lines(1);
  std::string word;
  auto endWord = [&] {
    if (!word.empty()) lines.back().push_back(word);
    word.clear();
  };
  const std::wstring chars = gbk::Decode(text);
  for (size_t i = 0; i < chars.size(); ++i) {
    const wchar_t c = chars[i];
    if (c == ' ' || c == '\t' || (c < 0x20 && c != '\r' && c != '\n') || (c >= 0xEF00 && c <= 0xEFFF)) {
      endWord();
    } else if (c == '\r' || c == '\n') {
      endWord();
      if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      word += wxString(c).utf8_string();
    }
  }
  endWord();
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (const auto& line : WordsByLine(text)) words.insert(words.end(), line.begin(), line.end());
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
  // Its words are all as wide: each printed line of a line of the text but its last holds as many
  // words as the first, also where the print copy cut the line (a cut that fell elsewhere than the
  // line wraps would show as a short printed line).
  bool evenLines = false;
  // A page begins where the print copy cut a long line.
  bool pageAtCut = false;
  // It prints boxes, which stand as high as the line: at a small zoom, the preview shows lines
  // that touch. The preview is read at a large zoom only.
  bool boxes = false;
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

// Lines of several pages each, among short lines: pages that begin in short lines end inside a
// long one, and the other way round.
std::string LongLinesAmongShortLines() {
  std::string text;
  auto shortLines = [&](char name, int count) {
    for (int i = 0; i < count; ++i) text += name + std::to_string(i) + " 3456789.123 500000.125\r\n";
  };
  auto longLine = [&](char name) {
    for (int i = 0; i < 2500; ++i) {
      char word[16];
      std::snprintf(word, sizeof word, "%s%c%05d", i ? " " : "", name, i);
      text += word;
    }
    text += "\r\n";
  };
  shortLines('S', 40);
  longLine('A');
  shortLines('T', 25);
  longLine('B');
  shortLines('U', 10);
  return text;
}

// One line of a few pages of words with Chinese characters, control bytes and bytes that are no
// GBK character: characters of several bytes each, and pieces that print as boxes.
std::string OneLineOfChineseAndControlBytes() {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    if (i) text += ' ';
    char word[16];
    switch (i % 5) {
      case 0: std::snprintf(word, sizeof word, "W%05d", i); break;
      case 1: std::snprintf(word, sizeof word, "\xD6\xD0\xCE\xC4%04d", i); break;  // 中文
      case 2: std::snprintf(word, sizeof word, "\x02"); break;
      case 3: std::snprintf(word, sizeof word, "\xB1\xE0\xC2\xEB"); break;  // 编码
      default: std::snprintf(word, sizeof word, "\xFF"); break;
    }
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
  CVistrelDoc* doc = gui::Frame()->GetActiveDocument();
  doc->SetModifiedFlag(false);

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
  std::vector<int> zooms{preview->GetZoom(), 150};
  if (GetParam().boxes) zooms = {150};
  for (int zoom : zooms) {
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
  const std::vector<std::vector<std::string>> textLines = WordsByLine(text);
  const std::vector<std::string> words = Words(text);
  const auto [left, right] = std::mismatch(words.begin(), words.end(), printed.begin(), printed.end());
  const bool allOnce = left == words.end() && right == printed.end();
  EXPECT_TRUE(allOnce) << printed.size() << " of " << words.size() << " words printed on " << paper.size()
                       << " pages; word " << left - words.begin() << " of the text is "
                       << (left == words.end() ? "past its end" : *left) << ", on paper "
                       << (right == printed.end() ? "past the last word" : *right);

  // Each printed line as the line of the text it shows part of, and its place among that line's
  // printed lines.
  struct PrintedLine {
    size_t textLine;
    int place;
    int words;
    bool beginsPage;
  };
  std::vector<PrintedLine> lines;
  if (allOnce) {
    size_t textLine = 0, wordsShown = 0;
    int place = 0;
    for (const PrintedPage& p : paper) {
      for (size_t i = 0; i < p.lineWords.size(); ++i) {
        while (wordsShown == textLines[textLine].size()) {  // lines without words print no word
          ++textLine;
          wordsShown = 0;
          place = 0;
        }
        lines.push_back({textLine, place++, p.lineWords[i], i == 0});
        wordsShown += p.lineWords[i];
      }
    }
  }
  if (GetParam().evenLines) {
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i + 1].textLine != lines[i].textLine) continue;  // the last of its text line
      EXPECT_EQ(lines[i].words, lines[i - lines[i].place].words)
          << "printed line " << lines[i].place << " of line " << lines[i].textLine << " of the text";
    }
  }
  if (GetParam().pageAtCut) {
    // A page whose first line is a whole number of cuts into a line of the text begins at a cut
    // when enough of the line follows for the copy to have cut there: three cuts' printed lines
    // hold more than a line that is cut.
    constexpr int kCut = CPrintCopy::kCutLines;
    bool found = false;
    for (size_t i = 0; i + 3 * kCut < lines.size(); ++i)
      found = found || (lines[i].beginsPage && lines[i].place > 0 && lines[i].place % kCut == 0 &&
                        lines[i + 3 * kCut].textLine == lines[i].textLine);
    EXPECT_TRUE(found) << "no page begins at a cut";
  }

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

  // The text printed is a copy: the document, its text and the user's undo are as they were.
  gui::Pump(100);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(gui::View()->CanUndo());
  EXPECT_TRUE(gui::View()->GetText() == text) << "the view's text changed";
}

INSTANTIATE_TEST_SUITE_P(Texts, EditPrintout,
                         testing::Values(PrintCase{.name = "FiguresAroundThePrintableWidth",
                                                   .text = FiguresAroundThePrintableWidth},
                                         PrintCase{.name = "OneLineOfManyPages",
                                                   .text = OneLineOfManyPages,
                                                   .evenLines = true,
                                                   .pageAtCut = true},
                                         PrintCase{.name = "LinesOfAFewPages", .text = LinesOfAFewPages},
                                         PrintCase{.name = "LongLinesAmongShortLines",
                                                   .text = LongLinesAmongShortLines,
                                                   .evenLines = true},
                                         PrintCase{.name = "OneLineOfChineseAndControlBytes",
                                                   .text = OneLineOfChineseAndControlBytes,
                                                   .pageAtCut = true,
                                                   .boxes = true}),
                         [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
