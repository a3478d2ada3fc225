#pragma once
// What every download and upload run shares: the one-run-at-a-time rule, the run context (work
// area, prompter, port, working text and run flag), the view's progress steps, DelayMs and the
// display thread of the uploads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "formats/ControlBytes.h"  // the bytes the runs send and watch for
#include "link/Port.h"
#include "link/Seams.h"

namespace vlink {

// Texts shown by the runs (UTF-8).
inline constexpr char kMsgBusy[] = "正在通讯，请等待当前传输结束!";
inline constexpr char kMsgNoMemory[] = "内存分配失败!";
inline constexpr char kMsgReceived[] = "数据接收完成!";
inline constexpr char kMsgTimeOut[] = "通讯超时!";
inline constexpr char kMsgReplyError[] = "设备应答错误!";
inline constexpr char kMsgDone[] = "通讯结束!";

// Waits until more than ms milliseconds have passed on the tick counter (measured as an unsigned
// difference, so the wait ends on time across the counter's wrap). Sleeps instead of spinning.
// A negative ms waits as 0 does. Returns 1.
int DelayMs(int ms);

// The link settings the serial runs read each time they use them, so that a change made in the
// parameter dialog during a run applies from then on.
struct ComRunSettings {
  int Protol = 0;
  int ReceiveTimeOut = 10000;
  int RowDelay = 800;
};

// g_ComSetting as it stands: what the application's serial runs read at each use.
ComRunSettings ComSettingsNow();

// Everything one run works on. The application binds the real view, message box, port and the
// members of the application object; tests bind their own.
struct RunContext {
  IWorkArea* view = nullptr;
  IPrompter* prompter = nullptr;
  IPort* port = nullptr;                        // serial runs only
  std::string* data = nullptr;                  // the working text (GBK)
  std::mutex* dataMutex = nullptr;              // guards *data and *dataWrites
  // How many times the working text has been written, by the run and by anyone else (a command
  // copying the view into it among them): whoever writes it counts the write.
  uint64_t* dataWrites = nullptr;
  std::atomic<uint8_t>* transferDone = nullptr; // the run flag
  std::function<ComRunSettings()> comSettings;  // serial runs only

  // --- state of the run itself ---
  // What the view was last given by this run, so that a progress step sends only the new tail.
  std::mutex viewMutex;
  bool viewKnown = false;
  size_t viewLen = 0;
  std::string viewTail;  // the last bytes of that text, to recognise it as a prefix
  bool caretAtEnd = false;
  // Where the run stands, as its display thread follows it (under doneMutex). The flag alone does
  // not say: it reads 0 from start-up on, before any run has started. The worker's setting of the
  // flag to 0 starts the run; setting it to anything else ends it.
  enum class Phase { NotStarted, Running, Ended };
  Phase phase = Phase::NotStarted;
  // Wakes the display thread when the worker starts or ends the run.
  std::mutex doneMutex;
  std::condition_variable doneChanged;
};

// Working text and flag, always under their lock. Each write counts.
std::string GetData(RunContext& ctx);
void SetData(RunContext& ctx, std::string text);
void AppendData(RunContext& ctx, const char* bytes, size_t n);
// Sets the flag: 0 starts the run, anything else ends it. Once a call that ends the run has
// returned, the display thread shows nothing more: an upload makes its last display step itself,
// before its end message and before the view takes the keyboard again.
void SetTransferDone(RunContext& ctx, uint8_t value);
ComRunSettings CurrentComSettings(RunContext& ctx);

// The view during a run.
void DisableView(RunContext& ctx);  // disabled and read-only
void EnableView(RunContext& ctx);   // enabled and editable again
// Makes the view show the working text. It sends only the new tail when the view already holds
// the rest; the caret goes to the end when asked.
void ShowData(RunContext& ctx, bool caretToEnd);
// Replaces the view's whole text with the working text: the caret goes to the start, or to the
// end when asked.
void ShowDataWhole(RunContext& ctx, bool caretToEnd = false);
// An upload's start: the working text is the start text the view holds. While it stays that text,
// showing it leaves the view alone (and the user's undo with it).
void TakeStartText(RunContext& ctx, const std::string& start);
// A progress step: the working text in the view, the caret at the end.
inline void ProgressStep(RunContext& ctx) { ShowData(ctx, true); }

// The run's log, kept beside the working text: what a download has received, or what an upload
// has sent and echoed. The main frame copies the view back into the working text before every
// command, also during a run, and the view lags behind the log (a download shows it at line feeds,
// the USB uploads only through the display thread, and any copy may fall between an append and
// its progress step). Nothing of the log may be lost that way, so a working text that no longer
// holds the whole log is put right before it grows or is shown. The working text holds the log
// exactly as long as nobody has written it since the log last did: the write count says so, at a
// constant cost whatever the text's size. (An upload's working text is its start text until the
// first piece: that first piece replaces it.)
class RunLog {
 public:
  void Append(RunContext& ctx, const char* bytes, size_t n);
  void Settle(RunContext& ctx);
  bool Empty() const { return m_all.empty(); }
  // Makes the start text of an upload the working text again and shows it. A view that still holds
  // it (nothing was echoed) is left as it is; else the whole text is replaced.
  void PutBackStart(RunContext& ctx, const std::string& start) const;

 private:
  void Repair(RunContext& ctx);
  std::string m_all;
  std::optional<uint64_t> m_writesThen;  // the write count when the log last wrote the text
};

// The display thread of an upload: after 1000 ms, and then every 1000 ms while the run is going
// on, it shows the working text (the caret stays where it is). It shows nothing before the worker
// has started the run (the view is still the user's) and nothing after the run has ended. Sets
// the flag to 1 and returns 1.
int DisplayRefreshThread(RunContext& ctx);

// The one-run-at-a-time rule. A run is active from its start until its worker and its display
// thread have both ended.
class TransferRuns {
 public:
  TransferRuns() = default;
  ~TransferRuns();  // waits for the threads it started
  TransferRuns(const TransferRuns&) = delete;
  TransferRuns& operator=(const TransferRuns&) = delete;

  // Starts the worker and, when given, the display thread, and returns at once. Starts nothing
  // and returns false while a run is active (or when no thread can be made).
  bool Start(std::function<void()> worker, std::function<void()> display = {});
  bool Active() const;
  // Waits until no run is active; false when timeoutMs passed first.
  bool WaitIdle(uint32_t timeoutMs);

 private:
  bool Launch(std::function<void()> body);
  mutable std::mutex m_mutex;
  std::condition_variable m_idle;
  int m_live = 0;
};

// The process's one instance.
TransferRuns& TheTransferRuns();

}  // namespace vlink
