#include "link/ComDownload.h"

#include <algorithm>
#include <cstring>

#include "formats/ControlBytes.h"
#include "platform/Tick.h"

namespace vlink {
namespace {

constexpr int kRecvSize = 512;
// While nothing comes, the wait for input ends at least this often so that the settings are read
// again: a time-out or handshake changed in the parameter dialog applies within this long.
constexpr uint32_t kSettingsLookMs = 100;

int TimeOut(RunContext& ctx, RunLog& received) {
  received.Settle(ctx);
  // Whatever came goes into the view whole before the message, as at the normal end: the view
  // shows the text only up to the last line feed, and the next command copies the view into the
  // working text, so a last line without one would be lost. With nothing received, the view keeps
  // the text it had.
  if (!received.Empty()) ShowDataWhole(ctx, true);  // the caret to the end
  ctx.prompter->Message(kMsgTimeOut);
  EnableView(ctx);
  ctx.port->Close();
  SetTransferDone(ctx, 1);
  return 0;
}

int Finish(RunContext& ctx, RunLog& received, bool vxr100) {
  received.Settle(ctx);
  // The whole text, not just the new tail: a command during the run (a conversion) may have
  // changed the view, and it must end up holding exactly what was received. Nothing changes it
  // after this: the message box blocks the menus until the run has ended.
  ShowDataWhole(ctx, true);  // the caret to the end
  ctx.prompter->Message(kMsgReceived);
  ShowData(ctx, false);
  ctx.port->Close();
  EnableView(ctx);
  if (vxr100) {
    ShowDataWhole(ctx);  // the caret at the start, where setting the text puts it
  } else {
    ShowData(ctx, true);
  }
  SetTransferDone(ctx, 1);
  return 1;
}

int ComDownload(RunContext& ctx, bool vxr100) {
  SetTransferDone(ctx, vxr100 ? 1 : 0);
  if (!ctx.port->Open(*ctx.prompter)) {  // the port has told the user
    SetTransferDone(ctx, 1);
    return 0;
  }
  const bool instrumentFirst = vxr100 && CurrentComSettings(ctx).Protol != 0;
  ctx.prompter->Message(instrumentFirst ? kPromptInstrumentFirst : kPromptPcFirst);

  DisableView(ctx);
  SetData(ctx, std::string());
  char recvBuf[kRecvSize] = {};
  RunLog received;

  uint32_t renewal = platform::GetTickCount();
  ctx.port->Purge(true, true);

  const char endByte = vxr100 ? formats::kEot : formats::kEtx;
  bool enqSent = false;
  for (;;) {
    const ComRunSettings settings = CurrentComSettings(ctx);
    const uint32_t timeOut = settings.ReceiveTimeOut < 0 ? 0u : uint32_t(settings.ReceiveTimeOut);
    const uint32_t elapsed = platform::GetTickCount() - renewal;
    if (elapsed > timeOut) return TimeOut(ctx, received);

    if (settings.Protol == 1 && !enqSent) {
      ctx.port->Write(&formats::kEnq, 1);
      enqSent = true;
    }

    const int waiting = ctx.port->BytesWaiting();
    if (waiting < 0) return TimeOut(ctx, received);  // the far side hung up: nothing more will come
    if (waiting == 0) {
      // Wait for input, the end of the time-out or the next look at the settings, instead of
      // polling.
      ctx.port->WaitForInput(std::min(timeOut - elapsed + 1, kSettingsLookMs));
      continue;
    }

    platform::Sleep(5);  // let more bytes gather
    renewal = platform::GetTickCount();
    const int n = std::min(waiting, kRecvSize);
    std::memset(recvBuf, 0, sizeof recvBuf);
    const int got = ctx.port->Read(recvBuf, n);
    if (got < 0) return TimeOut(ctx, received);

    // The whole chunk goes into the working text, zero bytes included: whatever the instrument
    // sent must reach the user, and bytes after a zero byte would otherwise be lost unseen.
    const size_t textLen = size_t(got);
    for (int i = 0; i < got; ++i) {
      const char c = recvBuf[i];
      if (c == '\n') {
        // The text up to the previous chunk, also when a command copied the lagging view back.
        received.Settle(ctx);
        ProgressStep(ctx);
      } else if (c == endByte) {
        received.Append(ctx, recvBuf, textLen);
        return Finish(ctx, received, vxr100);
      } else if (vxr100 && c == formats::kEtx && settings.Protol == 1) {
        ctx.port->Write(&formats::kAck, 1);
      }
    }
    received.Append(ctx, recvBuf, textLen);
  }
}

}  // namespace

int ComDownloadVxr100Thread(RunContext& ctx) { return ComDownload(ctx, true); }
int ComDownloadVxr200Thread(RunContext& ctx) { return ComDownload(ctx, false); }

}  // namespace vlink
