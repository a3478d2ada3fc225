// USB runs through the real application: the menu commands, the message boxes, the view and
// g_UsbBulk, on the simulated device (linked here in place of the real library).
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "link/LinkSettings.h"
#include "link/TransferRuns.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbDownload.h"
#include "link/usb/UsbUpload.h"
#include "tests/app/GuiTest.h"
#include "tests/sim/UsbSim.h"

namespace {

std::string Packet(const std::string& bytes) {
  std::string p(64, '\0');
  p.replace(0, bytes.size(), bytes);
  return p;
}

class UsbGui : public ::testing::Test {
 protected:
  void SetUp() override {
    // g_UsbBulk, built before the application, initialised the simulated library.
    ASSERT_GT(usbsim::InitCount(), 0) << "the simulated USB library was never called";
    ASSERT_TRUE(g_UsbBulk.IsFirstInstance());
    g_UsbSetting = kDefaultUsbSetting;
    g_UsbSetting.USBRevRowDelay = 5;
  }
  void TearDown() override {
    g_UsbBulk.Close();
    EXPECT_EQ(usbsim::Faults(), std::vector<std::string>{});
    EXPECT_EQ(usbsim::OpenHandles(), 0);
    for (int dev = 0; dev < m_devices; ++dev) usbsim::Unplug(dev);
  }
  // Plugs in a device of the default identity; it is pulled out again after the test.
  int AddDevice() {
    m_devices = usbsim::AddDevice({}) + 1;
    return m_devices - 1;
  }
  // Runs the command and pumps until its run has ended.
  void RunCommand(int id, const std::function<bool()>& started) {
    gui::PostCommand(id);
    ASSERT_TRUE(gui::PumpUntil(started, 20000));
    ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
  }
  int m_devices = 0;
};

TEST_F(UsbGui, CoordinateUploadSendsRecordsAndTheViewShowsThem) {
  const int dev = AddDevice();
  gui::View()->SetText("P1,TREE,1,2,3\r\nP2,,4,5,6\r\n");
  wxTEST_DIALOG(RunCommand(ID_USB_UPLOAD_COORD, [&] { return usbsim::Written(dev).size() == 3; }),
                gui::ExpectMsgBox(vlink::kPromptUsbUpload), gui::ExpectMsgBox(vlink::kMsgDone));
  EXPECT_EQ(usbsim::Written(dev),
            (std::vector<std::string>{Packet("/Dg 2,1,3,P1,TREE\r\n"), Packet("/Dg 5,4,6,P2\r\n"),
                                      Packet("\x04\r\n")}));
  EXPECT_EQ(gui::View()->GetText(), "/Dg 2,1,3,P1,TREE\r\n/Dg 5,4,6,P2\r\n");
  EXPECT_TRUE(gui::View()->IsEnabled());
  EXPECT_FALSE(g_UsbBulk.IsOpen());
  EXPECT_EQ(theApp.m_bTransferDone.load(), 1);
}

// Commands during an upload: before each, the main frame copies the view into the working text,
// and the view lags behind the packets sent (only the display thread refreshes it, once a second).
// The text sent still ends up whole in the view and the working text.
TEST_F(UsbGui, CommandsDuringAnUploadLoseNoRecordSent) {
  const int dev = AddDevice();
  g_UsbSetting.USBRevRowDelay = 150;
  std::string list, records;
  for (int i = 1; i <= 9; ++i) {
    const std::string n = std::to_string(i);
    list += "P" + n + ",TREE," + n + ",2,3\r\n";
    records += "/Dg 2," + n + ",3,P" + n + ",TREE\r\n";
  }
  gui::View()->SetText(list);
  wxTEST_DIALOG(
      {
        gui::PostCommand(ID_USB_UPLOAD_COORD);
        for (size_t written : {3u, 8u}) {
          ASSERT_TRUE(gui::PumpUntil([&] { return usbsim::Written(dev).size() >= written; }, 20000));
          gui::PostCommand(ID_USB_DOWNLOAD_VXR200);  // refused while the upload runs
          gui::Pump(0);
        }
        ASSERT_TRUE(gui::PumpUntil([] { return !vlink::TheTransferRuns().Active(); }, 20000));
      },
      gui::ExpectMsgBox(vlink::kPromptUsbUpload), gui::ExpectMsgBox(vlink::kMsgBusy),
      gui::ExpectMsgBox(vlink::kMsgBusy), gui::ExpectMsgBox(vlink::kMsgDone));
  EXPECT_EQ(usbsim::Written(dev).size(), 10u);
  EXPECT_EQ(gui::View()->GetText(), records);
  EXPECT_EQ(gui::Data(), records);
}

TEST_F(UsbGui, DownloadFillsTheViewUpToTheEtx) {
  const int dev = AddDevice();
  const std::string received = "08KI,1,2,3\r\n02TP,4,5\r\n\x03";
  usbsim::QueueRead(dev, received);
  gui::View()->SetText("text before the download");
  wxTEST_DIALOG(RunCommand(ID_USB_DOWNLOAD_VXR200, [&] { return usbsim::ReadCount(dev) > 0; }),
                gui::ExpectMsgBox(vlink::kPromptUsbDownload), gui::ExpectMsgBox(vlink::kMsgReceived));
  EXPECT_EQ(gui::View()->GetText(), received);
  EXPECT_EQ(gui::Data(), received);
  EXPECT_TRUE(gui::View()->IsEnabled());
  EXPECT_FALSE(g_UsbBulk.IsOpen());
}

TEST_F(UsbGui, NoDeviceShowsTheOpenMessageAndLeavesTheView) {
  gui::View()->SetText("P1,TREE,1,2,3\r\n");
  // The run has started once it looked for the device; it may have ended before a pump sees it.
  const int searchesBefore = usbsim::FindDevicesCount();
  wxTEST_DIALOG(RunCommand(ID_USB_UPLOAD_ALIGN,
                           [&] { return usbsim::FindDevicesCount() > searchesBefore; }),
                gui::ExpectMsgBox("打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件"));
  EXPECT_EQ(gui::View()->GetText(), "P1,TREE,1,2,3\r\n");
  EXPECT_TRUE(gui::View()->IsEnabled());
}

}  // namespace
