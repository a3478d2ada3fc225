#include "link/TransferRuns.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "link/LinkSettings.h"
#include "platform/Tick.h"

namespace vlink {

int DelayMs(int ms) {
  const uint32_t limit = ms < 0 ? 0u : static_cast<uint32_t>(ms);
  const uint32_t start = platform::GetTickCount();
  for (;;) {
    const uint32_t elapsed = platform::GetTickCount() - start;
    if (elapsed > limit) return 1;
    // Sleep until the first tick past the limit; the loop checks again after waking.
    platform::Sleep(limit - elapsed + 1);
  }
}

std::string GetData(RunContext& ctx) {
  std::lock_guard<std::mutex> lock(*ctx.dataMutex);
  return *ctx.data;
}

void SetData(RunContext& ctx, std::string text) {
  std::lock_guard<std::mutex> lock(*ctx.dataMutex);
  *ctx.data = std::move(text);
  ++*ctx.dataWrites;
}

void AppendData(RunContext& ctx, const char* bytes, size_t n) {
  std::lock_guard<std::mutex> lock(*ctx.dataMutex);
  ctx.data->append(bytes, n);
  ++*ctx.dataWrites;
}

void SetTransferDone(RunContext& ctx, uint8_t value) {
  {
    // Taken also while the display thread makes a step: an end waits for that step to finish.
    std::lock_guard<std::mutex> lock(ctx.doneMutex);
    ctx.transferDone->store(value);
    ctx.phase = value == 0 ? RunContext::Phase::Running : RunContext::Phase::Ended;
  }
  ctx.doneChanged.notify_all();
}

ComRunSettings ComSettingsNow() {
  const COM_SETTING s = SnapshotComSetting();
  return ComRunSettings{s.Protol, s.ReceiveTimeOut, s.RowDelay};
}

ComRunSettings CurrentComSettings(RunContext& ctx) {
  return ctx.comSettings ? ctx.comSettings() : ComRunSettings{};
}

void DisableView(RunContext& ctx) {
  ctx.view->Enable(false);
  ctx.view->SetReadOnly(true);
}

void EnableView(RunContext& ctx) {
  ctx.view->Enable(true);
  ctx.view->SetReadOnly(false);
}

namespace {
constexpr size_t kTailKept = 64;

std::string TailOf(const std::string& s) {
  return s.substr(s.size() - std::min(s.size(), kTailKept));
}

// Notes what the view now holds (under the view lock): its length and last bytes, and the caret.
void NoteView(RunContext& ctx, size_t length, std::string tail, bool caretAtEnd) {
  ctx.caretAtEnd = caretAtEnd;
  ctx.viewKnown = true;
  ctx.viewLen = length;
  ctx.viewTail = std::move(tail);
}
}  // namespace

void ShowData(RunContext& ctx, bool caretToEnd) {
  std::lock_guard<std::mutex> viewLock(ctx.viewMutex);
  std::string piece;
  bool append = false;
  size_t newLen = 0;
  std::string newTail;
  {
    std::lock_guard<std::mutex> lock(*ctx.dataMutex);
    const std::string& d = *ctx.data;
    // The view holds what this run gave it last; when the working text still starts with that,
    // only the tail is new.
    append = ctx.viewKnown && d.size() >= ctx.viewLen &&
             d.compare(ctx.viewLen - ctx.viewTail.size(), ctx.viewTail.size(), ctx.viewTail) == 0;
    piece = append ? d.substr(ctx.viewLen) : d;
    newLen = d.size();
    newTail = TailOf(d);
  }
  // The view already shows this text with the caret where it is wanted.
  if (append && piece.empty() && (!caretToEnd || ctx.caretAtEnd)) return;
  // The view is read-only during a run; the work area's system changes are allowed regardless.
  if (append) {
    if (!piece.empty()) ctx.view->AppendText(piece);
  } else {
    ctx.view->SetText(piece);
  }
  if (caretToEnd) ctx.view->CaretToEnd();
  NoteView(ctx, newLen, std::move(newTail), caretToEnd || (append && piece.empty() && ctx.caretAtEnd));
}

void ShowDataWhole(RunContext& ctx, bool caretToEnd) {
  std::lock_guard<std::mutex> viewLock(ctx.viewMutex);
  std::string text = GetData(ctx);
  ctx.view->SetText(text);
  if (caretToEnd) ctx.view->CaretToEnd();
  NoteView(ctx, text.size(), TailOf(text), caretToEnd || text.empty());
}

void TakeStartText(RunContext& ctx, const std::string& start) {
  SetData(ctx, start);
  std::lock_guard<std::mutex> viewLock(ctx.viewMutex);
  NoteView(ctx, start.size(), TailOf(start), false);
}

void RunLog::Append(RunContext& ctx, const char* bytes, size_t n) {
  if (n == 0) return;  // nothing to log: an upload's start text stays until a real piece
  std::lock_guard<std::mutex> lock(*ctx.dataMutex);
  Repair(ctx);
  ctx.data->append(bytes, n);
  m_all.append(bytes, n);
  m_writesThen = ++*ctx.dataWrites;
}

void RunLog::Settle(RunContext& ctx) {
  std::lock_guard<std::mutex> lock(*ctx.dataMutex);
  Repair(ctx);
}

void RunLog::PutBackStart(RunContext& ctx, const std::string& start) const {
  SetData(ctx, start);
  if (Empty()) {
    ShowData(ctx, false);
  } else {
    ShowDataWhole(ctx);
  }
}

void RunLog::Repair(RunContext& ctx) {
  // No write since the log's own: the working text is the log.
  if (m_writesThen == *ctx.dataWrites) return;
  *ctx.data = m_all;
  m_writesThen = ++*ctx.dataWrites;
}

int DisplayRefreshThread(RunContext& ctx) {
  using Phase = RunContext::Phase;
  // The first look comes a full second after the start.
  DelayMs(1000);
  std::unique_lock<std::mutex> lock(ctx.doneMutex);
  while (ctx.phase != Phase::Ended) {
    // Each step is made under the lock, so that no step is under way or follows once the worker
    // has ended the run.
    if (ctx.phase == Phase::Running) ShowData(ctx, false);
    // A second, or less when the worker ends the run meanwhile.
    ctx.doneChanged.wait_for(lock, std::chrono::milliseconds(1000),
                             [&] { return ctx.phase == Phase::Ended; });
  }
  ctx.transferDone->store(1);
  return 1;
}

TransferRuns::~TransferRuns() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] { return m_live == 0; });
}

bool TransferRuns::Launch(std::function<void()> body) {
  try {
    std::thread([this, body = std::move(body)]() mutable {
      body();
      body = nullptr;  // what the run held goes before the run counts as ended
      std::lock_guard<std::mutex> lock(m_mutex);
      if (--m_live == 0) m_idle.notify_all();
    }).detach();
    return true;
  } catch (const std::system_error&) {  // no thread could be made: the slot must not stay taken
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_live == 0) m_idle.notify_all();
    return false;
  }
}

bool TransferRuns::Start(std::function<void()> worker, std::function<void()> display) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_live != 0) return false;
    m_live = display ? 2 : 1;
  }
  if (!Launch(std::move(worker))) {
    if (display) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (--m_live == 0) m_idle.notify_all();
    }
    return false;
  }
  if (display) Launch(std::move(display));
  return true;
}

bool TransferRuns::Active() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_live != 0;
}

bool TransferRuns::WaitIdle(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_live == 0; });
}

TransferRuns& TheTransferRuns() {
  // Never destroyed: a worker may still be inside a message box when the process exits.
  static TransferRuns* runs = new TransferRuns;
  return *runs;
}

}  // namespace vlink
