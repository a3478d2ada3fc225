/*
 * Tests CUsbBulk against the simulated USB library: the first-instance setup, the search for a
 * device of the current identity, the claim, and reads and writes that rescan, reconnect or close.
 * Each test adds simulated devices, builds a CUsbBulk, and then checks open and handle counts, the
 * packets written, captured faults and the prompter's messages. The vendor id, product id and
 * endpoint globals are shared state read afresh at each search and transfer. So when a test calls
 * SetUsbIdentityVxr240 or SetUsbIdentityVxr260 decides which device matches and which endpoints
 * are used.
 */
#include "link/usb/Ostrel_UsbBulk.h"

#include "platform/AppQuit.h"
#include "tests/link/UsbTestSupport.h"

namespace {

using Messages = std::vector<std::string>;
const std::string kOpenFailed = "打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件";

// Spec fields in order: bus, vendor id, product id, IN endpoint, OUT endpoint, then a flag. The
// Vxr260 values are the identity the first instance sets by default, as the first test checks.
usbsim::DeviceSpec Vxr240(int bus = 0) { return {bus, 0xFFFF, 0x0007, 0x82, 0x02, true}; }
usbsim::DeviceSpec Vxr260(int bus = 0) { return {bus, 0x3D18, 0x3D02, 0x83, 0x04, true}; }

using UsbBulkTest = UsbSimTest;

TEST_F(UsbBulkTest, FirstInstanceInitialisesTheLibraryAndSetsTheDefaultIdentity) {
  // Set before construction, so the VXR260 values read below show that the first instance's
  // constructor overwrote it.
  SetUsbIdentityVxr240();
  CUsbBulk usb;
  EXPECT_TRUE(usb.IsFirstInstance());
  EXPECT_EQ(usbsim::InitCount(), 1);
  EXPECT_EQ(g_wUsbVendorId.load(), 0x3D18);
  EXPECT_EQ(g_wUsbProductId.load(), 0x3D02);
  EXPECT_EQ(g_nUsbInEp.load(), 0x83);
  EXPECT_EQ(g_nUsbOutEp.load(), 0x04);
  EXPECT_FALSE(usb.IsOpen());
}

TEST_F(UsbBulkTest, SecondInstanceAsksToQuitAndTouchesNoUsbState) {
  CUsbBulk first;
  // Set after the first instance and before the second, so the 0xFFFF still read below proves the
  // second constructor wrote no identity.
  SetUsbIdentityVxr240();
  CUsbBulk second;
  EXPECT_FALSE(second.IsFirstInstance());
  EXPECT_TRUE(platform::QuitRequestedAtLoopStart());
  EXPECT_EQ(usbsim::InitCount(), 1);
  EXPECT_EQ(g_wUsbVendorId.load(), 0xFFFF);  // identity left alone
  EXPECT_TRUE(first.IsFirstInstance());
}

TEST_F(UsbBulkTest, NoDeviceWritesTheConsoleLineAndShowsTheOpenMessage) {
  // With the default identity nothing matches. The captured console line carries an empty error
  // text followed by "no error".
  usbsim::AddDevice(Vxr240());  // attached, but not of the current (VXR260) identity
  CUsbBulk usb;
  RecordingPrompter prompter;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(usb.Open(prompter));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "error opening device: \nno error\n");
  EXPECT_EQ(prompter.Messages(), Messages{kOpenFailed});
  EXPECT_FALSE(usb.IsOpen());
}

TEST_F(UsbBulkTest, FailedClaimClosesTheDevice) {
  int dev = usbsim::AddDevice(Vxr260());
  // The device opens but refuses the claim: the open count of one and IsOpen false show it was
  // opened once and closed again.
  usbsim::SetClaimable(dev, false);
  CUsbBulk usb;
  RecordingPrompter prompter;
  EXPECT_FALSE(usb.Open(prompter));
  EXPECT_EQ(prompter.Messages(), Messages{"端点连接错误!"});
  EXPECT_FALSE(usb.IsOpen());
  EXPECT_EQ(usbsim::OpenCount(dev), 1);
}

TEST_F(UsbBulkTest, Vxr240IdentityIsFoundAsUnsignedValuesAndUsesItsEndpoints) {
  usbsim::AddDevice(Vxr260());
  int dev = usbsim::AddDevice(Vxr240());
  CUsbBulk usb;
  // Switched after construction but before Open, so this search uses the VXR240 values. Its vendor
  // id 0xFFFF only matches when compared as unsigned.
  SetUsbIdentityVxr240();
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  EXPECT_EQ(usbsim::OpenCount(dev), 1);
  usbsim::QueueRead(dev, "abc");
  char packet[64] = {};
  EXPECT_TRUE(usb.Read(packet, prompter));  // from 0x82; any other endpoint is a fault
  EXPECT_STREQ(packet, "abc");
  EXPECT_TRUE(usb.Write(UsbPacket("xyz").data(), prompter));  // to 0x02
  EXPECT_EQ(usbsim::Written(dev), Messages{UsbPacket("xyz")});
  EXPECT_EQ(prompter.Messages(), Messages{});
}

TEST_F(UsbBulkTest, OfTwoMatchingDevicesTheFirstInBusOrderIsOpened) {
  // Added in a different order from the bus order: the bus-1 device comes first and a VXR240 sits
  // between the two bus-0 matches, yet the first VXR260 on bus 0 is the one opened.
  int onSecondBus = usbsim::AddDevice(Vxr260(1));
  usbsim::AddDevice(Vxr240(0));
  int firstOnFirstBus = usbsim::AddDevice(Vxr260(0));
  int secondOnFirstBus = usbsim::AddDevice(Vxr260(0));
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  EXPECT_EQ(usbsim::OpenCount(firstOnFirstBus), 1);
  EXPECT_EQ(usbsim::OpenCount(secondOnFirstBus), 0);
  EXPECT_EQ(usbsim::OpenCount(onSecondBus), 0);
}

TEST_F(UsbBulkTest, ReadOfZeroBytesIsSuccess) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  usbsim::QueueRead(dev, "");
  char packet[64] = {};
  EXPECT_TRUE(usb.Read(packet, prompter));
  EXPECT_EQ(usbsim::OpenCount(dev), 1);  // no reconnect
}

TEST_F(UsbBulkTest, FailedReadReconnectsClosingTheOldHandle) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  // A read error returns false with no message and reopens the device. Two opens but one handle
  // show the old handle was closed before the new one.
  usbsim::QueueReadError(dev);
  char packet[64] = {};
  EXPECT_FALSE(usb.Read(packet, prompter));
  EXPECT_EQ(prompter.Messages(), Messages{});
  EXPECT_EQ(usbsim::OpenCount(dev), 2);
  EXPECT_EQ(usbsim::OpenHandles(), 1);
  usbsim::QueueRead(dev, "ok");
  EXPECT_TRUE(usb.Read(packet, prompter));
}

TEST_F(UsbBulkTest, ReconnectFailuresShowTheirOwnMessages) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  char packet[64] = {};

  ASSERT_TRUE(usb.Open(prompter));
  usbsim::QueueReadError(dev);
  // The reconnect after the failed read cannot claim, so the claim message is shown and the device
  // is left closed.
  usbsim::SetClaimable(dev, false);
  EXPECT_FALSE(usb.Read(packet, prompter));
  EXPECT_EQ(prompter.Messages(), Messages{"端点错误!"});
  EXPECT_FALSE(usb.IsOpen());

  usbsim::SetClaimable(dev, true);
  ASSERT_TRUE(usb.Open(prompter));
  // The messages accumulate: this failure adds only the device-open message after the earlier
  // claim message.
  usbsim::QueueReadUnplug(dev);  // gone during the read: the reconnect finds nothing
  EXPECT_FALSE(usb.Read(packet, prompter));
  EXPECT_EQ(prompter.Messages(), (Messages{"端点错误!", "设备打开失败!"}));
  EXPECT_FALSE(usb.IsOpen());
}

TEST_F(UsbBulkTest, UnplugDuringReadingClosesQuietlyAndReconnectsOncePluggedAgain) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  char packet[64] = {};
  // An unplug found by a read closes the handle without a message. A later read with no handle
  // tries to reconnect; that read still returns false but leaves the device open.
  usbsim::Unplug(dev);
  EXPECT_FALSE(usb.Read(packet, prompter));
  EXPECT_FALSE(usb.IsOpen());  // closed, not dropped
  EXPECT_EQ(usbsim::OpenHandles(), 0);
  EXPECT_FALSE(usb.Read(packet, prompter));  // still gone
  usbsim::Plug(dev);
  EXPECT_FALSE(usb.Read(packet, prompter));  // no handle: reconnects
  EXPECT_TRUE(usb.IsOpen());
  usbsim::QueueRead(dev, "back");
  EXPECT_TRUE(usb.Read(packet, prompter));
  EXPECT_STREQ(packet, "back");
  EXPECT_EQ(prompter.Messages(), Messages{});
}

TEST_F(UsbBulkTest, WriteCases) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  std::string p = UsbPacket("row\r\n");

  // No handle held: the write reconnects and goes out.
  EXPECT_TRUE(usb.Write(p.data(), prompter));
  EXPECT_TRUE(usb.IsOpen());

  // A failed transfer neither reconnects nor closes.
  usbsim::FailWriteAt(dev, 1);
  EXPECT_FALSE(usb.Write(p.data(), prompter));
  EXPECT_TRUE(usb.IsOpen());
  EXPECT_EQ(usbsim::OpenCount(dev), 1);

  // Unplugged: closed without a message.
  usbsim::Unplug(dev);
  EXPECT_FALSE(usb.Write(p.data(), prompter));
  EXPECT_FALSE(usb.IsOpen());
  EXPECT_EQ(prompter.Messages(), Messages{});
  EXPECT_EQ(usbsim::Written(dev).size(), 1u);
}

TEST_F(UsbBulkTest, WriteWithNoHandleAndNoClaimFails) {
  int dev = usbsim::AddDevice(Vxr260());
  usbsim::SetClaimable(dev, false);
  CUsbBulk usb;
  RecordingPrompter prompter;
  // With no handle the write first reconnects. The refused claim shows the claim message, and
  // nothing reaches the device.
  EXPECT_FALSE(usb.Write(UsbPacket("x").data(), prompter));
  EXPECT_EQ(prompter.Messages(), Messages{"端点错误!"});
  EXPECT_TRUE(usbsim::Written(dev).empty());
}

TEST_F(UsbBulkTest, IdentityIsReadAfreshAtEverySearchAndTransfer) {
  usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  SetUsbIdentityVxr240();
  // The rescan before the write looks for a VXR240 and finds none: the device counts as gone.
  EXPECT_FALSE(usb.Write(UsbPacket("x").data(), prompter));
  EXPECT_FALSE(usb.IsOpen());

  // With a VXR240 attached as well, the handle stays on the VXR260 it was opened on, and the
  // write goes to the VXR240's OUT endpoint, which that device refuses.
  SetUsbIdentityVxr260();
  ASSERT_TRUE(usb.Open(prompter));
  usbsim::AddDevice(Vxr240());
  SetUsbIdentityVxr240();
  EXPECT_FALSE(usb.Write(UsbPacket("x").data(), prompter));
  // The simulator records the write to the wrong endpoint as a fault instead of failing the test
  // outright, and the handle stays open.
  EXPECT_EQ(usbsim::TakeFaults(), Messages{"bulk write to endpoint 2"});
  EXPECT_TRUE(usb.IsOpen());
}

TEST_F(UsbBulkTest, OpenWhileHoldingAHandleClosesItFirst) {
  int dev = usbsim::AddDevice(Vxr260());
  CUsbBulk usb;
  RecordingPrompter prompter;
  ASSERT_TRUE(usb.Open(prompter));
  // The second Open closes the first handle before opening again: two opens, one handle.
  ASSERT_TRUE(usb.Open(prompter));
  EXPECT_EQ(usbsim::OpenCount(dev), 2);
  EXPECT_EQ(usbsim::OpenHandles(), 1);
}

TEST_F(UsbBulkTest, CloseTwiceIsHarmlessAndExitClosesWhatIsOpen) {
  usbsim::AddDevice(Vxr260());
  RecordingPrompter prompter;
  {
    CUsbBulk usb;
    ASSERT_TRUE(usb.Open(prompter));
    usb.Close();
    // Closing with no handle held does nothing; the handle count stays zero.
    usb.Close();
    EXPECT_EQ(usbsim::OpenHandles(), 0);
    ASSERT_TRUE(usb.Open(prompter));
    EXPECT_EQ(usbsim::OpenHandles(), 1);
  }  // the destructor releases the interface (a release unclaimed would be a fault) and closes
  EXPECT_EQ(usbsim::OpenHandles(), 0);
}

}  // namespace
