#pragma once
// The USB download: 64-byte packets from the instrument collect in the working text and the view
// until a packet holds ETX.
#include "link/TransferRuns.h"
#include "link/usb/UsbRunLink.h"

namespace vlink {

inline constexpr char kPromptUsbDownload[] =
    "请先在全站仪上回车，并等待初始化usb完成后，然后在pc上回车!";

// Returns 1 after the ETX, 0 after a time-out or a failed open.
int UsbDownloadThread(RunContext& ctx, UsbRunLink& link);

}  // namespace vlink
