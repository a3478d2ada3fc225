#include "link/ComDownload.h"

#include <algorithm>
#include <cstring>

#include "platform/Tick.h"

namespace vlink {
namespace {

constexpr int kRecvSize = 512;

// What the run has received, kept beside the working text: the main frame copies the view back
// into the working text before every command, also during a run, and the view lags behind by the
// chunks since the last line feed. Those chunks must not be lost, so a working text that no longer
// holds everything received is put right before it grows.
class Received {
 public:
  void Append(RunContext& ctx, const char* bytes, size_t n) {
    std::lock_guard<std::mutex> lock(*ctx.dataMutex);
    Repair(*ctx.data);
    ctx.data->append(bytes, n);
    m_all.append(bytes, n);
  }
  void Settle(RunContext& ctx) {
    std::lock_guard<std::mutex> lock(*ctx.dataMutex);
    Repair(*ctx.data);
  }

 private:
  void Repair(std::string& data) const {
    // Equal length and equal last bytes: the text is ours (the copy-back never lengthens it).
    const size_t tail = std::min<size_t>(m_all.size(), 64);
    if (data.size() == m_all.size() &&
        data.compare(data.size() - tail, tail, m_all, m_all.size() - tail, tail) == 0)
      return;
    data = m_all;
  }
  std::string m_all;
};

int TimeOut(RunContext& ctx, Received& received) {
  received.Settle(ctx);
  ctx.prompter->Message(kMsgTimeOut);
  EnableView(ctx);
  ctx.port->Close();
  SetTransferDone(ctx, 1);
  return 0;
}

int Finish(RunContext& ctx, Received& received, bool vxr100) {
  received.Settle(ctx);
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
  Received received;

  uint32_t renewal = platform::GetTickCount();
  ctx.port->Purge(true, true);

  const char endByte = vxr100 ? EOT : ETX;
  bool enqSent = false;
  for (;;) {
    const ComRunSettings settings = CurrentComSettings(ctx);
    const uint32_t timeOut = settings.ReceiveTimeOut < 0 ? 0u : uint32_t(settings.ReceiveTimeOut);
    const uint32_t elapsed = platform::GetTickCount() - renewal;
    if (elapsed > timeOut) return TimeOut(ctx, received);

    if (settings.Protol == 1 && !enqSent) {
      ctx.port->Write(&ENQ, 1);
      enqSent = true;
    }

    const int waiting = ctx.port->BytesWaiting();
    if (waiting < 0) return TimeOut(ctx, received);  // the far side hung up: nothing more will come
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
      } else if (vxr100 && c == ETX && settings.Protol == 1) {
        ctx.port->Write(&ACK, 1);
      }
    }
    received.Append(ctx, recvBuf, textLen);
  }
}

}  // namespace

int ComDownloadVxr100Thread(RunContext& ctx) { return ComDownload(ctx, true); }
int ComDownloadVxr200Thread(RunContext& ctx) { return ComDownload(ctx, false); }

}  // namespace vlink
