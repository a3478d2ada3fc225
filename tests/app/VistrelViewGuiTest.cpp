// The text view under a window manager, as on a user's desktop: when a run ends, the keyboard is
// the view's again, so a key typed right after the run's last message box lands in the text. The
// binary runs on a display of its own under openbox (see CMakeLists.txt); the message boxes are
// really shown and closed, and keys are real key presses (xdotool). The serial download runs
// against the simulated instrument on a pseudo-terminal.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/TransferRuns.h"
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

}  // namespace
