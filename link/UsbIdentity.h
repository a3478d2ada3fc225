#pragma once
// Which USB device to open and which bulk endpoints to use. The series box of the main window
// writes these; the USB link reads them afresh at every device search and transfer.
#include <atomic>
#include <cstdint>

extern std::atomic<uint16_t> g_wUsbVendorId;
extern std::atomic<uint16_t> g_wUsbProductId;
extern std::atomic<int> g_nUsbInEp;
extern std::atomic<int> g_nUsbOutEp;

// The two instrument series.
void SetUsbIdentityVxr260();  // 0x3D18/0x3D02, IN 0x83, OUT 0x04 (the default)
void SetUsbIdentityVxr240();  // 0xFFFF/0x0007, IN 0x82, OUT 0x02
