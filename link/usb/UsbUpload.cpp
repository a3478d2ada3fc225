#include "link/usb/UsbUpload.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "link/UploadRecords.h"

namespace vlink {
namespace {

constexpr size_t kPacket = CUsbBulk::kPacketSize;

enum class Kind { Coord, Align, Code };

// Ends a run after the last packet. The last display step comes first, before the end message
// and before the view takes the keyboard again: once the user has closed the message, the run is
// over, and nothing more is put into the view.
int EndAfterLastPacket(RunContext& ctx, UsbRunLink& link, Kind kind, RunLog& sent, const std::string& source) {
  if (sent.Empty()) {
    // Only the last packet went out, and it is not echoed: the user's text stays, in the working
    // text and in the view, and so does the view's undo.
    sent.PutBackStart(ctx, source);
  } else {
    // The packets sent stand in the working text and the view, whatever a command copied from the
    // lagging view meanwhile.
    sent.Settle(ctx);
    ShowDataWhole(ctx);
  }
  SetTransferDone(ctx, 1);
  ctx.prompter->Message(kMsgDone);
  if (kind != Kind::Align) link.usb->Close();  // the alignment upload leaves the device open
  EnableView(ctx);
  return 1;
}

// Ends a run after a failed write: the source text goes back into the working text and the view
// before the message, so that a command while the box is open, or the next one, finds it there.
int EndAfterFailedWrite(RunContext& ctx, const RunLog& sent, const std::string& source) {
  sent.PutBackStart(ctx, source);
  SetTransferDone(ctx, 1);
  ctx.prompter->Message(kMsgUsbGone);
  EnableView(ctx);
  return 0;
}

int UsbUpload(RunContext& ctx, UsbRunLink& link, Kind kind) {
  const bool lockFirst = kind != Kind::Code;
  std::string source;
  std::string send;
  try {
    source = ctx.view->GetText();
    // The text to send ends at a zero byte, as the instrument's texts never hold one.
    const std::string_view text(source.data(), strnlen(source.data(), source.size()));
    const char* refusal = nullptr;
    switch (kind) {
      case Kind::Coord:
        send = BuildCoordRecords(text);
        refusal = kMsgNoCoordRecords;
        break;
      case Kind::Align:
        send.reserve(text.size() + kUploadEndLine.size());
        send.append(text);
        refusal = kMsgNoData;
        break;
      case Kind::Code:
        send = BuildCodeRecords(text);
        refusal = kMsgNoData;
        break;
    }
    // Nothing to send but the end line: refused before the prompt, with the device not opened
    // and the view, its caret and its undo as they were.
    if (send.empty()) {
      SetTransferDone(ctx, 1);
      ctx.prompter->Message(refusal);
      return 0;
    }
    send.append(kUploadEndLine);
    // The working text is the view's text (the main frame copied it before the command); it stays
    // so until the first packet is echoed, and the view is left alone meanwhile.
    TakeStartText(ctx, source);
  } catch (const std::bad_alloc&) {
    SetTransferDone(ctx, 1);
    ctx.prompter->Message(kMsgNoMemory);
    return 0;
  }

  if (!link.usb->Open(*ctx.prompter)) {  // the link has told the user
    SetTransferDone(ctx, 1);
    return 0;
  }
  SetTransferDone(ctx, 0);  // the run starts: from now on the display thread shows its progress
  if (lockFirst) DisableView(ctx);
  ctx.prompter->Message(kind == Kind::Code ? kPromptUpload : kPromptUsbUpload);
  if (!lockFirst) DisableView(ctx);

  RunLog sent;
  if (!SendUsbPackets(ctx, link, sent, send)) return EndAfterFailedWrite(ctx, sent, source);
  return EndAfterLastPacket(ctx, link, kind, sent, source);
}

}  // namespace

bool SendUsbPackets(RunContext& ctx, UsbRunLink& link, RunLog& sent, const std::string& text) {
  size_t p = 0;
  size_t r = text.size();
  char packet[kPacket];
  while (r > 0) {
    std::memset(packet, 0, sizeof packet);
    const size_t copied = std::min(r, kPacket);
    std::memcpy(packet, text.data() + p, copied);

    // The packet ends right after the first CR LF that lies wholly inside it.
    size_t n = copied;
    bool cut = false;
    for (size_t i = 0; i + 1 < kPacket; ++i) {
      if (packet[i] == '\r' && packet[i + 1] == '\n') {
        n = i + 2;
        std::memset(packet + n, 0, kPacket - n);
        cut = true;
        break;
      }
    }

    if (!link.usb->Write(packet, *ctx.prompter)) return false;
    if (cut) DelayMs(link.Settings().USBRevRowDelay);

    p += n;
    r -= n;
    if (r == 0) return true;  // the last packet is not echoed
    sent.Append(ctx, packet, strnlen(packet, kPacket));
  }
  return true;  // only an empty text gets here; every upload text holds at least the end line
}

int UsbUploadCoordThread(RunContext& ctx, UsbRunLink& link) { return UsbUpload(ctx, link, Kind::Coord); }
int UsbUploadAlignThread(RunContext& ctx, UsbRunLink& link) { return UsbUpload(ctx, link, Kind::Align); }
int UsbUploadCodeThread(RunContext& ctx, UsbRunLink& link) { return UsbUpload(ctx, link, Kind::Code); }

}  // namespace vlink
