#pragma once
// The simulated USB device: tests/sim/UsbSim.cpp defines the libusb 0.1 functions the link calls,
// and a test binary links it in place of -lusb. This header is the test's side of it: busses and
// devices to plug in, what the device answers to reads, what it does on writes, and what the link
// did to it.
#include <cstdint>
#include <string>
#include <vector>

namespace usbsim {

struct DeviceSpec {
  int bus = 0;  // index of the bus it sits on (busses are created as needed)
  uint16_t vendor = 0x3D18;
  uint16_t product = 0x3D02;
  int inEp = 0x83;
  int outEp = 0x04;
  bool claimable = true;
};

// Forgets every bus, device, handle and count. Call before each test.
void Reset();

// Plugs in a device; returns its number (0, 1, ... in the order added).
int AddDevice(const DeviceSpec& spec);
void Unplug(int dev);
void Plug(int dev);
void SetClaimable(int dev, bool claimable);

// What the next bulk reads of the device return, in order: bytes (at most 64), or an error.
void QueueRead(int dev, const std::string& bytes);
void QueueReadError(int dev);
// The device is pulled out during this read (the read fails).
void QueueReadUnplug(int dev);
// This read brings bytes, and the device is pulled out right after it.
void QueueReadThenUnplug(int dev, const std::string& bytes);
// How long a read waits for queued data before it times out (the real device waits 5000 ms).
void SetReadWaitMs(int ms);

// The write with this index (0-based, counted over the device's life) fails as a time-out.
void FailWriteAt(int dev, int index);
// The device is pulled out right after the write with this index has gone through.
void UnplugAfterWrite(int dev, int index);

// What the link did.
int InitCount();                          // calls of usb_init
int OpenHandles();                        // handles opened and not yet closed
int OpenCount(int dev);                   // successful usb_open calls on the device
int ReadCount(int dev);                   // usb_bulk_read calls on the device
std::vector<std::string> Written(int dev);  // every packet written, as the bytes passed
int FindDevicesCount();                   // calls of usb_find_devices
std::vector<std::string> Faults();        // misuse seen: wrong endpoint or length, stale handle...
std::vector<std::string> TakeFaults();    // the same, forgetting them (for a fault a test provokes)

}  // namespace usbsim
