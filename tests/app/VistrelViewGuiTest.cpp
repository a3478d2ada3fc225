// The text view under a window manager, as on a user's desktop: when a run ends, the keyboard is
// the view's again, so a key typed right after the run's last message box lands in the text; what
// the user brings in is text GBK can hold. The binary runs on a display of its own under openbox
// (see CMakeLists.txt); the message boxes are really shown and closed, and keys are real key
// presses (xdotool). The serial download runs against the simulated instrument on a
// pseudo-terminal.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>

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

}  // namespace
