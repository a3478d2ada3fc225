#include "tests/replay/RunReplay.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "formats/Lists.h"
#include "formats/Vxr100.h"
#include "link/ComDownload.h"
#include "link/ComUpload.h"
#include "link/TransferRuns.h"
#include "link/UploadRecords.h"
#include "tests/replay/ReplayParts.h"
#include "tests/replay/ReplayPort.h"
#include "tests/replay/VirtualClock.h"

namespace replay {
namespace {

using namespace std::string_literals;

// One run's parts, bound into its context.
struct Bench {
  explicit Bench(int protol, int timeOut, int rowDelay) {
    ctx.view = &view;
    ctx.prompter = &prompter;
    ctx.port = &port;
    ctx.data = &data;
    ctx.dataMutex = &mutex;
    ctx.dataWrites = &writes;
    ctx.transferDone = &done;
    ctx.comSettings = [this, protol, timeOut, rowDelay] {
      if (onSettings) onSettings();
      return vlink::ComRunSettings{protol, timeOut, rowDelay};
    };
  }
  std::function<void()> onSettings;  // each time the run looks at its settings
  FakeView view;
  Prompter prompter;
  ReplayPort port;
  std::string data;
  uint64_t writes = 0;
  std::mutex mutex;
  std::atomic<uint8_t> done{0};
  vlink::RunContext ctx;
};

std::string Join(const std::vector<std::string>& pieces, size_t from = 0) {
  std::string all;
  for (size_t i = from; i < pieces.size(); ++i) all += pieces[i];
  return all;
}

size_t CountCrLf(std::string_view s) {
  size_t n = 0;
  for (size_t pos = s.find("\r\n"); pos != std::string_view::npos; pos = s.find("\r\n", pos + 2)) ++n;
  return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What every run leaves once it has ended after opening the port.
std::string CheckEnded(Bench& b) {
  if (b.done.load() != 1) return "flag not 1 at the end";
  if (!b.view.enabled || b.view.readOnly) return "view left disabled";
  if (b.port.open) return "port left open";
  if (b.port.closes != 1) return "port closed " + std::to_string(b.port.closes) + " times";
  return {};
}

}  // namespace

std::string ReplayDownload(const uint8_t* input, size_t size) {
  Reader r(input, size);
  const uint8_t mode = r.Byte();
  const bool vxr100 = (mode & 1) != 0;
  const int protol = (mode >> 1) & 3;  // only 1 is the handshake
  const int timeOut = r.Byte() * 16;
  vclock::Set(r.U32());  // any start, also just before the counter wraps

  Bench b(protol, timeOut, 0);
  b.view.text = "text before the run";
  b.done = (mode >> 3) & 1;

  // The instrument's script: bytes, hang-ups and failed reads at growing times, and the main
  // frame copying the view back into the working text as it does before every command.
  uint32_t at = 0;
  bool viewReplaced = false;
  while (!r.Empty()) {
    const uint8_t op = r.Byte();
    at += uint32_t(op >> 2) * 7;
    switch (op & 3) {
      case 0: {
        const size_t len = r.Byte();
        b.port.Schedule(at, {ReplayPort::Kind::Data, r.Bytes(len), {}});
        break;
      }
      case 1: {
        // A command: the frame copies the view into the working text; a file opened then also
        // replaces the view.
        const bool opensFile = (op & 4) != 0;
        if (opensFile) viewReplaced = true;
        b.port.Schedule(at, {ReplayPort::Kind::Hook, {}, [&b, opensFile] {
                               vlink::SetData(b.ctx, b.view.text);
                               if (opensFile) b.view.text = "a file opened meanwhile";
                             }});
        break;
      }
      case 2: b.port.Schedule(at, {ReplayPort::Kind::HangUp, {}, {}}); break;
      case 3: b.port.Schedule(at, {ReplayPort::Kind::ReadError, {}, {}}); break;
    }
  }

  const int result = vxr100 ? vlink::ComDownloadVxr100Thread(b.ctx) : vlink::ComDownloadVxr200Thread(b.ctx);

  const std::string& received = b.port.received;
  if (b.data != received) return "working text is not every byte received";
  if (std::string e = CheckEnded(b); !e.empty()) return e;

  const char endByte = vxr100 ? formats::kEot : formats::kEtx;
  const size_t end = received.find(endByte);
  if ((result == 1) != (end != std::string::npos)) return "result does not match the end byte";
  if (result != 0 && result != 1) return "bad result";

  std::string expectedWrites;
  if (protol == 1) {
    expectedWrites += formats::kEnq;
    if (vxr100) {
      const std::string_view scanned = std::string_view(received).substr(0, end);
      expectedWrites += std::string(size_t(std::count(scanned.begin(), scanned.end(), formats::kEtx)), formats::kAck);
    }
  }
  if (b.port.attempted != expectedWrites) return "sent other than ENQ and one ACK per ETX";

  const char* prompt = vxr100 && protol != 0 ? vlink::kPromptInstrumentFirst : vlink::kPromptPcFirst;
  const std::vector<std::string> messages{prompt, result == 1 ? vlink::kMsgReceived : vlink::kMsgTimeOut};
  if (b.prompter.messages != messages) return "messages";

  if (result == 1) {
    if (b.view.text != b.data) return "view differs from the working text after the end byte";
    if (b.view.caret != (vxr100 ? 0 : b.data.size())) return "caret";
  } else if (!received.empty()) {
    // Everything received is in the view at a time-out or hang-up too, the last line without
    // its line feed included: the next command copies the view into the working text.
    if (b.view.text != b.data) return "view differs from the working text after a time-out";
    if (b.view.caret != b.data.size()) return "caret after a time-out";
  } else if (b.view.changes != 0 || (!viewReplaced && b.view.text != "text before the run")) {
    return "nothing received, yet the view changed";
  }
  if (result == 0) {
    // A time-out comes only after more than ReceiveTimeOut ms of silence since the last read, and
    // never while bytes wait that came within that time.
    if (!b.port.faulted) {
      const uint32_t renewal = b.port.lastReadAt;
      if (b.port.closedAt - renewal <= uint32_t(timeOut)) return "time-out before its time";
      if (b.port.waitingAtClose && b.port.oldestWaitingAt - renewal <= uint32_t(timeOut))
        return "time-out while bytes were waiting";
    }
  }
  return {};
}

namespace {

// An upload replay's input: the run and its settings, the view's text, the instrument's replies.
struct UploadInput {
  int worker = 0;        // which upload (see RunUpload)
  int protol = 0;
  int copyEvery = 0;     // a command at every copyEvery-th look at the settings; 0: none
  uint8_t rowDelay = 0;  // also how many leading frames a raw frame upload does not echo (% 4)
  int failFrom = 0;      // writes from this one on (1-based) fail; 0: none
  std::string text;      // the view's text at the start
  std::vector<ReplayPort::Reply> replies;
};

UploadInput DecodeUpload(const uint8_t* input, size_t size) {
  Reader r(input, size);
  UploadInput in;
  const uint8_t mode = r.Byte();
  in.worker = mode % 7;
  in.protol = (mode / 7) % 4;
  in.copyEvery = mode / 28;
  in.rowDelay = r.Byte();
  const uint8_t failByte = r.Byte();
  in.failFrom = failByte < 200 ? 0 : failByte - 199;
  const size_t textLen = r.Byte() | size_t(r.Byte()) << 8;
  in.text = r.Bytes(textLen);
  while (!r.Empty()) {
    const uint8_t x = r.Byte();
    if (x & 0x80) {
      in.replies.push_back({uint32_t(x & 0x7F) * 64, "\x06\r\n"});
    } else {
      const size_t len = x % 8;
      const uint32_t delay = uint32_t(r.Byte()) * 40;
      in.replies.push_back({delay, r.Bytes(len)});
    }
  }
  return in;
}

// What an upload run had to send, and how it ended.
struct UploadRun {
  std::string send;          // what the run must build from the view's text
  bool built = true;         // false: the text did not build, so nothing may go out
  std::string buildMessage;  // the message of a failed build
  bool frames = false;       // sent as frames, else as lines
  size_t unechoed = 0;       // leading pieces sent that the view does not show
  int result = 0;
};

UploadRun RunUpload(Bench& b, const UploadInput& in) {
  b.view.text = in.text;
  b.port.failWritesFrom = in.failFrom;
  b.port.replies = in.replies;
  // Commands of the user: every copyEvery-th time the run looks at its settings, the frame copies
  // into the working text the view as it stood at the run's previous look (it read the view just
  // before the run echoed a piece).
  if (in.copyEvery != 0) {
    b.onSettings = [&b, copyEvery = in.copyEvery, viewBefore = b.view.text, looks = 0]() mutable {
      if (++looks % copyEvery == 0) vlink::SetData(b.ctx, viewBefore);
      viewBefore = b.view.text;
    };
  }

  // What the run must build from the view's text (it ends at a zero byte).
  const std::string cut = CutAtNul(in.text);
  UploadRun run;
  auto raw = [&in](const std::string&, std::string& out, std::string&) {
    out = in.text;
    return true;
  };
  switch (in.worker) {
    case 0: {
      std::string f;
      const formats::Result res = formats::BuildCoordFrames(cut, f);
      run.built = res.ok;
      run.buildMessage = res.message;
      run.send = std::string(vlink::kVxr100CoordHeader) + f;
      run.frames = true;
      run.unechoed = 2;
      run.result = vlink::ComUploadVxr100CoordThread(b.ctx);
      break;
    }
    case 1: {
      const formats::Result res = formats::BuildPcodeFrames(cut, run.send);
      run.built = res.ok;
      run.buildMessage = res.message;
      run.frames = true;
      run.result = vlink::ComUploadPcodeThread(b.ctx);
      break;
    }
    // The line uploads are refused, before their prompt, when they would send only the end line.
    case 2:
      run.send = cut;
      run.built = !run.send.empty();
      run.buildMessage = run.built ? "" : vlink::kMsgNoData;
      run.result = vlink::ComUploadAlignThread(b.ctx);
      break;
    case 3:
      run.send = vlink::BuildCoordRecords(cut);
      run.built = !run.send.empty();
      run.buildMessage = run.built ? "" : vlink::kMsgNoCoordRecords;
      run.result = vlink::ComUploadVxr200CoordThread(b.ctx);
      break;
    case 4:
      run.send = vlink::BuildCodeRecords(cut);
      run.built = !run.send.empty();
      run.buildMessage = run.built ? "" : vlink::kMsgNoData;
      run.result = vlink::ComUploadVxr200CodeThread(b.ctx);
      break;
    case 5:
      run.send = in.text;
      run.frames = true;
      run.unechoed = in.rowDelay % 4;
      run.result = vlink::ComUploadFrames(b.ctx, raw, int(run.unechoed));
      break;
    default:
      run.send = in.text;
      run.result = vlink::ComUploadLines(b.ctx, raw);
      break;
  }
  return run;
}

// The records say what the list says: one "/Dg " record per counted line, one "/Dh " record per
// field of the first line.
std::string CheckRecords(int worker, const std::string& cut, const std::string& send) {
  if (worker == 3) {
    const size_t records = CountCrLf(send);
    if (records != size_t(formats::CountCoordLines(cut))) return "coordinate records differ from the line count";
    for (size_t pos = 0; pos < send.size(); pos = send.find("\r\n", pos) + 2)
      if (send.compare(pos, 4, "/Dg ") != 0) return "coordinate record without its tag";
  }
  if (worker == 4) {
    const std::string_view line = std::string_view(cut).substr(0, cut.find("\r\n"));
    const size_t fields =
        line.empty() ? 0 : size_t(std::count(line.begin(), line.end(), ',')) + (line.back() == ',' ? 0 : 1);
    if (CountCrLf(send) != fields) return "code records differ from the fields";
  }
  return {};
}

std::string CheckUpload(Bench& b, const UploadInput& in, const UploadRun& run) {
  if (std::string e = CheckRecords(in.worker, CutAtNul(in.text), run.send); !e.empty()) return e;

  if (!run.built) {
    if (run.result != 0 || b.port.opens != 0 || b.view.changes != 0 || b.done != 1) return "failed build went on";
    if (run.buildMessage.empty() ? !b.prompter.messages.empty()
                                 : b.prompter.messages != std::vector<std::string>{run.buildMessage})
      return "failed build's message";
    return {};
  }
  if (b.port.opens != 1) return "port not opened";
  if (std::string e = CheckEnded(b); !e.empty()) return e;
  if (b.prompter.messages.empty() || b.prompter.messages.front() != vlink::kPromptUpload) return "prompt";

  const std::string sent = Join(b.port.writes);
  std::string full;
  if (run.frames) {
    const size_t last = run.send.rfind("\x03\r\n");
    full = last == std::string::npos ? std::string() : run.send.substr(0, last + 3);
  } else {
    full = run.send + "\x04\r\n";
  }
  if (!StartsWith(full, sent)) return "sent bytes that were not built";

  if (run.result == 2) {
    if (b.prompter.messages.back() != vlink::kMsgDone) return "end message";
    if (sent != full) return "normal end without sending everything";
    std::string echo;
    if (run.frames) {
      for (size_t i = 0; i < b.port.writes.size(); ++i) {
        const std::string& piece = b.port.writes[i];
        if (piece.size() > 150 || (!EndsWith(piece, "\x03\r\n") && piece.size() != 128)) return "frame piece cut wrongly";
        if (i >= run.unechoed) echo += CutAtNul(piece);
      }
    } else {
      const auto& w = b.port.writes;
      if (w.empty() || w.back() != "\x04\r\n") return "no end line";
      for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (!EndsWith(w[i], "\r\n") && i + 2 != w.size()) return "line piece cut wrongly";
        if (w[i].find("\r\n") + 2 != w[i].size() && EndsWith(w[i], "\r\n")) return "two lines in one piece";
        echo += CutAtNul(w[i]);
      }
    }
    if (echo.empty()) {
      // Nothing to echo (nothing but the end line went out): the user's text stays where it was,
      // and the view is never touched, so its undo survives.
      if (b.data != in.text) return "nothing echoed, yet the working text changed";
      if (b.view.changes != 0) return "nothing echoed, yet the view was changed";
    } else {
      if (b.data != echo) return "working text is not the echo of what was sent";
      if (b.view.text != b.data) return "view differs from the working text";
    }
  } else if (run.result == 0) {
    if (b.prompter.messages.back() != vlink::kMsgReplyError) return "failure message";
    if (b.data != in.text) return "working text not set back to the start text";
    if (b.view.text != in.text) return "view not set back to the start text";
    const bool mayFail = in.failFrom != 0 || (run.frames && in.protol == 1);
    if (!mayFail) return "failed without a cause";
  } else {
    return "bad result";
  }
  return {};
}

}  // namespace

std::string ReplayUpload(const uint8_t* input, size_t size) {
  const UploadInput in = DecodeUpload(input, size);
  vclock::Set(0xFFFFF000u);  // the run crosses the counter's wrap
  Bench b(in.protol, 10000, in.rowDelay);
  const UploadRun run = RunUpload(b, in);
  return CheckUpload(b, in, run);
}

std::string ReplayView(const uint8_t* input, size_t size) {
  Reader r(input, size);
  Bench b(0, 0, 0);
  b.view.text = r.Bytes(r.Byte());
  while (!r.Empty()) {
    const uint8_t op = r.Byte();
    switch (op % 6) {
      case 0: {  // the run appends what it received or sent
        const std::string bytes = r.Bytes(op / 6);
        vlink::AppendData(b.ctx, bytes.data(), bytes.size());
        break;
      }
      case 1: vlink::ProgressStep(b.ctx); break;
      case 2: vlink::ShowData(b.ctx, false); break;
      case 3: vlink::ShowDataWhole(b.ctx); break;
      case 4: vlink::SetData(b.ctx, b.view.text); break;  // the main frame, before a command
      case 5: vlink::SetData(b.ctx, std::string()); break;  // a run starts
    }
    if (op % 6 >= 1 && op % 6 <= 3 && b.view.text != vlink::GetData(b.ctx)) return "view differs after a step";
  }
  return {};
}

}  // namespace replay
