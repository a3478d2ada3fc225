#include "link/ComDownload.h"

#include <algorithm>
#include <cstring>

#include "platform/Tick.h"

namespace vlink {
namespace {

constexpr int kRecvSize = 512;

int TimeOut(RunContext& ctx) {
  ctx.prompter->Message(kMsgTimeOut);
  EnableView(ctx);
  ctx.port->Close();
  SetTransferDone(ctx, 1);
  return 0;
}

int Finish(RunContext& ctx, bool vxr100) {
  ProgressStep(ctx);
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

  uint32_t renewal = platform::GetTickCount();
  ctx.port->Purge(true, true);

  const char endByte = vxr100 ? EOT : ETX;
  bool enqSent = false;
  for (;;) {
    const ComRunSettings settings = CurrentComSettings(ctx);
    const uint32_t timeOut = settings.ReceiveTimeOut < 0 ? 0u : uint32_t(settings.ReceiveTimeOut);
    const uint32_t elapsed = platform::GetTickCount() - renewal;
    if (elapsed > timeOut) return TimeOut(ctx);

    if (settings.Protol == 1 && !enqSent) {
      ctx.port->Write(&ENQ, 1);
      enqSent = true;
    }

    const int waiting = ctx.port->BytesWaiting();
    if (waiting < 0) return TimeOut(ctx);  // the far side hung up: nothing more will come
    if (waiting == 0) {
      // Wait for input (or the end of the time-out) instead of polling.
      ctx.port->WaitForInput(timeOut - elapsed + 1);
      continue;
    }

    platform::Sleep(5);  // let more bytes gather
    renewal = platform::GetTickCount();
    const int n = std::min(waiting, kRecvSize);
    std::memset(recvBuf, 0, sizeof recvBuf);
    const int got = ctx.port->Read(recvBuf, n);
    if (got < 0) return TimeOut(ctx);

    // The chunk goes into the working text up to its first zero byte.
    const size_t textLen = strnlen(recvBuf, size_t(got));
    for (int i = 0; i < got; ++i) {
      const char c = recvBuf[i];
      if (c == '\n') {
        ProgressStep(ctx);  // the text up to the previous chunk
      } else if (c == endByte) {
        AppendData(ctx, recvBuf, textLen);
        return Finish(ctx, vxr100);
      } else if (vxr100 && c == ETX && settings.Protol == 1) {
        ctx.port->Write(&ACK, 1);
      }
    }
    AppendData(ctx, recvBuf, textLen);
  }
}

}  // namespace

int ComDownloadVxr100Thread(RunContext& ctx) { return ComDownload(ctx, true); }
int ComDownloadVxr200Thread(RunContext& ctx) { return ComDownload(ctx, false); }

}  // namespace vlink
