// USB runs when the device is pulled out in the middle: the run ends with its message, the
// working text keeps every byte received (or the text the upload started from), and once the
// device is back the next run works.
#include "link/UploadRecords.h"
#include "link/usb/UsbDownload.h"
#include "link/usb/UsbUpload.h"
#include "tests/link/UsbTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

class UsbFaultsTest : public UsbRunTest {
 protected:
  void SetUp() override {
    UsbRunTest::SetUp();
    dev = usbsim::AddDevice({});
  }
};

TEST_F(UsbFaultsTest, UnpluggedDuringADownloadKeepsEveryPacketAndTheNextDownloadWorks) {
  revTimeOut = 400;
  usbsim::SetReadWaitMs(20);
  std::string sent;
  for (int i = 0; i < 10; ++i) {
    const std::string packet = "P" + std::to_string(i) + ",1.000,2.000,3.000\r\n\xb2\xe2\xca\xd4";
    usbsim::QueueRead(dev, packet);
    sent += packet;
  }
  usbsim::QueueReadThenUnplug(dev, "last before the pull");
  sent += "last before the pull";
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbDownload, vlink::kMsgTimeOut}));
  EXPECT_EQ(Data(), sent);
  EXPECT_FALSE(usb->IsOpen());
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();

  usbsim::Plug(dev);
  usbsim::QueueRead(dev, "08KI,again\r\n\x03");
  EXPECT_EQ(Run(vlink::UsbDownloadThread, false), 1);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgReceived);
  EXPECT_EQ(Data(), "08KI,again\r\n\x03");
  EXPECT_EQ(view.Text(), Data());
  ExpectViewUnlocked();
}

TEST_F(UsbFaultsTest, UnpluggedDuringAnUploadKeepsTheListAndTheNextUploadWorks) {
  std::string list;
  for (int i = 0; i < 6; ++i) list += "P" + std::to_string(i) + ",TREE,1.0,2.0,3.0\r\n";
  view.Preset(list);
  usbsim::UnplugAfterWrite(dev, 2);  // pulled after the third record
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 0);
  EXPECT_EQ(prompter.Messages(), (Texts{vlink::kPromptUsbUpload, vlink::kMsgUsbGone}));
  EXPECT_EQ(usbsim::Written(dev).size(), 3u);
  EXPECT_EQ(Data(), list);  // the list the upload started from, not lost
  EXPECT_EQ(view.Text(), list);
  EXPECT_FALSE(usb->IsOpen());
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();

  usbsim::Plug(dev);
  EXPECT_EQ(Run(vlink::UsbUploadCoordThread, true), 1);
  EXPECT_EQ(prompter.Messages().back(), vlink::kMsgDone);
  const Texts written = usbsim::Written(dev);
  ASSERT_EQ(written.size(), 3u + 7u);  // six records, then the end line
  std::string again;
  for (size_t i = 3; i < written.size(); ++i) again += written[i].c_str();
  EXPECT_EQ(again, vlink::BuildCoordRecords(list) + std::string(vlink::kUploadEndLine));
  EXPECT_EQ(transferDone, 1);
  ExpectViewUnlocked();
}

}  // namespace
