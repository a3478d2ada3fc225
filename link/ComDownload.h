#pragma once
// The two serial downloads: the received bytes collect in the working text and the view.
#include "link/TransferRuns.h"

namespace vlink {

inline constexpr char kPromptPcFirst[] = "请先在微机上回车，然后在全站仪上回车!";
inline constexpr char kPromptInstrumentFirst[] = "请先在全站仪上回车，然后在微机上回车!";

// VXR100: ENQ/ACK handshake when Protol is 1; the first EOT ends it. Returns 1 after the end
// byte, 0 after a time-out or a failed open.
int ComDownloadVxr100Thread(RunContext& ctx);
// VXR200/250: the first ETX ends it. Same results.
int ComDownloadVxr200Thread(RunContext& ctx);

}  // namespace vlink
