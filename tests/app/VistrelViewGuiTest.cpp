// The text view under a window manager, as on a user's desktop: when a run ends, the keyboard is
// the view's again, so a key typed right after the run's last message box lands in the text; what
// the user brings in is text GBK can hold. The binary runs on a display of its own under openbox
// (see CMakeLists.txt); the message boxes are really shown and closed, and keys are real key
// presses (xdotool). The serial download runs against the simulated instrument on a
// pseudo-terminal.
//
// The view edits as a plain edit view: the keys of one and no others, copy and paste that keep
// every byte, no text dragged inside the view, a right-click that leaves the caret, and the typing
// limit on every way in. Other programs' text comes from xclip, a program of its own; the mouse is
// xdotool's. Two things openbox takes for itself (Alt+Shift+arrows and Alt+drag) reach the view as
// synthesized events instead.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "app/MainFrm.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/TransferRuns.h"
#include "platform/Gbk.h"
#include "platform/Tick.h"
#include "tests/app/GuiTest.h"
#include "tests/sim/ComPortSettings.h"
#include "tests/sim/SimInstrument.h"

namespace {

// Waits (on a thread of its own, as a user does) until pred holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& pred, uint32_t timeoutMs = 20000) {
  const uint32_t start = platform::GetTickCount();
  while (!pred()) {
    if (platform::GetTickCount() - start > timeoutMs) return false;
    platform::Sleep(50);
  }
  return true;
}

TEST(ViewKeyboard, AKeyTypedRightAfterADownloadsLastMessageLandsInTheView) {
  sim::SimInstrument instrument;
  ASSERT_TRUE(sim::UseSimulatedComPort(instrument.PortPath(), 1, 1000));
  // A VXR200/250 download that stops in the middle of a line, without its end byte: it ends by
  // time-out.
  const std::string received = "08KI,1001,3456789.123,500000.125,12.500\r\n02TP,1002,3456790.5,500001.7";
  instrument.Play([&](sim::SimInstrument& s) {
    if (s.Receive(1, 20000) == "\x05") s.Send(received);
  });

  ASSERT_TRUE(gui::PumpUntil([] { return gui::ActiveWindowTitle().find("Tavora") != std::string::npos; }, 20000))
      << "the main window never had the keyboard; active: " << gui::ActiveWindowTitle();
  const std::string main = gui::ActiveWindowId();

  // The user: Enter on the prompt, Enter on "通讯超时!", then a key at once.
  std::atomic<bool> typed{false};
  std::thread user([&] {
    for (int box = 0; box < 2; ++box) {
      if (!WaitFor([&] { return !gui::ActiveWindowId().empty() && gui::ActiveWindowId() != main; })) return;
      gui::PressKeys("Return");
      if (!WaitFor([&] { return gui::ActiveWindowId() == main; })) return;
    }
    if (!WaitFor([] { return !vlink::TheTransferRuns().Active(); })) return;
    gui::PressKeys("Z");
    typed = true;
  });
  gui::PostCommand(ID_COM_DOWNLOAD_VXR200);
  const bool keyTyped = gui::PumpUntil([&] { return typed.load(); }, 40000);
  user.join();
  instrument.Join();
  ASSERT_TRUE(keyTyped) << "the run's message boxes did not come and go";

  EXPECT_TRUE(gui::PumpUntil([&] { return gui::View()->GetText() == received + "Z"; }, 3000))
      << "the key did not reach the view: " << gui::View()->GetText();
}

// The text the view holds, as the control itself has it (what the user sees and copies).
std::wstring Shown() { return gui::View()->wxStyledTextCtrl::GetText().ToStdWstring(); }

std::wstring Wide(const char* utf8) { return wxString::FromUTF8(utf8).ToStdWstring(); }

void PutOnClipboard(const wxString& text) {
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Close();
}

std::wstring FromClipboard() {
  wxTextDataObject data;
  if (!wxTheClipboard->Open()) return L"<no clipboard>";
  wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  return data.GetText().ToStdWstring();
}

// What the user brings into the view is work text: a character GBK cannot hold becomes "?" as it
// enters, in one undo step with its insertion, so that the view, the saved file and the bytes sent
// agree. Every way in (typing, an input method, pasting, dropping) ends in one of these insertions.
TEST(ViewText, CharactersGbkCannotHoldEnterAsQuestionMarks) {
  struct Text {
    const char* entered;
    const char* kept;
  };
  const Text texts[] = {
      {"面积25m²", "面积25m?"},
      {"±°²€é★ñ", "±°??é★?"},
      {"点\xF0\x9F\x98\x80,1", "点?,1"},  // a character beyond the 16-bit range
      {"P1,树,1.5", "P1,树,1.5"},
  };
  using Insert = std::function<void(CVistrelView&, const wxString&)>;
  const std::pair<const char*, Insert> ways[] = {
      {"typed (or from an input method) at the caret", [](CVistrelView& v, const wxString& t) { v.AddText(t); }},
      {"dropped at a place", [](CVistrelView& v, const wxString& t) { v.InsertText(v.GetLength(), t); }},
      {"over the selection", [](CVistrelView& v, const wxString& t) {
         v.SetSelection(0, 1);
         v.ReplaceSelection(t);
       }},
      {"pasted", [](CVistrelView& v, const wxString& t) {
         PutOnClipboard(t);
         v.DoPaste();
       }},
  };
  for (const auto& [way, insert] : ways) {
    for (const Text& t : texts) {
      SCOPED_TRACE(std::string(way) + ": " + t.entered);
      CVistrelView& view = *gui::View();
      view.SetText("A");
      view.GotoPos(1);
      insert(view, wxString::FromUTF8(t.entered));
      gui::Pump(20);
      const std::wstring kept = Wide(t.kept);
      const std::wstring shown = Shown();
      EXPECT_TRUE(shown == L"A" + kept || shown == kept) << wxString(shown).utf8_string();
      EXPECT_EQ(view.GetText(), gbk::FromUtf8(wxString(shown).utf8_string())) << "the bytes saved and sent";
      view.DoUndo();
      EXPECT_EQ(Shown(), L"A") << "one undo takes the insertion back whole";
    }
  }
}

// The view's own stand-ins for bytes that are no GBK character, and the characters GBK holds,
// enter unchanged: pasted back, such a byte stays the byte it was.
TEST(ViewText, StandInsOfRawBytesEnterUnchanged) {
  CVistrelView& view = *gui::View();
  view.SetText("");
  const wxString standIns = wxString(wchar_t(0xEF80)) + wchar_t(0xEFFF) + wchar_t(0xEF00) + "x";
  PutOnClipboard(standIns);
  view.DoPaste();
  gui::Pump(20);
  EXPECT_EQ(Shown(), standIns.ToStdWstring());
  EXPECT_EQ(view.GetText(), std::string("\x80\xFF\0x", 4));
}

// As a user types on the keyboard: the character shows as the "?" it is saved as, and copying the
// view gives "?" too.
TEST(ViewKeyboard, ATypedCharacterGbkCannotHoldShowsAsTheQuestionMarkItIsSavedAs) {
  ASSERT_TRUE(gui::PumpUntil([] { return gui::ActiveWindowTitle().find("Tavora") != std::string::npos; }, 20000))
      << "the main window never had the keyboard; active: " << gui::ActiveWindowTitle();
  CVistrelView& view = *gui::View();
  view.SetText("");
  view.SetFocus();
  gui::Pump(50);
  // xdotool lends a key to a character that the keyboard map lacks only while it types it: the
  // view must read the key meanwhile, so the typing goes on beside the event loop.
  std::thread typist([] { gui::Shell("LC_ALL=C.UTF-8 xdotool type --clearmodifiers --delay 200 'm²'"); });
  const bool typed = gui::PumpUntil([] { return Shown().size() >= 2; }, 5000);
  typist.join();
  ASSERT_TRUE(typed) << wxString(Shown()).utf8_string();
  EXPECT_EQ(Shown(), L"m?");
  EXPECT_EQ(view.GetText(), "m?");
  view.SelectAll();
  gui::PressKeys("ctrl+c");
  EXPECT_TRUE(gui::PumpUntil([] { return FromClipboard() == L"m?"; }, 5000)) << wxString(FromClipboard()).utf8_string();
}

// ---------------------------------------------------------------------------------------------
// Editing as a plain edit view.

constexpr size_t kLimit = CVistrelView::kTypingLimit;

bool MainWindowActive() {
  return gui::PumpUntil(
      [] {
        const std::string title = gui::ActiveWindowTitle();
        return title.find("Tavora") != std::string::npos || title.find("Vistrel") != std::string::npos;
      },
      20000);
}

// Shows text in the view with the caret and the selection where the marks say: "|" the caret,
// "[" and "]" a selection (the caret at "]"). The text is UTF-8 here and GBK in the view.
void Show(std::string_view marked) {
  std::string text;
  int anchor = -1;
  int caret = -1;
  for (char c : marked) {
    if (c == '|') {
      anchor = caret = static_cast<int>(text.size());
    } else if (c == '[') {
      anchor = static_cast<int>(text.size());
    } else if (c == ']') {
      caret = static_cast<int>(text.size());
    } else {
      text += c;
    }
  }
  CVistrelView& view = *gui::View();
  view.SetText(gbk::FromUtf8(text));
  // The control's positions count its UTF-8 bytes, as the marks were counted.
  view.SetSelection(anchor, caret);
  view.ChooseCaretX();  // up and down keep to the caret's column, as after a click
  view.SetFocus();
  gui::Pump(20);
}

// Presses keys as a user does, then types "#": keys are handled in order, so once "#" is in,
// every key before it has been. Gives the text the view then holds, in UTF-8.
std::string PressThenMark(const std::string& keys) {
  gui::PressKeys(keys + " numbersign");
  gui::PumpUntil([] { return gui::View()->GetText().find('#') != std::string::npos; }, 5000);
  gui::Pump(20);
  return gbk::ToUtf8(gui::View()->GetText());
}

// Waits until the view holds these bytes (GBK); gives whether it came to.
bool ViewComesTo(const std::string& bytes, int timeoutMs = 5000) {
  return gui::PumpUntil([&] { return gui::View()->GetText() == bytes; }, timeoutMs);
}

// Bytes as readable text for messages: line ends, control bytes and bytes above 0x7F escaped.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The screen point just right of where position pos starts, halfway down its line.
wxPoint ScreenPointAt(int pos) {
  CVistrelView& view = *gui::View();
  const wxPoint p = view.PointFromPosition(pos);
  const int height = view.TextHeight(view.LineFromPosition(pos));
  return view.ClientToScreen(wxPoint(p.x + 1, p.y + height / 2));
}

// Mouse actions as a user makes them (xdotool commands).
void Mouse(const std::string& actions) { gui::Shell("xdotool " + actions); }

std::string MoveTo(const wxPoint& p) {
  return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " ";
}

// Another program (xclip) puts text on the clipboard or the primary selection; it holds it until
// someone else takes it over.
void OtherProgramPuts(const std::string& utf8, const char* selection = "clipboard") {
  const std::string path = "other-program.txt";
  gui::WriteFile(path, utf8);
  gui::Shell(std::string("xclip -selection ") + selection + " -i " + path + " >/dev/null 2>&1");
}

// What another program reads from the clipboard. The view's program answers it, so the events go
// on meanwhile.
std::string OtherProgramReads() {
  std::string out;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    out = gui::Shell("xclip -selection clipboard -o");
    done = true;
  });
  gui::PumpUntil([&] { return done.load(); }, 10000);
  reader.join();
  return out;
}

// Text dropped on the view by another program at a position, as the drop target receives it.
void DropFromOtherProgram(int pos, const wxString& text) {
  CVistrelView& view = *gui::View();
  auto* target = dynamic_cast<wxTextDropTarget*>(view.GetDropTarget());
  ASSERT_NE(target, nullptr);
  const wxPoint p = view.ScreenToClient(ScreenPointAt(pos));
  target->OnEnter(p.x, p.y, wxDragCopy);
  target->OnDragOver(p.x, p.y, wxDragCopy);
  target->OnDropText(p.x, p.y, text);
  gui::Pump(20);
}

// Key, text before (with the caret and selection marked), text after the key and a "#" typed.
struct KeyCase {
  const char* keys;
  const char* before;
  const char* after;
};

// Keys of the control that would change a list with one press do nothing; the keys of a plain
// edit view do what they do there.
TEST(ViewKeys, OnlyThePlainEditKeysActOnTheText) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  const KeyCase cases[] = {
      // No overtype: Insert (also numpad 0 without NumLock) changes nothing, typing inserts.
      {"Insert X Y", "P1,C1,1,2,3\r\nP2,|测,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,XY#测,4,5,6\r\n"},
      {"KP_Insert X Y", "P1,C1,1,2,3\r\nP2,|测,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,XY#测,4,5,6\r\n"},
      // No case changes, no line commands, no deleting to a line's start or end.
      {"ctrl+u Right", "[P1],C1,1,2,3\r\n", "P1#,C1,1,2,3\r\n"},
      {"ctrl+shift+u Right", "[p1],c1,1,2,3\r\n", "p1#,c1,1,2,3\r\n"},
      {"ctrl+d", "P1,C1|,1,2,3\r\n", "P1,C1#,1,2,3\r\n"},
      {"ctrl+l", "P1,C1,1,2,3\r\nP2,|C2,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,#C2,4,5,6\r\n"},
      {"ctrl+shift+l", "P1,C1,1,2,3\r\nP2,|C2,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,#C2,4,5,6\r\n"},
      {"ctrl+shift+t", "P1,C1,1,2,3\r\nP2,|C2,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,#C2,4,5,6\r\n"},
      {"ctrl+t", "P1,C1,1,2,3\r\nP2,|C2,4,5,6\r\n", "P1,C1,1,2,3\r\nP2,#C2,4,5,6\r\n"},
      {"ctrl+shift+BackSpace", "P1,C1|,1,2,3", "P1,C1#,1,2,3"},
      {"ctrl+shift+Delete", "P1,C1|,1,2,3", "P1,C1#,1,2,3"},
      {"Escape", "P1|", "P1#"},
      // Tab (with Shift too) is a tab character in place of the selection, however many lines it
      // spans.
      {"Tab", "A|B", "A\t#B"},
      {"Tab", "[P1,C1\r\nP2,C2]\r\n", "\t#\r\n"},
      {"shift+Tab", "[    P1\r\n    P2]\r\n", "\t#\r\n"},
      // The caret, and with Shift the selection.
      {"Left", "AB|C", "A#BC"},
      {"Right", "A|BC", "AB#C"},
      {"shift+Left", "AB|C", "A#C"},
      {"shift+Right", "A|BC", "A#C"},
      {"ctrl+Left", "P1 C2 X|", "P1 C2 #X"},
      {"ctrl+Right", "|P1 C2", "P1 #C2"},
      {"ctrl+shift+Left", "P1 C2|", "P1 #"},
      {"ctrl+shift+Right", "|P1 C2", "#C2"},
      {"Up", "AB\r\nCD|", "AB#\r\nCD"},
      {"Down", "A|B\r\nCD", "AB\r\nC#D"},
      {"shift+Up", "AB\r\nC|D", "A#D"},
      {"shift+Down", "A|B\r\nCD", "A#D"},
      {"Prior", "AB\r\nCD|", "AB#\r\nCD"},
      // (with less than a page of text, a page down reaches its end)
      {"Next", "A|B\r\nCD", "AB\r\nCD#"},
      {"shift+Next", "A|B\r\nCD", "A#"},
      // Home goes to the start of the line, blanks or not.
      {"Home", "    P2|", "#    P2"},
      {"shift+Home", "    P2|", "#"},
      {"End", "A|B\r\nCD", "AB#\r\nCD"},
      {"shift+End", "A|B\r\nCD", "A#\r\nCD"},
      {"ctrl+Home", "AB\r\nC|D", "#AB\r\nCD"},
      {"ctrl+End", "A|B\r\nCD", "AB\r\nCD#"},
      {"ctrl+shift+Home", "AB\r\nC|D", "#D"},
      // Deleting: a character, or with Ctrl a word (the keypad's Delete as the main one).
      {"BackSpace", "AB|C", "A#C"},
      {"Delete", "A|BC", "A#C"},
      {"KP_Delete", "A|BC", "A#C"},
      {"ctrl+BackSpace", "P1 AB|", "P1 #"},
      {"ctrl+Delete", "|AB CD", "#CD"},
      {"ctrl+KP_Delete", "|AB CD", "#CD"},
      // A word delete over a selection deletes the selection and nothing else.
      {"ctrl+Delete", "P1,C1,1.000,[2.000],3.000\r\n", "P1,C1,1.000,#,3.000\r\n"},
      {"ctrl+BackSpace", "P1,C1,1.000,[2.000],3.000\r\n", "P1,C1,1.000,#,3.000\r\n"},
      {"ctrl+Delete", "[P1,C1,1,2,3\r\n]P2,C2,4,5,6\r\n", "#P2,C2,4,5,6\r\n"},
      {"ctrl+KP_Delete", "[A]B", "#B"},
      // It takes one line end at most: at a line's start the one before, at its end the one
      // after (CR LF, a lone CR or a lone LF), and within a line it stops at the line's edge.
      {"ctrl+BackSpace", "A1\r\n\r\n\r\n|B1 x\r\n", "A1\r\n\r\n#B1 x\r\n"},
      {"ctrl+Delete", "A1|\r\n\r\n\r\nB1", "A1#\r\n\r\nB1"},
      {"ctrl+BackSpace", "A1\r|B1", "A1#B1"},
      {"ctrl+Delete", "A1|\nB1", "A1#B1"},
      {"ctrl+BackSpace", "A1\r\n\r\n  |B1", "A1\r\n\r\n#B1"},
      {"ctrl+Delete", "A1|  \r\n\r\nB1", "A1#\r\n\r\nB1"},
      {"ctrl+BackSpace", "A1\r\nB1|", "A1\r\n#"},
      // The keypad's Insert and Delete (NumLock off) copy, cut and paste as the main ones do, and
      // no key types a control byte.
      {"ctrl+KP_Insert End shift+KP_Insert", "[A]B\r\n", "ABA#\r\n"},
      {"shift+KP_Delete End shift+KP_Insert", "[A]B\r\n", "BA#\r\n"},
      {"shift+KP_Delete", "[测]B", "#B"},
      // Enter types CR LF.
      {"Return", "AB|CD", "AB\r\n#CD"},
      {"KP_Enter", "AB|CD", "AB\r\n#CD"},
      {"ctrl+a", "AB\r\n|CD", "#"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " on \"" + Escaped(c.before) + "\"");
    Show(c.before);
    EXPECT_EQ(Escaped(PressThenMark(c.keys)), Escaped(c.after));
  }
  // Overtype stayed off.
  Show("AB|CD");
  EXPECT_EQ(PressThenMark("X"), "ABX#CD");
}

// Openbox takes Alt+Shift+arrows and Alt+drag for itself, so these reach the view as the toolkit
// would deliver them: neither makes a rectangular selection.
TEST(ViewKeys, AltShiftArrowsAndAltDragMakeNoRectangularSelection) {
  CVistrelView& view = *gui::View();
  for (int code : {WXK_RIGHT, WXK_DOWN}) {
    Show("A|BCD\r\nEFGH\r\n");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetShiftDown(true);
    key.SetAltDown(true);
    view.ProcessWindowEvent(key);
    gui::Pump(20);
    EXPECT_EQ(view.GetSelectionMode(), wxSTC_SEL_STREAM) << "key " << code;
    EXPECT_EQ(view.GetSelections(), 1) << "key " << code;
  }

  Show("A|BCD\r\nEFGH\r\n");
  auto mouse = [&](wxEventType type, int pos) {
    wxMouseEvent event(type);
    event.SetPosition(view.ScreenToClient(ScreenPointAt(pos)));
    event.SetAltDown(true);
    event.SetLeftDown(type != wxEVT_LEFT_UP);
    view.ProcessWindowEvent(event);
    gui::Pump(20);
  };
  mouse(wxEVT_LEFT_DOWN, 1);
  mouse(wxEVT_MOTION, 9);  // "G" on the second line
  mouse(wxEVT_LEFT_UP, 9);
  EXPECT_EQ(view.GetSelectionMode(), wxSTC_SEL_STREAM);
  EXPECT_EQ(view.GetSelections(), 1);
  EXPECT_EQ(view.GetSelectionStart(), 1);
  EXPECT_EQ(view.GetSelectionEnd(), 9);
}

// The type keeps its size: neither Ctrl with the keypad's plus nor Ctrl with the wheel zooms.
TEST(ViewKeys, TheTypeKeepsItsSize) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  Show("AB|");
  const wxPoint inside = ScreenPointAt(1);
  gui::PressKeys("ctrl+KP_Add ctrl+KP_Add");
  Mouse(MoveTo(inside) + "keydown ctrl click 4 click 4 keyup ctrl");
  EXPECT_EQ(PressThenMark("ctrl+KP_Subtract"), "AB#");
  EXPECT_EQ(gui::View()->GetZoom(), 0);
}

// The program's own keys pass the view: Ctrl+S saves the document, Ctrl+N starts a new one.
TEST(ViewKeys, TheProgramsKeysStillReachTheirCommands) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  const std::string path = gui::WriteFile("keys.txt", "P1,C1,1,2,3\r\n");
  CVistrelDoc::s_promptFileName = [&](bool, const wxString&) { return wxString::FromUTF8(path); };
  gui::Frame()->GetActiveDocument()->SetModifiedFlag(false);
  gui::PostCommand(ID_FILE_OPEN);
  gui::Pump(100);
  CVistrelDoc::s_promptFileName = [](bool, const wxString&) { return wxString(); };
  ASSERT_EQ(gui::View()->GetText(), "P1,C1,1,2,3\r\n");
  gui::View()->SetFocus();
  gui::View()->GotoPos(2);
  gui::PressKeys("X");
  ASSERT_TRUE(gui::PumpUntil([] { return gui::Data() == "P1X,C1,1,2,3\r\n"; }, 5000)) << Escaped(gui::Data());
  gui::PressKeys("ctrl+s");
  EXPECT_TRUE(gui::PumpUntil([&] { return gui::ReadFile(path) == "P1X,C1,1,2,3\r\n"; }, 5000))
      << Escaped(gui::ReadFile(path));
  ASSERT_FALSE(gui::Frame()->GetActiveDocument()->IsModified()) << "Ctrl+N would ask about saving";
  gui::PressKeys("ctrl+n");
  EXPECT_TRUE(ViewComesTo(""));
}

// Copy, cut and paste in the view give back exactly the bytes selected, by every way of copying
// and pasting; one paste is one undo step.
TEST(ViewClipboard, CopiesAndCutsPasteBackEveryByte) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  const std::pair<const char*, std::string> texts[] = {
      {"a CR LF list with Chinese names", gbk::FromUtf8("P1,树,1,2,3\r\nP2,房,4,5,6\r\n")},
      {"a lone CR in a code", "1,AB\rX\r\n2,CD\r\n"},
      {"bare LF lines", "P1,C,1,2,3\nP2,C,4,5,6\n"},
      {"NUL and bytes that are not GBK", std::string("A\0B\x80\xFF,\x81\r\nC", 11)},
  };
  // How the whole text, selected, is copied or cut, then pasted twice: a copy's first paste takes
  // the place of the selection it came from, a cut's the place of the text cut.
  struct Way {
    const char* name;
    std::function<void()> takeThenPasteTwice;
  };
  auto keys = [](const char* k) { return [k] { gui::PressKeys(k); }; };
  auto commands = [](std::vector<int> ids) {
    return [ids] {
      for (int id : ids) gui::PostCommand(id);
    };
  };
  const Way ways[] = {
      {"Ctrl+C, Ctrl+V", keys("ctrl+c ctrl+v ctrl+v")},
      {"Ctrl+Insert, Shift+Insert", keys("ctrl+Insert shift+Insert shift+Insert")},
      {"Ctrl+X, Ctrl+V then Shift+Insert", keys("ctrl+x ctrl+v shift+Insert")},
      {"Shift+Delete, Ctrl+V", keys("shift+Delete ctrl+v ctrl+v")},
      {"the Edit menu's cut and paste", commands({ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_PASTE})},
      {"the Edit menu's copy and paste", commands({ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_PASTE})},
  };
  CVistrelView& view = *gui::View();
  for (const Way& way : ways) {
    for (const auto& [name, bytes] : texts) {
      SCOPED_TRACE(std::string(way.name) + ": " + name);
      view.SetText(bytes);
      view.SetFocus();
      view.SelectAll();
      way.takeThenPasteTwice();
      EXPECT_TRUE(ViewComesTo(bytes + bytes)) << Escaped(view.GetText());
      gui::PressKeys("ctrl+z");
      EXPECT_TRUE(ViewComesTo(bytes)) << "one undo takes one paste back: " << Escaped(view.GetText());
    }
  }
}

// A cut removes the selection only once its copy is on the clipboard: while the clipboard cannot
// be had (another part of the program holds it open), Ctrl+X leaves the text as it is.
TEST(ViewClipboard, ACutWhoseCopyCannotGoOnTheClipboardRemovesNothing) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  Show("P1,[C1],1,2,3\r\n");
  gui::Pump(50);
  ASSERT_TRUE(wxTheClipboard->Open());
  const std::string after = PressThenMark("ctrl+x Right");
  wxTheClipboard->Close();
  EXPECT_EQ(Escaped(after), Escaped("P1,C1#,1,2,3\r\n"));
}

// The issue's first case: a line copied and pasted above the first line keeps its CR LF.
TEST(ViewClipboard, ALineCopiedAndPastedAboveTheFirstComesBackWithItsLineEnd) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  Show("P1,C1,1,2,3\r\n|P2,C2,4,5,6\r\n");
  gui::PressKeys("shift+Down ctrl+c ctrl+Home ctrl+v");
  EXPECT_TRUE(ViewComesTo("P2,C2,4,5,6\r\nP1,C1,1,2,3\r\nP2,C2,4,5,6\r\n")) << Escaped(gui::View()->GetText());
}

// Other programs read what the view copies with this desktop's line ends, as before.
TEST(ViewClipboard, OtherProgramsReadACopyWithLfLineEnds) {
  Show("[P1,树,1,2,3\r\nP2,房\r4,5,6\r\n]");
  gui::View()->DoCopy();
  EXPECT_EQ(Escaped(OtherProgramReads()), Escaped("P1,树,1,2,3\nP2,房\n4,5,6\n"));
}

// Text another program put there comes in with each line end (LF, CR LF, lone CR) as CR LF, by
// Ctrl+V, by the middle button (the primary selection) and dropped.
TEST(ViewClipboard, AnotherProgramsTextComesInWithCrLfLineEnds) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  const char* texts[] = {"P7,K,1,2,3\nP8,K,4,5,6\n", "P7,K,1,2,3\r\nP8,K,4,5,6\r\n", "P7,K,1,2,3\rP8,K,4,5,6\r"};
  const std::string kept = "P7,K,1,2,3\r\nP8,K,4,5,6\r\n";
  for (const char* text : texts) {
    SCOPED_TRACE(Escaped(text));
    Show("P1,C1,1,2,3\r\n|");
    OtherProgramPuts(text);
    gui::PressKeys("ctrl+v");
    EXPECT_TRUE(ViewComesTo("P1,C1,1,2,3\r\n" + kept)) << "Ctrl+V: " << Escaped(gui::View()->GetText());

    Show("|P1,C1,1,2,3\r\nP2,C2,4,5,6\r\n");
    OtherProgramPuts(text, "primary");
    Mouse(MoveTo(ScreenPointAt(13)) + "click 2");  // the start of the second line
    EXPECT_TRUE(ViewComesTo("P1,C1,1,2,3\r\n" + kept + "P2,C2,4,5,6\r\n"))
        << "middle button: " << Escaped(gui::View()->GetText());

    Show("|P1,C1,1,2,3\r\nP2,C2,4,5,6\r\n");
    DropFromOtherProgram(13, wxString::FromUTF8(text));
    EXPECT_TRUE(ViewComesTo("P1,C1,1,2,3\r\n" + kept + "P2,C2,4,5,6\r\n"))
        << "dropped: " << Escaped(gui::View()->GetText());
  }
}

// The middle button knows the view's own primary selection by its format, not by its text: the
// view's bytes come back as they are, selected still or not (a lone CR stays one), and another
// program's text comes in with CR LF line ends even when it equals the view's selection.
TEST(ViewClipboard, TheMiddleButtonKnowsTheViewsOwnSelectionByItsFormat) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  struct Case {
    const char* name;
    const char* shown;
    std::function<void()> then;
    const char* after;
  };
  const Case cases[] = {
      {"the view's selection", "[1,AB\rX\r\n]2,CD\r\n", [] {}, "1,AB\rX\r\n2,CD\r\n1,AB\rX\r\n"},
      {"the view's selection, cleared", "[1,AB\rX\r\n]2,CD\r\n", [] { gui::PressKeys("ctrl+End"); },
       "1,AB\rX\r\n2,CD\r\n1,AB\rX\r\n"},
      {"another program's text equal to the view's selection", "[X\nY]\r\nZ",
       [] { OtherProgramPuts("X\nY", "primary"); }, "X\nY\r\nZX\r\nY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.shown);
    gui::Pump(50);
    c.then();
    gui::Pump(50);
    Mouse(MoveTo(ScreenPointAt(gui::View()->GetLength()) + wxPoint(20, 0)) + "click 2");
    EXPECT_TRUE(ViewComesTo(c.after)) << Escaped(gui::View()->GetText());
  }
}

// A selection made with the mouse is the view's own too, once the button is up (the control
// offers it again as text then).
TEST(ViewClipboard, ASelectionDraggedWithTheMouseIsTheViewsOwn) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  Show("|A\rB\r\nC\r\n");
  Mouse(MoveTo(ScreenPointAt(0)) + "mousedown 1 " + MoveTo(ScreenPointAt(3)) + MoveTo(ScreenPointAt(5)) + "mouseup 1");
  ASSERT_TRUE(gui::PumpUntil([] { return gui::View()->GetSelectionEnd() == 5; }, 3000));
  gui::Pump(200);
  gui::PressKeys("ctrl+End");
  Mouse(MoveTo(ScreenPointAt(gui::View()->GetLength()) + wxPoint(20, 0)) + "click 2");
  EXPECT_TRUE(ViewComesTo("A\rB\r\nC\r\nA\rB\r\n")) << Escaped(gui::View()->GetText());
}

// A selection pressed on and dragged does not move: the press starts a new selection, as in a
// plain edit view.
TEST(ViewMouse, DraggingASelectionSelectsAndMovesNothing) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  const std::string text = "A,100.000,200.000\r\nB,1.000,2.000\r\nC,11.000,12.000\r\n";
  Show("|" + text);
  CVistrelView& view = *gui::View();
  Mouse(MoveTo(ScreenPointAt(3)) + "click --repeat 2 --delay 100 1");  // double-click "100"
  ASSERT_TRUE(gui::PumpUntil([&] { return view.GetSelectedText() == "100"; }, 3000))
      << "selected: " << view.GetSelectedText().utf8_string();
  gui::Pump(600);  // a press now is a press of its own, not a third click
  const int endOfLine3 = view.GetLineEndPosition(2);
  const wxPoint to = ScreenPointAt(endOfLine3) + wxPoint(30, 0);
  Mouse(MoveTo(ScreenPointAt(3)) + "mousedown 1 " + MoveTo(ScreenPointAt(20)) + MoveTo(to) + "mouseup 1");
  gui::Pump(200);
  EXPECT_EQ(Escaped(view.GetText()), Escaped(text));
  EXPECT_EQ(view.GetAnchor(), 3);
  EXPECT_EQ(view.GetCurrentPos(), endOfLine3);
}

struct MenuWatch : wxEvtHandler {
  std::atomic<bool> open{false};
  void OnOpen(wxMenuEvent& event) {
    open = true;
    event.Skip();
  }
};

// A right-click leaves the caret where it is: the context menu's 粘贴 pastes there, not under the
// mouse.
TEST(ViewMouse, ARightClickLeavesTheCaretForTheContextMenu) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  CVistrelView& view = *gui::View();
  MenuWatch watch;
  view.Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
  Show("A,100.000,200.000\r\n|B,1.000,2.000\r\n");
  OtherProgramPuts("X");
  ASSERT_TRUE(gui::PumpUntil([&] { return view.CanPasteText(); }, 3000)) << "the view never saw text to paste";
  // The user: a right-click inside "100", then "P" (粘贴) in the menu once it is up.
  std::thread user([&] {
    Mouse(MoveTo(ScreenPointAt(3)) + "click 3");
    if (WaitFor([&] { return watch.open.load(); }, 5000)) gui::PressKeys("p");
  });
  const bool pasted = gui::PumpUntil([&] { return view.GetText().find('X') != std::string::npos; }, 10000);
  user.join();
  view.Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
  ASSERT_TRUE(pasted) << "the menu's paste did not come";
  EXPECT_EQ(Escaped(view.GetText()), Escaped("A,100.000,200.000\r\nXB,1.000,2.000\r\n"));
}

// A text of short lines that leaves room bytes under the typing limit (a megabyte in one line
// would take long to lay out).
std::string TextLeavingRoomFor(size_t room) {
  std::string text;
  while (text.size() + 64 <= kLimit - room) text += std::string(62, 'a') + "\r\n";
  text.append(kLimit - room - text.size(), 'a');
  return text;
}

// Whatever the user brings in stops at the typing limit, and a cut-short insertion ends neither
// inside a GBK character nor between a CR and its LF.
TEST(ViewLimit, EnterWithOneByteLeftInsertsNothingAndAKeyFillsIt) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  CVistrelView& view = *gui::View();
  const std::string text = TextLeavingRoomFor(1);
  view.SetText(text);
  view.SetFocus();
  view.GotoPos(view.GetLength());
  gui::PressKeys("Return z");
  EXPECT_TRUE(ViewComesTo(text + "z")) << "ends: " << Escaped(view.GetText().substr(text.size() - 4));
  gui::PressKeys("Return y");
  gui::Pump(300);
  EXPECT_EQ(view.GetText().size(), kLimit);
}

TEST(ViewLimit, WhatIsPastedOrDroppedStopsAtTheLimitAtAWholeCharacterAndLineEnd) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  struct Case {
    size_t room;
    const char* brought;  // UTF-8
    const char* kept;
  };
  const Case cases[] = {
      {5, "ABCD\r\nEF", "ABCD"},
      {6, "ABCD\r\nEF", "ABCD\r\n"},
      {5, "ABCD中", "ABCD"},
      {6, "ABCD中", "ABCD中"},
  };
  using Bring = std::function<void(const char*)>;
  const std::pair<const char*, Bring> ways[] = {
      {"Ctrl+V", [](const char* t) {
         OtherProgramPuts(t);
         gui::PressKeys("ctrl+v");
       }},
      {"the middle button", [](const char* t) {
         OtherProgramPuts(t, "primary");
         Mouse(MoveTo(ScreenPointAt(gui::View()->GetLength()) + wxPoint(20, 0)) + "click 2");
       }},
      {"dropped", [](const char* t) { DropFromOtherProgram(gui::View()->GetLength(), wxString::FromUTF8(t)); }},
  };
  CVistrelView& view = *gui::View();
  for (const auto& [way, bring] : ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way) + ": " + Escaped(c.brought) + " with room for " + std::to_string(c.room));
      const std::string text = TextLeavingRoomFor(c.room);
      view.SetText(text);
      view.SetFocus();
      view.GotoPos(view.GetLength());
      gui::Pump(20);
      bring(c.brought);
      const std::string expected = text + gbk::FromUtf8(c.kept);
      EXPECT_TRUE(ViewComesTo(expected)) << "ends: " << Escaped(view.GetText().substr(text.size() - 4));
    }
  }
}

// A window that offers text to be dragged away, as another program does: a press on it starts
// the drag, which offers the text to be moved. It keeps what the drop target answered.
class DragSource : public wxFrame {
 public:
  explicit DragSource(const std::string& utf8)
      : wxFrame(nullptr, wxID_ANY, "drag source", wxDefaultPosition, wxSize(240, 120)), m_text(wxString::FromUTF8(utf8)) {
    panel = new wxPanel(this);
    panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
      wxTextDataObject data(m_text);
      wxDropSource source(data, panel);
      result = source.DoDragDrop(wxDrag_DefaultMove);
      done = true;
    });
    Show();
  }
  // Moves the window away from the top left, where the view's text is dropped on; true once the
  // window manager has placed and sized it there.
  bool MovedAway() {
    if (GetScreenPosition().x < 700) Move(800, 600);
    return panel->GetClientSize().x >= 200 && panel->GetScreenPosition().x >= 700;
  }
  // Where the user presses.
  wxPoint Middle() const { return panel->ClientToScreen(wxPoint(0, 0) + panel->GetClientSize() / 2); }

  wxPanel* panel = nullptr;
  std::atomic<bool> done{false};
  wxDragResult result = wxDragNone;

 private:
  wxString m_text;
};

// Text dragged onto the view from another window is copied, never moved, also when the typing
// limit lets only part of it in: whatever the view does not take stays with its source.
TEST(ViewMouse, TextDraggedOntoTheViewIsCopiedNotMoved) {
  ASSERT_TRUE(MainWindowActive()) << "active: " << gui::ActiveWindowTitle();
  struct Case {
    const char* name;
    std::string before;
    const char* dragged;
    std::string after;
  };
  const Case cases[] = {
      {"all of it taken", "P1,C1,1,2,3\r\n", "P7,K,1,2,3\n", "P1,C1,1,2,3\r\nP7,K,1,2,3\r\n"},
      {"part of it taken", TextLeavingRoomFor(5), "ABCD\r\nEF", TextLeavingRoomFor(5) + "ABCD"},
  };
  CVistrelView& view = *gui::View();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetText(c.before);
    view.GotoPos(view.GetLength());
    gui::Pump(50);
    DragSource source(c.dragged);
    ASSERT_TRUE(gui::PumpUntil([&] { return source.MovedAway() && gui::ActiveWindowTitle() == "drag source"; }, 5000))
        << "active: " << gui::ActiveWindowTitle();
    const wxPoint from = source.Middle();
    const wxPoint to = ScreenPointAt(view.GetLength()) + wxPoint(20, 0);
    std::thread user([&] {
      Mouse(MoveTo(from) + "mousedown 1 sleep 0.3 " + MoveTo(from + wxPoint(10, 10)) + "sleep 0.2 " +
            MoveTo((from + to) / 2) + "sleep 0.2 " + MoveTo(to) + "sleep 0.3 " + MoveTo(to + wxPoint(1, 0)) +
            "sleep 0.3 mouseup 1");
    });
    const bool dropped = gui::PumpUntil([&] { return source.done.load(); }, 15000);
    user.join();
    ASSERT_TRUE(dropped) << "the drag never ended";
    EXPECT_EQ(source.result, wxDragCopy) << "the source was told " << source.result;
    EXPECT_TRUE(ViewComesTo(c.after)) << "ends: " << Escaped(view.GetText().substr(c.before.size() - 4));
  }
}

}  // namespace
