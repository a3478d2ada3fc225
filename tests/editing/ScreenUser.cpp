#include "tests/editing/ScreenUser.h"

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include <unistd.h>

#include "tests/app/GuiTest.h"

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs xdotool and gives what it printed. A search that finds nothing is no failure.
std::string RunXdotool(const std::string& args, bool mustSucceed = true) {
  std::string out;
  FILE* pipe = popen(("xdotool " + args + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  int rc = pclose(pipe);
  if (mustSucceed) {
    EXPECT_EQ(rc, 0) << "xdotool " << args << ": " << out;
  }
  return out;
}

// A value of xdotool's --shell output ("X=12\nY=40\n...").
long ShellValue(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

}  // namespace

ScreenUser::ScreenUser(std::function<void(ScreenUser&)> script)
    : m_thread([this, script = std::move(script)] {
        script(*this);
        CancelWhatIsLeftOpen();
        m_done = true;
      }) {}

ScreenUser::~ScreenUser() {
  // The script may still be asking the UI thread; keep it answered until the script ends.
  while (!m_done) gui::Pump(10);
  m_thread.join();
}

wxDialog* ScreenUser::ShownDialog(const char* titleUtf8) {
  const wxString title = wxString::FromUTF8(titleUtf8);
  wxDialog* found = nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dlg = dynamic_cast<wxDialog*>(w);
    if (dlg && !dlg->IsBeingDeleted() && dlg->IsShown() && dlg->GetTitle() == title) found = dlg;
  }
  return found;
}

bool ScreenUser::WaitForDialog(const char* titleUtf8, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Shown on the screen: the X server has a visible window of this process in the dialog's
  // place and of its size. Then the focus goes to it, as a window manager gives it to a new
  // window (the tests run without one).
  long window = -1;
  while (Clock::now() < end) {
    wxRect rect = Ui([&] {
      wxDialog* dlg = ShownDialog(titleUtf8);
      return dlg && dlg->IsShownOnScreen() ? dlg->GetScreenRect() : wxRect();
    });
    if (!rect.IsEmpty()) {
      std::istringstream ids(RunXdotool("search --onlyvisible --pid " + std::to_string(getpid()), false));
      for (std::string id; ids >> id;) {
        std::string g = RunXdotool("getwindowgeometry --shell " + id);
        if (ShellValue(g, "X") == rect.x && ShellValue(g, "Y") == rect.y &&
            ShellValue(g, "WIDTH") == rect.width && ShellValue(g, "HEIGHT") == rect.height)
          window = std::stol(id);
      }
      if (window != -1) break;
    }
    Sleep(30);
  }
  if (window == -1) {
    ADD_FAILURE() << "no dialog \"" << titleUtf8 << "\" came up on the screen";
    return false;
  }
  RunXdotool("windowfocus " + std::to_string(window));
  while (Clock::now() < end) {
    if (Ui([&] {
          wxDialog* dlg = ShownDialog(titleUtf8);
          return dlg && dlg->IsActive();
        })) {
      Settle(100);
      return true;
    }
    Sleep(20);
  }
  ADD_FAILURE() << "the dialog \"" << titleUtf8 << "\" did not take the focus";
  return false;
}

bool ScreenUser::WaitGone(const char* titleUtf8, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (!Ui([&] { return ShownDialog(titleUtf8) != nullptr; })) return true;
    Sleep(20);
  }
  ADD_FAILURE() << "the dialog \"" << titleUtf8 << "\" stayed open";
  return false;
}

void ScreenUser::Click(wxPoint screen) {
  std::ostringstream args;
  args << "mousemove " << screen.x << " " << screen.y << " sleep 0.05 click 1";
  RunXdotool(args.str());
  Settle();
}

void ScreenUser::DoubleClick(wxPoint screen) {
  std::ostringstream args;
  args << "mousemove " << screen.x << " " << screen.y << " sleep 0.05 click --repeat 2 --delay 80 1";
  RunXdotool(args.str());
  Settle();
}

void ScreenUser::Key(const std::string& keys) {
  RunXdotool("key --delay 40 " + keys);
  Settle();
}

void ScreenUser::Settle(int ms) {
  Sleep(ms);
  Ui([] {});  // and the UI thread has come round to it
}

void ScreenUser::CancelWhatIsLeftOpen() {
  // Innermost first; each cancel lets its modal loop return before the next.
  for (int round = 0; round < 20; ++round) {
    bool cancelled = Ui([] {
      wxDialog* innermost = nullptr;
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dlg = dynamic_cast<wxDialog*>(w);
        if (dlg && dlg->IsModal()) innermost = dlg;
      }
      if (!innermost) return false;
      ADD_FAILURE() << "left open: \"" << innermost->GetTitle().utf8_string() << "\"";
      innermost->EndModal(wxID_CANCEL);
      return true;
    });
    if (!cancelled) return;
    Sleep(100);
  }
}
