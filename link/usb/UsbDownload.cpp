#include "link/usb/UsbDownload.h"

#include <cstring>

#include "formats/ControlBytes.h"
#include "platform/Tick.h"

namespace vlink {
namespace {

constexpr int kPacket = CUsbBulk::kPacketSize;
// A read that fails at once (the device has gone) is not retried sooner than this, so that a
// pulled cable does not spin a core until the time-out.
constexpr uint32_t kRetryPauseMs = 50;

int EndOnEtx(RunContext& ctx, CUsbBulk& usb, RunLog& received) {
  SetTransferDone(ctx, 1);
  received.Settle(ctx);
  // With nothing received (the ETX came after a zero byte of the first packet), the view keeps the
  // user's text, its caret and its undo, as at a time-out.
  const bool show = !received.Empty();
  // The whole text, not just the new tail: a command during the run (a conversion) may have
  // changed the view, and it must end up holding exactly what was received. Nothing changes it
  // after this: the message box blocks the menus until the run has ended.
  if (show) ShowDataWhole(ctx);
  ctx.prompter->Message(kMsgReceived);
  usb.Close();
  SetTransferDone(ctx, 1);
  EnableView(ctx);
  if (show) ShowData(ctx, true);  // the caret to the end
  return 1;
}

int EndOnTimeOut(RunContext& ctx, RunLog& received) {
  received.Settle(ctx);
  // Whatever came goes into the view whole before the message, as at the ETX: the view shows the
  // text only up to the last line feed, and the next command copies the view into the working
  // text, so a last line without one would be lost.
  if (!received.Empty()) ShowDataWhole(ctx, true);  // the caret to the end
  ctx.prompter->Message(kMsgTimeOut);
  SetTransferDone(ctx, 1);
  EnableView(ctx);
  return 0;
}

}  // namespace

int UsbDownloadThread(RunContext& ctx, UsbRunLink& link) {
  CUsbBulk& usb = *link.usb;
  if (!usb.Open(*ctx.prompter)) return 0;  // the link has told the user
  ctx.prompter->Message(kPromptUsbDownload);
  SetTransferDone(ctx, 1);

  DisableView(ctx);
  // The view keeps the user's text, its caret and its undo until the first bytes are shown.
  SetData(ctx, std::string());

  RunLog received;
  uint32_t lastRead = platform::GetTickCount();
  char buf[kPacket + 1];  // the last byte stays 0: even a full packet is a terminated string
  for (;;) {
    std::memset(buf, 0, sizeof buf);
    const uint32_t readStart = platform::GetTickCount();
    if (usb.Read(buf, *ctx.prompter)) {
      lastRead = platform::GetTickCount();
    } else {
      const uint32_t now = platform::GetTickCount();
      const int timeOut = link.Settings().USBRevTimeOut;
      if (now - lastRead > static_cast<uint32_t>(timeOut < 0 ? 0 : timeOut))
        return EndOnTimeOut(ctx, received);
      if (now - readStart < kRetryPauseMs) platform::Sleep(kRetryPauseMs - (now - readStart));
    }

    received.Append(ctx, buf, std::strlen(buf));

    bool complete = false;
    for (int i = 0; i < kPacket; ++i) {
      if (buf[i] == formats::kEtx) {
        complete = true;
        SetTransferDone(ctx, 1);
        break;
      }
      // A line feed after a zero byte of the first packet brings nothing into the working text:
      // until something has been received the view stays the user's.
      if (buf[i] == '\n' && !received.Empty()) {
        received.Settle(ctx);  // also when a command copied the lagging view back meanwhile
        ProgressStep(ctx);
      }
    }
    if (complete) return EndOnEtx(ctx, usb, received);
  }
}

}  // namespace vlink
