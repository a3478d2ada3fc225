#pragma once
// The USB bulk link to the instrument, on the libusb 0.1 interface: finds the device of the
// current identity (link/UsbIdentity.h), claims interface 0 and moves fixed 64-byte packets over
// one bulk IN and one bulk OUT endpoint. Its constructor is also the single-instance guard.
//
// Messages go to the prompter the caller passes; this class shows nothing itself. It has no lock:
// the transfer runs use it one at a time.
#include "link/Seams.h"

struct usb_dev_handle;

class CUsbBulk {
 public:
  static constexpr int kPacketSize = 64;   // bytes in every bulk transfer
  static constexpr int kTimeoutMs = 5000;  // time-out of every bulk transfer
  static constexpr int kInterface = 0;     // the interface claimed and released
  static constexpr const char* kMutexName =
      "AFX_CAMERA_H__4D21C7A0_93BE_4F5D_8C1A_6E0B2F7D91C4__INCLUDED_";

  // When another instance holds the guard, asks the application to quit at its loop start and
  // initialises nothing. Otherwise initialises the library and sets the default identity.
  CUsbBulk();
  virtual ~CUsbBulk();
  CUsbBulk(const CUsbBulk&) = delete;
  CUsbBulk& operator=(const CUsbBulk&) = delete;

  // Rescans, opens the first device of the current identity and claims interface 0. A handle
  // still held is closed first.
  bool Open(vlink::IPrompter& prompter);
  // Releases interface 0 and closes the device if one is open.
  void Close();
  // Opens the first device of the current identity in the library's current lists; no rescan.
  usb_dev_handle* FindAndOpen();
  // One 64-byte read into packet (which holds at least 64 bytes). A failed read reconnects.
  bool Read(char* packet, vlink::IPrompter& prompter);
  // One 64-byte write of packet. A device that has gone is closed.
  bool Write(const char* packet, vlink::IPrompter& prompter);
  // Rescans the devices; true when one of the current identity is attached.
  bool IsDevicePresent();
  // As Open, with its own messages and without the console line.
  bool Reconnect(vlink::IPrompter& prompter);
  // The same steps as Close, for a device that has gone.
  void CloseDevice();

  bool IsOpen() const { return m_hDev != nullptr; }
  // False in a second instance of the program.
  bool IsFirstInstance() const { return m_bFirstInstance; }

 private:
  usb_dev_handle* m_hDev = nullptr;  // open with interface 0 claimed, or null
  bool m_bFirstInstance = true;
};

extern CUsbBulk g_UsbBulk;
