#pragma once
// Shared by the USB tests: a fixture over the simulated device and a prompter that records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "link/Seams.h"
#include "link/UsbIdentity.h"
#include "tests/link/LinkTestSupport.h"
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
