// Runs the real application in-process and the test cases inside its event loop.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "tests/app/GuiTest.h"

namespace gui {

// Runs at least one round of yielding, pending events and idle handlers, then stops once the
// deadline has passed, sleeping 5 ms between rounds. With ms = 0 it runs exactly one round.
void Pump(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (true);
}

// Tests pred before each 5 ms pump. On timeout it returns a last evaluation of pred, so a
// condition met during the final pump still counts.
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    Pump(5);
  }
  return true;
}

// wxQueueEvent takes ownership of the heap-allocated event. The menu command runs only when events
// are next pumped, so the caller can set up expectations before it runs.
void PostCommand(int id) { wxQueueEvent(Frame(), new wxCommandEvent(wxEVT_MENU, id)); }

CMainFrame* Frame() { return theApp.GetMainFrame(); }

CVistrelView* View() { return theApp.GetView(); }

std::string Data() {
  // Copies the working text while holding the application's mutex, so a worker thread writing it
  // cannot change it mid-read.
  std::lock_guard<std::mutex> lock(theApp.m_dataMutex);
  return theApp.m_strData;
}

int Press(wxDialog* dlg, int id) {
  wxWindow* button = dlg->FindWindow(id);
  EXPECT_NE(button, nullptr) << "no button " << id;
  if (!button) return 0;
  // Resetting the return code first means a button that does not end the dialog yields 0 rather
  // than an earlier result.
  dlg->SetReturnCode(0);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  return dlg->GetReturnCode();
}

ExpectMsgBox::ExpectMsgBox(std::string utf8Text, int answer)
    : wxExpectModal<wxMessageDialog>(answer), m_text(std::move(utf8Text)) {
  m_description = wxString::FromUTF8("message box \"" + m_text + "\"");
}

int ExpectMsgBox::OnInvoked(wxMessageDialog* dlg) const {
  EXPECT_EQ(dlg->GetMessage().utf8_string(), m_text);
  return wxExpectModal<wxMessageDialog>::OnInvoked(dlg);
}

std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string ActiveWindowId() {
  // xprop prints "... window id # 0x..."; sed keeps only the id, and the loop below strips the
  // trailing newline.
  std::string id = Shell("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p'");
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  // The window manager reports 0x0 when no window has the keyboard; that becomes the empty string.
  return id == "0x0" ? std::string() : id;
}

std::string ActiveWindowTitle() {
  const std::string id = ActiveWindowId();
  if (id.empty()) return std::string();
  const std::string name = Shell("xprop -id " + id + " _NET_WM_NAME 2>/dev/null");
  const size_t open = name.find('"');
  const size_t close = name.rfind('"');
  // The title lies between the first and last double quote. If there are no quotes, or only one,
  // the result is empty.
  return open == std::string::npos || close <= open ? std::string() : name.substr(open + 1, close - open - 1);
}

void PressKeys(const std::string& keys) { Shell("xdotool key --clearmodifiers " + keys); }

}  // namespace gui

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  // Reports a wx assertion as a test failure at the assertion's own file and line.
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
  // gtest removes its own flags from argc and argv before the application sees them.
  testing::InitGoogleTest(&argc, argv);
  wxSetAssertHandler(FailOnAssert);
  std::vector<std::string> args = {argv[0]};
  // GuiTestAppArgs is a weak symbol, so it is null unless the test binary defines it.
  if (GuiTestAppArgs) {
    std::vector<std::string> extra = GuiTestAppArgs();
    args.insert(args.end(), extra.begin(), extra.end());
  }
  std::vector<char*> appArgv;
  // These pointers point into the strings in args, so args must outlive Main. The null entry ends
  // argv as the convention requires.
  for (std::string& a : args) appArgv.push_back(a.data());
  appArgv.push_back(nullptr);
  // The tests run inside this callback, which Main calls from within the application's event loop.
  return CVistrelApp::Main(static_cast<int>(args.size()), appArgv.data(), [] {
    const int result = RUN_ALL_TESTS();
    // A selection in the view is offered as the primary selection, as GTK programs do; at the end
    // wx frees only what it holds for the clipboard, and the leak check would count the rest.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
    return result;
  });
}
