/*
 * Opens, checks and closes the instrument's USB bulk link through libusb 0.1. The constructor
 * takes the single-instance lock, and only when it gets it does it initialise the library and set
 * the default identity. Open and Reconnect rescan, open the first device whose vendor and product
 * ids match the shared identity, and claim interface 0; a failed claim closes the handle again.
 * Read and Write first rescan and close the handle when the device has gone. m_hDev is the only
 * state, and it is either null or open with the interface claimed.
 */
#include "link/usb/Ostrel_UsbBulk.h"

#include <usb.h>

#include <cstdio>

#include "link/UsbIdentity.h"
#include "platform/AppQuit.h"
#include "platform/InstanceLock.h"

namespace {

// Our texts, shown by the caller's prompter.
constexpr const char* kMsgOpenFailed = "打开USB失败，请先让仪器进入发送或者接收状态，然后打开软件";
constexpr const char* kMsgClaimFailed = "端点连接错误!";
constexpr const char* kMsgReopenFailed = "设备打开失败!";
constexpr const char* kMsgReclaimFailed = "端点错误!";

// The ids are read from the shared atomics at each call, so a change of identity applies at the
// next scan.
bool HasCurrentIdentity(const struct usb_device* dev) {
  return static_cast<uint16_t>(dev->descriptor.idVendor) == g_wUsbVendorId.load() &&
         static_cast<uint16_t>(dev->descriptor.idProduct) == g_wUsbProductId.load();
}

// The first attached device of the current identity, in bus-list then device-list order.
struct usb_device* FindCurrentDevice() {
  // Walks the library's cached lists, which are only as fresh as the last usb_find_busses and
  // usb_find_devices calls.
  for (struct usb_bus* bus = usb_get_busses(); bus != nullptr; bus = bus->next)
    for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next)
      if (HasCurrentIdentity(dev)) return dev;
  return nullptr;
}

}  // namespace

CUsbBulk::CUsbBulk() {
  // A second instance returns before usb_init, so m_hDev keeps its null initialiser and IsOpen
  // stays false.
  if (!platform::HoldInstanceLock(kMutexName)) {
    // Another instance runs: this one goes through its start-up and ends when its loop starts.
    m_bFirstInstance = false;
    platform::RequestQuitAtLoopStart();
    return;
  }
  m_hDev = nullptr;
  usb_init();
  usb_find_busses();
  usb_find_devices();
  SetUsbIdentityVxr260();
}

CUsbBulk::~CUsbBulk() { Close(); }

usb_dev_handle* CUsbBulk::FindAndOpen() {
  struct usb_device* dev = FindCurrentDevice();
  return dev != nullptr ? usb_open(dev) : nullptr;
}

bool CUsbBulk::Open(vlink::IPrompter& prompter) {
  Close();  // a handle left open by an earlier run is closed, not dropped
  usb_init();
  usb_find_busses();
  usb_find_devices();
  m_hDev = FindAndOpen();
  if (m_hDev == nullptr) {
    const char* why = usb_strerror();
    std::printf("error opening device: \n%s\n", why != nullptr ? why : "");
    std::fflush(stdout);
    prompter.Message(kMsgOpenFailed);
    return false;
  }
  // On a failed claim the handle is closed and nulled, so m_hDev is never left open without the
  // interface.
  if (usb_claim_interface(m_hDev, kInterface) < 0) {
    prompter.Message(kMsgClaimFailed);
    usb_close(m_hDev);
    m_hDev = nullptr;
    return false;
  }
  return true;
}

bool CUsbBulk::Reconnect(vlink::IPrompter& prompter) {
  Close();
  usb_init();
  usb_find_busses();
  usb_find_devices();
  m_hDev = FindAndOpen();
  if (m_hDev == nullptr) {
    prompter.Message(kMsgReopenFailed);
    return false;
  }
  if (usb_claim_interface(m_hDev, kInterface) < 0) {
    prompter.Message(kMsgReclaimFailed);
    usb_close(m_hDev);
    m_hDev = nullptr;
    return false;
  }
  return true;
}

void CUsbBulk::Close() {
  // The null check lets Close be called any number of times; the destructor, Open and Reconnect
  // rely on this.
  if (m_hDev == nullptr) return;
  usb_release_interface(m_hDev, kInterface);
  usb_close(m_hDev);
  m_hDev = nullptr;
}

void CUsbBulk::CloseDevice() { Close(); }

bool CUsbBulk::IsDevicePresent() {
  // Refreshes only the device lists of the buses already known before searching them.
  usb_find_devices();
  return FindCurrentDevice() != nullptr;
}

bool CUsbBulk::Read(char* packet, vlink::IPrompter& prompter) {
  if (!IsDevicePresent()) {
    CloseDevice();  // the device has gone: its handle is closed, not dropped
    return false;
  }
  if (m_hDev != nullptr) {
    int r = usb_bulk_read(m_hDev, g_nUsbInEp.load(), packet, kPacketSize, kTimeoutMs);
    if (r >= 0) return true;
  }
  // A null handle or a failed read both reconnect, but the read still returns false, so the
  // caller's next call does the reading.
  Reconnect(prompter);
  return false;
}

bool CUsbBulk::Write(const char* packet, vlink::IPrompter& prompter) {
  if (!IsDevicePresent()) {
    CloseDevice();
    return false;
  }
  // Only a missing handle reconnects; a failed write returns false and keeps the handle.
  if (m_hDev == nullptr) {
    Reconnect(prompter);
    if (m_hDev == nullptr) return false;
  }
  return usb_bulk_write(m_hDev, g_nUsbOutEp.load(), packet, kPacketSize, kTimeoutMs) >= 0;
}
