#pragma once
// Helpers for tests that run inside the real application (see GuiTestMain.cpp). Test bodies run
// on the UI thread inside the event loop; Pump lets queued commands, dialogs and worker calls run.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "tests/app/ShellCommand.h"

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
class CVistrelView;

namespace gui {

// Processes events for about ms milliseconds (at least one round).
void Pump(int ms = 0);
// Processes events until pred() holds or timeoutMs pass; returns pred().
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 10000);
// Queues a command on the main frame, as the frame's forwarders do; it runs during the next Pump.
void PostCommand(int id);

CMainFrame* Frame();
CVistrelView* View();

// The working text, read under its lock.
std::string Data();

// Expects a message box with exactly this text (UTF-8) and answers it.
class ExpectMsgBox : public wxExpectModal<wxMessageDialog> {
 public:
  explicit ExpectMsgBox(std::string utf8Text, int answer = wxID_OK);

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override;

 private:
  std::string m_text;
};

// An expectation that acts on a dialog of type T as the user would and gives ShowModal's result.
// The dialog is not really shown, so its initialisation is run first, as showing it would.
template <class T>
class Act : public wxExpectModalBase<T, Act<T>> {
 public:
  explicit Act(std::function<int(T*)> act) : m_act(std::move(act)) {}

 protected:
  int OnInvoked(T* dlg) const override {
    dlg->InitDialog();
    return m_act(dlg);
  }

 private:
  std::function<int(T*)> m_act;
};

// Presses a button of a dialog; gives the dialog's result when the press ended it, 0 otherwise.
int Press(wxDialog* dlg, int id);

// Runs code and fails the test if it shows any modal dialog.
#define GUI_EXPECT_NO_DIALOG(code)                                   \
  {                                                                  \
    wxTestingModalHook gui_hook(__FILE__, __LINE__, __WXFUNCTION__); \
    code;                                                            \
    gui_hook.CheckUnmetExpectations();                               \
  }

// Writes bytes to a file; returns its path.
std::string WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Under a window manager (binaries marked WINDOW_MANAGER in CMakeLists.txt). Any thread may call
// these; they ask the X server, not the toolkit.
// The window that has the keyboard, as the window manager says (_NET_ACTIVE_WINDOW): its id,
// empty when none, and its title.
std::string ActiveWindowId();
std::string ActiveWindowTitle();
// Presses keys as a user does (xdotool key names, blank-separated); the events queue at the
// display and are handled in the next Pump.
void PressKeys(const std::string& keys);

}  // namespace gui

// A test binary may define this to pass a command line to the application; it runs before the
// application starts.
std::vector<std::string> GuiTestAppArgs() __attribute__((weak));
