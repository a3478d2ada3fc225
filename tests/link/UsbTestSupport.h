#pragma once
// Shared by the USB tests: a fixture over the simulated device, a prompter that records, and a
// fixture that runs a USB download or upload as the application does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "link/Seams.h"
#include "link/TransferRuns.h"
#include "link/UsbIdentity.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbRunLink.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/link/RunFixture.h"
#include "tests/sim/UsbSim.h"

using linktest::RecordingPrompter;

// Each test starts with no USB device, the default identity and a runtime folder of its own (so
// that every CUsbBulk it makes first is the first instance). It fails when the simulated library
// was never called (the real one was linked instead), when the link misused the library, or when
// a device handle was left open.
class UsbSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    usbsim::Reset();
    SetUsbIdentityVxr260();
    char pattern[] = "/tmp/usbtest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_runtimeDir = pattern;
    setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
  }
  void TearDown() override {
    EXPECT_GT(usbsim::InitCount(), 0) << "the simulated USB library was never called";
    EXPECT_EQ(usbsim::Faults(), std::vector<std::string>{});
    EXPECT_EQ(usbsim::OpenHandles(), 0) << "a device handle was left open";
    std::error_code ec;
    std::filesystem::remove_all(m_runtimeDir, ec);
  }
  std::string m_runtimeDir;
};

using UsbWorker = int (*)(vlink::RunContext&, vlink::UsbRunLink&);

// A 64-byte packet holding bytes and zeros after them.
inline std::string UsbPacket(const std::string& bytes) {
  std::string p(64, '\0');
  p.replace(0, bytes.size(), bytes);
  return p;
}

// Runs a USB worker on its own thread (an upload with its display thread), on a view and a
// prompter that record, and the simulated device.
class UsbRunTest : public UsbSimTest {
 protected:
  void SetUp() override {
    UsbSimTest::SetUp();
    usb.emplace();
    link.usb = &*usb;
    link.settings = [this] {
      // Each call is one look at the settings: in an upload, one row delay.
      std::lock_guard<std::mutex> l(delayMutex);
      delaysAfterWrite.push_back(static_cast<int>(usbsim::Written(dev).size()));
      return vlink::UsbRunSettings{revTimeOut.load(), rowDelay.load()};
    };
  }
  void TearDown() override {
    usb.reset();  // closes what a run left open, as the exit does
    UsbSimTest::TearDown();
  }

  int Run(UsbWorker worker, bool upload) {
    auto ctx = std::make_shared<vlink::RunContext>();
    ctx->view = &view;
    ctx->prompter = &prompter;
    ctx->data = &data;
    ctx->dataMutex = &dataMutex;
    ctx->dataWrites = &dataWrites;
    ctx->transferDone = &transferDone;
    auto result = std::make_shared<std::atomic<int>>(-1);
    std::function<void()> display;
    if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
    EXPECT_TRUE(runs.Start([this, ctx, worker, result] { *result = worker(*ctx, link); }, display));
    EXPECT_TRUE(runs.WaitIdle(60000));
    return result->load();
  }

  std::string Data() {
    std::lock_guard<std::mutex> l(dataMutex);
    return data;
  }
  // A command: the main frame copies the view (as text) into the working text, and counts the
  // write.
  void CommandCopies(const std::string& text) {
    std::lock_guard<std::mutex> l(dataMutex);
    data = text;
    ++dataWrites;
  }
  // How many packets had been written at each row delay.
  std::vector<int> Delays() {
    std::lock_guard<std::mutex> l(delayMutex);
    return delaysAfterWrite;
  }
  void ExpectViewUnlocked() {
    EXPECT_TRUE(view.Enabled());
    EXPECT_FALSE(view.ReadOnly());
  }

  int dev = 0;
  std::optional<CUsbBulk> usb;
  vlink::UsbRunLink link;
  test::FakeWorkArea view;
  RecordingPrompter prompter;
  std::string data;
  uint64_t dataWrites = 0;
  std::mutex dataMutex;
  std::atomic<uint8_t> transferDone{0};
  std::atomic<int> revTimeOut{3000};
  std::atomic<int> rowDelay{5};
  std::mutex delayMutex;
  std::vector<int> delaysAfterWrite;
  vlink::TransferRuns runs;
};
