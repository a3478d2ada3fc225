// The main frame destroyed while a run goes on, through the real application under Xvfb: the
// run's calls to the view that come after the frame has gone find no frame and do nothing. The
// frame's end is the application's end, so this binary has this one case. The USB download runs
// against the simulated device linked in place of the USB library.
#include <type_traits>  // before wx/weakref.h, which uses it without including it

#include <wx/weakref.h>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/TransferRuns.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbDownload.h"
#include "tests/app/GuiTest.h"
#include "tests/sim/UsbSim.h"

namespace {

TEST(MainFrameGone, ARunsCallsToTheViewAfterwardsDoNothing) {
  ASSERT_GT(usbsim::InitCount(), 0) << "the simulated USB library was never called";
  g_UsbSetting = kDefaultUsbSetting;
  const int dev = usbsim::AddDevice({});
  usbsim::QueueRead(dev, "L1\r\n");

  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_USB_DOWNLOAD_VXR200);
        ASSERT_TRUE(gui::PumpUntil([] { return gui::View()->GetText() == "L1\r\n"; }, 20000));

        // The user closes the window while the download waits for more (the window's end does
        // not wait for the run).
        wxWeakRef<CMainFrame> frame(gui::Frame());
        frame->Close(true);
        ASSERT_TRUE(gui::PumpUntil([&] { return !frame; }, 10000)) << "the frame was not destroyed";
        EXPECT_EQ(theApp.GetMainFrame(), nullptr);
        EXPECT_EQ(theApp.GetView(), nullptr);

        // More data with a line feed (a progress step), then the end: the view is gone, the run
        // goes on with the working text and its message.
        usbsim::QueueRead(dev, "L2\r\n");
        usbsim::QueueRead(dev, "\x03");
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptUsbDownload), gui::ExpectMsgBox(vlink::kMsgReceived));
  EXPECT_EQ(gui::Data(), "L1\r\nL2\r\n\x03");
  EXPECT_EQ(usbsim::Faults(), std::vector<std::string>{});
}

}  // namespace
