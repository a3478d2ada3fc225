#pragma once
// The three USB uploads: "/Dg " coordinate records, the alignment text as it stands, "/Dh " code
// records, each followed by the end line and sent in 64-byte packets.
#include <string>

#include "link/ComUpload.h"
#include "link/TransferRuns.h"
#include "link/usb/UsbRunLink.h"

namespace vlink {

inline constexpr char kPromptUsbUpload[] =
    "请先在全站仪上回车，并等待初始化usb完成后,然后在pc上回车!";
// The code upload shows the prompt of the serial uploads (kPromptUpload).
inline constexpr char kMsgUsbGone[] = "USB设备未连接!";

// Each returns 1 after the last packet and 0 after a refusal (nothing to send but the end line:
// "不是有效的ZEPH300格式!" for coordinates, "没有数据!" for codes and alignment text) or a failed
// open, allocation or write.
int UsbUploadCoordThread(RunContext& ctx, UsbRunLink& link);
int UsbUploadAlignThread(RunContext& ctx, UsbRunLink& link);
int UsbUploadCodeThread(RunContext& ctx, UsbRunLink& link);

// The packet sender: cuts text into 64-byte packets, each ending right after the first CR LF
// inside it, writes every packet whole (zero tail included), waits the row delay after a packet
// that ends a line, and echoes each packet but the last into the working text through the run's
// log. False when a write fails.
bool SendUsbPackets(RunContext& ctx, UsbRunLink& link, RunLog& sent, const std::string& text);

}  // namespace vlink
