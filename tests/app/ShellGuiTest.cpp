// The application shell through the real application under Xvfb.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/uiaction.h>

#include <random>

#include "app/AboutDlg.h"
#include "app/MainFrm.h"
#include "app/Splash.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/UsbIdentity.h"
#include "tests/app/GuiTest.h"

namespace {

// Tests that drive the application shell through its running frame, view and document: each posts
// a command or an event, pumps the event loop, and checks the title, the text, the document's
// modified flag, the menus or the dialogs shown. The tests share one program, so what one leaves
// (text, recent files, the file-prompt hook) is what the next finds; the tests that depend on the
// text call Reset first. FilePrompt and direct assignments to CVistrelDoc::s_promptFileName stand
// in for the file dialogs of open and save as. Screen and preview checks read pixels, so they
// depend on the real display.
std::string Cwd() { return wxFileName::GetCwd().utf8_string(); }

// Answers the file dialogs of open and save as with a fixed path.
struct FilePrompt {
  // The lambda copies path and ignores both arguments, so every open or save as within this
  // object's lifetime gets the same answer.
  explicit FilePrompt(std::string path) {
    CVistrelDoc::s_promptFileName = [path](bool, const wxString&) { return wxString::FromUTF8(path); };
  }
  // Puts back the empty answer that the other tests also restore by hand, so a later command does
  // not reuse this path.
  ~FilePrompt() { CVistrelDoc::s_promptFileName = [](bool, const wxString&) { return wxString(); }; }
};

CVistrelDoc* Doc() { return gui::Frame()->GetActiveDocument(); }

// Puts the view back to a new, unmodified document.
void Reset() {
  // Clearing the flag first keeps New from asking about saving, as the modified-document test
  // shows it does otherwise.
  Doc()->SetModifiedFlag(false);
  gui::PostCommand(ID_FILE_NEW);
  gui::Pump(50);
}

// A fixed seed gives the same bytes on every run; the range 1..255 leaves NUL out, so for n = 4000
// the string holds 4000 bytes, none of them zero.
std::string RandomBytesWithoutNul(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(1, 255);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(byte(rng));
  return s;
}

TEST(Shell, TitleAfterStartUpHasOneTrailingBlank) {
  // Runs first: nothing has changed the title since the start-up.
  EXPECT_EQ(gui::Frame()->GetTitle().utf8_string(), "Tavora全站仪传输软件 ");
  EXPECT_TRUE(gui::Frame()->IsShown());
  EXPECT_EQ(CSplashWnd::Current(), nullptr) << "the splash goes at its first timer tick";
}

TEST(Shell, SeriesBoxStartsOnVxr260AndEachChangeShowsItsMessageThenSetsTheIdentity) {
  wxChoice* box = gui::Frame()->GetModelCombo();
  ASSERT_EQ(box->GetCount(), 2u);
  EXPECT_EQ(box->GetString(0).utf8_string(), "VXR240系列");
  EXPECT_EQ(box->GetStringSelection().utf8_string(), "VXR260系列");
  EXPECT_EQ(g_wUsbVendorId.load(), 0x3D18);

  // SetSelection alone sends no event, so the choice event is built with the index and processed
  // here to reach the frame's handler as a user's choice would.
  auto choose = [box](int index) {
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, box->GetId());
    event.SetEventObject(box);
    event.SetInt(index);
    box->GetEventHandler()->ProcessEvent(event);
  };
  wxTEST_DIALOG(choose(0), gui::ExpectMsgBox("您选择的是VXR240系列仪器！"));
  EXPECT_EQ(g_wUsbVendorId.load(), 0xFFFF);
  EXPECT_EQ(g_wUsbProductId.load(), 0x0007);
  EXPECT_EQ(g_nUsbInEp.load(), 0x82);
  EXPECT_EQ(g_nUsbOutEp.load(), 0x02);
  wxTEST_DIALOG(choose(1), gui::ExpectMsgBox("您选择的是VXR260系列仪器！"));
  EXPECT_EQ(g_wUsbVendorId.load(), 0x3D18);
  EXPECT_EQ(g_wUsbProductId.load(), 0x3D02);
  EXPECT_EQ(g_nUsbInEp.load(), 0x83);
  EXPECT_EQ(g_nUsbOutEp.load(), 0x04);
}

TEST(Shell, PostedCommandReachesItsHandler) {
  wxTEST_DIALOG({
    gui::PostCommand(ID_APP_ABOUT);
    gui::Pump(50);
  }, wxExpectDismissableModal<CAboutDlg>(wxID_OK));
}

TEST(Shell, ForwarderPostsThroughTheHookSoTheWorkingTextIsFreshFirst) {
  Reset();
  gui::View()->SetText("P1,C1,1,2,3\r\n");  // a program change: no notification
  {
    // The working text is written under its mutex; "stale" shows whether the posted command
    // refreshed it from the view before the open handler read it.
    std::lock_guard<std::mutex> lock(theApp.m_dataMutex);
    theApp.m_strData = "stale";
  }
  std::string seenByOpen = "not called";
  CVistrelDoc::s_promptFileName = [&](bool, const wxString&) {
    seenByOpen = gui::Data();
    return wxString();
  };
  gui::PostCommand(IDC_BTN_OPEN);
  gui::Pump(100);
  CVistrelDoc::s_promptFileName = [](bool, const wxString&) { return wxString(); };
  EXPECT_EQ(seenByOpen, "P1,C1,1,2,3\r\n");
}

TEST(Shell, CommandsWithoutHandlerAreDisabledAndOthersEnabled) {
  // An update event that reports GetSetEnabled with false means some handler disabled the command;
  // the second check accepts either an untouched event or an enabled one.
  wxUpdateUIEvent none(ID_BUTTON32809);
  gui::Frame()->ProcessWindowEvent(none);
  EXPECT_TRUE(none.GetSetEnabled());
  EXPECT_FALSE(none.GetEnabled());
  wxUpdateUIEvent about(ID_HELP_DOC);
  gui::Frame()->ProcessWindowEvent(about);
  EXPECT_TRUE(!about.GetSetEnabled() || about.GetEnabled());
}

TEST(Shell, UserTypingRefreshesTheWorkingTextAndMarksTheDocumentModified) {
  Reset();
  CVistrelView* view = gui::View();
  view->SetText("AB");
  EXPECT_FALSE(Doc()->IsModified()) << "text the program puts in does not count";
  view->SetFocus();
  view->GotoPos(2);
  wxUIActionSimulator sim;
  sim.Char('x');
  // The simulated key goes through the display server, so the test pumps until the working text
  // catches up rather than checking at once.
  ASSERT_TRUE(gui::PumpUntil([] { return gui::Data() == "ABx"; }, 3000)) << "data: " << gui::Data();
  EXPECT_TRUE(Doc()->IsModified());
  // New then asks about saving; No discards.
  wxTEST_DIALOG({
    gui::PostCommand(ID_FILE_NEW);
    gui::Pump(50);
  }, gui::ExpectMsgBox("将改动保存到 无标题？", wxID_NO));
  EXPECT_EQ(view->GetText(), "");
}

TEST(Shell, NewOnUnchangedDocumentAsksNothing) {
  Reset();
  gui::View()->SetText("downloaded\r\n");
  GUI_EXPECT_NO_DIALOG({
    gui::PostCommand(ID_FILE_NEW);
    gui::Pump(50);
  });
  EXPECT_EQ(gui::Frame()->GetTitle().utf8_string(), "无标题 - Vistrel");
  EXPECT_EQ(gui::View()->GetText(), "");
}

TEST(Shell, FilesOpenAndSaveBackByteForByte) {
  Reset();
  // Every byte value but NUL, GBK text, lone CR and LF, control bytes.
  std::string bytes = RandomBytesWithoutNul(4000, 7) + "\xB5\xE3\xC3\xFB\r\n\r\x02\x03\x04\n";
  std::string in = gui::WriteFile(Cwd() + "/roundtrip-in.txt", bytes);
  std::string out = Cwd() + "/roundtrip-out.txt";
  {
    FilePrompt prompt(in);
    gui::PostCommand(ID_FILE_OPEN);
    gui::Pump(100);
  }
  // The text must match byte for byte, so no conversion may happen between the file and the view.
  EXPECT_EQ(gui::View()->GetText(), bytes);
  EXPECT_EQ(gui::Frame()->GetTitle().utf8_string(), "roundtrip-in.txt - Vistrel");
  {
    FilePrompt prompt(out);
    gui::PostCommand(ID_FILE_SAVE_AS);
    gui::Pump(100);
  }
  EXPECT_EQ(gui::ReadFile(out), bytes);
  EXPECT_EQ(theApp.m_recentFiles.front().utf8_string(), out);
}

TEST(Shell, FileOverTheLimitIsRefusedAndTheLimitItselfOpens) {
  Reset();
  gui::View()->SetText("keep me");
  // 1048576 bytes is refused with a message and the old text stays; one byte less, 1048575, opens
  // in full.
  std::string big = gui::WriteFile(Cwd() + "/big.txt", std::string(1048576, 'a'));
  {
    FilePrompt prompt(big);
    wxTEST_DIALOG({
      gui::PostCommand(ID_FILE_OPEN);
      gui::Pump(100);
    }, gui::ExpectMsgBox("该文件太大，无法打开。"));
  }
  EXPECT_EQ(gui::View()->GetText(), "keep me");
  std::string limit = gui::WriteFile(Cwd() + "/limit.txt", std::string(1048575, 'b'));
  // This prompt lives to the end of the test, where its destructor restores the empty answer.
  FilePrompt prompt(limit);
  gui::PostCommand(ID_FILE_OPEN);
  gui::Pump(100);
  EXPECT_EQ(gui::View()->GetText().size(), 1048575u);
}

TEST(Shell, OpeningTheDocumentsOwnFileReadsNothing) {
  Reset();
  std::string path = gui::WriteFile(Cwd() + "/same.txt", "first\r\n");
  FilePrompt prompt(path);
  gui::PostCommand(ID_FILE_OPEN);
  gui::Pump(50);
  ASSERT_EQ(gui::View()->GetText(), "first\r\n");
  gui::WriteFile(path, "second\r\n");
  gui::PostCommand(ID_FILE_OPEN);
  gui::Pump(50);
  EXPECT_EQ(gui::View()->GetText(), "first\r\n");
}

TEST(Shell, RecentFileThatFailsToOpenLeavesTheList) {
  Reset();
  std::string path = gui::WriteFile(Cwd() + "/gone.txt", "x");
  // The file is added to the list and the menu, then removed, so opening the first recent entry
  // fails.
  theApp.AddToRecentFileList(wxString::FromUTF8(path));
  gui::Frame()->RefreshRecentFileMenu();
  wxRemoveFile(wxString::FromUTF8(path));
  wxTEST_DIALOG({
    gui::PostCommand(ID_FILE_MRU_FILE1);
    gui::Pump(50);
  }, gui::ExpectMsgBox("打开文档失败。"));
  for (const wxString& f : theApp.m_recentFiles) EXPECT_NE(f.utf8_string(), path);
}

TEST(Shell, RecentFilesReadTheirNumberThenThePathWithTheNumberAsMnemonic) {
  const std::vector<wxString> kept = theApp.m_recentFiles;
  const std::vector<std::string> paths = {"/data/a.txt", "/data/R&D/b.txt", "/data/c&&d.txt", "/e.txt"};
  theApp.m_recentFiles.clear();
  for (const std::string& p : paths) theApp.m_recentFiles.push_back(wxString::FromUTF8(p));
  gui::Frame()->RefreshRecentFileMenu();
  wxMenuBar* bar = gui::Frame()->GetMenuBar();
  for (size_t i = 0; i < paths.size(); ++i) {
    wxMenuItem* item = bar->FindItem(ID_FILE_MRU_FILE1 + static_cast<int>(i));
    ASSERT_NE(item, nullptr) << i;
    // Menu labels take "&" as a mnemonic mark, so the path's "&" is doubled and "&n " leads:
    // "/data/R&D/b.txt" becomes "&2 /data/R&&D/b.txt", shown as "2 /data/R&D/b.txt".
    wxString escaped = wxString::FromUTF8(paths[i]);
    escaped.Replace("&", "&&");
    EXPECT_EQ(item->GetItemLabel(), wxString::Format("&%zu ", i + 1) + escaped);
    // What the menu shows: "1 /path", the "&" of the path as it is.
    EXPECT_EQ(item->GetItemLabelText().utf8_string(), std::to_string(i + 1) + " " + paths[i]);
  }
  // Restores the list the earlier tests left, for the tests that follow.
  theApp.m_recentFiles = kept;
  gui::Frame()->RefreshRecentFileMenu();
}

TEST(Shell, AboutBoxHasItsTitleOneLineOfTextAndTheOkButton) {
  // The box is really shown, modally; a timer inside its loop looks at it and presses Enter.
  bool seen = false;
  // The box runs its own modal loop, so the checks run from a timer ticking inside it every 100
  // ms; it stops on the first tick that finds the box shown, so Enter is pressed once.
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    CAboutDlg* about = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CAboutDlg*>(w)) about = d;
    if (!about || !about->IsShown()) return;
    look.Stop();
    seen = true;
    EXPECT_TRUE(about->IsModal());
    EXPECT_EQ(about->GetTitle().utf8_string(), "关于 Tavora全站仪传输软件");
    std::vector<wxString> texts;
    std::vector<wxButton*> buttons;
    for (wxWindow* child : about->GetChildren()) {
      if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
      if (auto* button = dynamic_cast<wxButton*>(child)) buttons.push_back(button);
    }
    EXPECT_EQ(texts.size(), 1u) << "one line of text";
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetLabel().utf8_string(), "确定");
    EXPECT_EQ(buttons[0]->GetId(), wxID_OK);
    about->Raise();
    about->SetFocus();
    wxUIActionSimulator().Char(WXK_RETURN);
  });
  look.Start(100);
  gui::PostCommand(ID_APP_ABOUT);
  ASSERT_TRUE(gui::PumpUntil([&] { return seen; }, 5000));
  // After Enter the box must leave the top-level windows, not just hide.
  bool closed = gui::PumpUntil([] {
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<CAboutDlg*>(w)) return false;
    return true;
  }, 5000);
  EXPECT_TRUE(closed) << "Enter closes the box";
  look.Stop();
}

TEST(Shell, HelpWithoutItsFileShowsNothing) {
  GUI_EXPECT_NO_DIALOG({
    gui::PostCommand(ID_HELP_DOC);
    gui::Pump(50);
  });
}

// The view as it stands on the screen.
wxImage ViewOnScreen(CVistrelView* view) {
  // Copies the screen area under the view, so the pixels are what the display shows, not what the
  // view would paint.
  const wxRect r = view->GetScreenRect();
  wxBitmap bitmap(r.width, r.height);
  wxMemoryDC shot(bitmap);
  wxScreenDC screen;
  shot.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  shot.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

// Every character is drawn whole, also on a line that holds Chinese characters (a point name next
// to the underscores of a VXR100 frame's tags): two lines that differ only by an underscore look
// different on the screen.
TEST(Shell, UnderscoresOnLinesWithChineseCharactersAreDrawn) {
  Reset();
  CVistrelView* view = gui::View();
  view->SetFocus();
  const char* samples[] = {
      "\xB2\xE2_1,C_1",                                    // 测_1,C_1
      "\xB2\xE2_1,C_1,100.000,200.000",
      "\x02" "110\xB2\xE2\xB5\xE3" "1  _+00000123m0000 _ x+00123456",  // 测点1 and its tags
  };
  for (const char* sample : samples) {
    std::string plain = sample;
    // The plain copy differs from the sample only where underscores were, so any pixel difference
    // between the two lines comes from underscores.
    for (char& c : plain)
      if (c == '_') c = ' ';
    view->SetText(std::string(sample) + "\r\n" + plain + "\r\n");
    view->GotoPos(view->GetLength());  // the caret on the third line, out of the comparison
    gui::Pump(300);
    const wxImage image = ViewOnScreen(view);
    // The height of the first line is taken as the distance between the two lines: row y of the
    // sample is compared with row y + line of the plain copy, red and green only.
    const int line = view->TextHeight(0);
    ASSERT_GE(image.GetHeight(), 2 * line);
    int differing = 0;
    for (int y = 0; y < line; ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) != image.GetRed(x, y + line) || image.GetGreen(x, y) != image.GetGreen(x, y + line))
          ++differing;
    EXPECT_GT(differing, 0) << "the underscores of this line are not on the screen: " << sample;
  }
}

TEST(Shell, KeyPressWhileTheSplashIsUpOnlyTakesItDown) {
  Reset();
  CVistrelView* view = gui::View();
  view->SetText("AB");
  view->SetFocus();
  view->GotoPos(2);
  // The splash's timer is stopped so it cannot take itself down; only the key press can then
  // remove it.
  CSplashWnd::ShowSplashScreen(gui::Frame());
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  CSplashWnd::Current()->StopTimer();
  view->SetFocus();
  gui::Pump(50);
  wxUIActionSimulator sim;
  sim.Char('q');
  EXPECT_TRUE(gui::PumpUntil([] { return CSplashWnd::Current() == nullptr; }, 3000));
  gui::Pump(100);
  // The key is not typed into the view: the text and the unmodified flag stay as they were.
  EXPECT_EQ(view->GetText(), "AB");
  EXPECT_FALSE(Doc()->IsModified());
}

}  // namespace

namespace {

TEST(Shell, PrintPreviewLaysOutThePages) {
  Reset();
  std::string text;
  // 300 lines of comma-separated fields with GBK bytes, enough for more than one printed page.
  for (int i = 0; i < 300; ++i) text += "P" + std::to_string(i) + ",\xB1\xE0\xC2\xEB,3456789.123,500000.125,12.500\r\n";
  gui::View()->SetText(text);
  gui::PostCommand(ID_FILE_PRINT_PREVIEW);
  wxPreviewFrame* preview = nullptr;
  // The preview is a top-level frame of its own, found by scanning the top-level windows until it
  // appears.
  ASSERT_TRUE(gui::PumpUntil([&] {
    for (wxWindow* w : wxTopLevelWindows)
      if ((preview = dynamic_cast<wxPreviewFrame*>(w))) return true;
    return false;
  }, 5000));
  gui::Pump(200);
  wxPrintPreviewBase* pages = nullptr;
  // The preview object is reached through the control bar, a child of the preview frame.
  for (wxWindow* child : preview->GetChildren())
    if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) pages = bar->GetPrintPreview();
  ASSERT_NE(pages, nullptr);
  EXPECT_GT(pages->GetMaxPage(), 1) << "300 lines fill more than one page";
  preview->Close(true);
  gui::Pump(100);
}

}  // namespace
