/*
 * Keeps the USB device ids and bulk endpoint numbers in atomics that start at the VXR260 values;
 * each setter overwrites all four with one series' values.
 */
#include "link/UsbIdentity.h"

std::atomic<uint16_t> g_wUsbVendorId{0x3D18};
std::atomic<uint16_t> g_wUsbProductId{0x3D02};
std::atomic<int> g_nUsbInEp{0x83};
std::atomic<int> g_nUsbOutEp{0x04};

void SetUsbIdentityVxr260() {
  g_wUsbVendorId = 0x3D18;
  g_wUsbProductId = 0x3D02;
  g_nUsbInEp = 0x83;
  g_nUsbOutEp = 0x04;
}

void SetUsbIdentityVxr240() {
  g_wUsbVendorId = 0xFFFF;
  g_wUsbProductId = 0x0007;
  g_nUsbInEp = 0x82;
  g_nUsbOutEp = 0x02;
}
