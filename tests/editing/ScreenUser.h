#pragma once
// A user at the screen, for tests of dialogs that are really shown. The user's script runs on a
// thread of its own, so the program's modal dialogs run their own loops as they do for a real
// user; what the user does reaches the program as real input through the X server (xdotool),
// and what the user looks at is read on the UI thread.
//
//   ScreenUser user([](ScreenUser& u) { ... });
//   gui::PostCommand(IDC_BTN_EDITPCODE);
//   EXPECT_TRUE(gui::PumpUntil([&] { return user.Done(); }, 60000));
//
// Whatever the script leaves open when it ends (a failed step, say) is cancelled, so that the
// test's pump always comes back.
#include <wx/dialog.h>
#include <wx/gdicmn.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/ui/UiThread.h"

class ScreenUser {
 public:
  explicit ScreenUser(std::function<void(ScreenUser&)> script);
  ~ScreenUser();
  ScreenUser(const ScreenUser&) = delete;
  ScreenUser& operator=(const ScreenUser&) = delete;

  bool Done() const { return m_done; }

  // Runs f on the UI thread and gives its result: how the user looks at the screen.
  template <class F>
  auto Ui(F&& f) {
    return platform::RunOnUiAndWait(std::forward<F>(f));
  }

  // Waits until a dialog of this program with this title is shown on the screen, then gives it
  // the focus as a window manager gives it to a new window. False (and a test failure) when none
  // shows within the time.
  bool WaitForDialog(const char* titleUtf8, int timeoutMs = 5000);
  // Waits until no dialog with this title is shown any more.
  bool WaitGone(const char* titleUtf8, int timeoutMs = 5000);
  // The shown dialog with this title, or null; on the UI thread only.
  static wxDialog* ShownDialog(const char* titleUtf8);

  // Mouse and keys, at screen points; keys by their X names ("space", "Down", "Return", "a").
  void Click(wxPoint screen);
  void DoubleClick(wxPoint screen);
  void Key(const std::string& keys);
  // Lets the program take in what it was given.
  void Settle(int ms = 150);

 private:
  void CancelWhatIsLeftOpen();

  std::atomic<bool> m_done{false};
  std::thread m_thread;
};
