#include "tests/replay/UsbReplay.h"

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "link/UploadRecords.h"
#include "link/UsbIdentity.h"
#include "link/usb/Ostrel_UsbBulk.h"
#include "link/usb/UsbDownload.h"
#include "link/usb/UsbUpload.h"
#include "tests/replay/ReplayParts.h"
#include "tests/replay/VirtualClock.h"
#include "tests/sim/UsbSim.h"

namespace replay {
namespace {

// The single-instance guard of the link keeps its lock in the runtime folder: one of our own,
// removed again when the process ends.
void UseOwnRuntimeFolder() {
  static char folder[] = "/tmp/usbreplay.XXXXXX";
  static const bool done = [] {
    if (mkdtemp(folder) == nullptr) return false;
    setenv("XDG_RUNTIME_DIR", folder, 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)done;
}

// One USB run's parts on a freshly plugged simulated device.
struct UsbBench {
  UsbBench(int timeOut, int rowDelay) {
    UseOwnRuntimeFolder();
    usbsim::Reset();
    usbsim::SetReadWaitMs(0);  // an empty queue answers at once, as a time-out would
    SetUsbIdentityVxr260();
    dev = usbsim::AddDevice({});
    usb.emplace();
    link.usb = &*usb;
    // The download looks at its settings once per failed read: the moment where a command of
    // the user (queued by the replay for that failed read) happens.
    link.settings = [this, timeOut, rowDelay] {
      auto hook = hooks.find(++settingsCalls);
      if (hook != hooks.end()) hook->second();
      return vlink::UsbRunSettings{timeOut, rowDelay};
    };
    ctx.view = &view;
    ctx.prompter = &prompter;
    ctx.data = &data;
    ctx.dataMutex = &mutex;
    ctx.dataWrites = &writes;
    ctx.transferDone = &done;
  }
  // Closes what the run left open, as the exit does; then nothing may stay open or misused.
  std::string End() {
    usb.reset();
    const std::vector<std::string> faults = usbsim::TakeFaults();
    if (!faults.empty()) return "library misused: " + faults.front();
    if (usbsim::OpenHandles() != 0) return "device handle left open";
    return {};
  }
  int dev = 0;
  int settingsCalls = 0;
  std::map<int, std::function<void()>> hooks;
  std::optional<CUsbBulk> usb;
  vlink::UsbRunLink link;
  FakeView view;
  Prompter prompter;
  std::string data;
  uint64_t writes = 0;
  std::mutex mutex;
  std::atomic<uint8_t> done{0};
  vlink::RunContext ctx;
};

}  // namespace

std::string ReplayUsbDownload(const uint8_t* input, size_t size) {
  Reader r(input, size);
  const int timeOut = r.Byte() * 16;
  vclock::Set(r.U32());
  UsbBench b(timeOut, 0);
  b.view.text = "text before the run";

  // What the device's reads bring, in order.
  struct Step {
    std::string kept;  // what the working text keeps of it
    bool etx = false;
    bool unplug = false;
  };
  std::vector<Step> steps;
  int failedReads = 0;
  bool viewReplaced = false;
  while (!r.Empty()) {
    const uint8_t op = r.Byte();
    switch (op & 3) {
      case 0:
      case 3: {
        const std::string packet = r.Bytes(size_t(r.Byte()) % 65);
        if (op & 3) usbsim::QueueReadThenUnplug(b.dev, packet);
        else usbsim::QueueRead(b.dev, packet);
        steps.push_back({CutAtNul(packet), packet.find(formats::kEtx) != std::string::npos, (op & 3) == 3});
        break;
      }
      case 1: {
        usbsim::QueueReadError(b.dev);
        steps.push_back({});
        ++failedReads;
        // After this failed read, a command: the frame copies the view into the working text;
        // a file opened also replaces the view.
        const bool copyBack = (op & 4) != 0;
        const bool opensFile = (op & 8) != 0;
        viewReplaced = viewReplaced || opensFile;
        if (copyBack || opensFile)
          b.hooks[failedReads] = [&b, opensFile] {
            vlink::SetData(b.ctx, b.view.text);
            if (opensFile) b.view.text = "a file opened meanwhile";
          };
        break;
      }
      case 2:
        usbsim::QueueReadUnplug(b.dev);
        steps.push_back({{}, false, true});
        ++failedReads;
        break;
    }
  }

  const int result = vlink::UsbDownloadThread(b.ctx, b.link);
  const bool stillOpen = b.usb->IsOpen();
  // Each bulk read on the attached device takes one step; a time-out may come before the last.
  const size_t taken = std::min(steps.size(), size_t(usbsim::ReadCount(b.dev)));
  if (std::string e = b.End(); !e.empty()) return e;

  std::string expected;
  bool etx = false;
  for (size_t i = 0; i < taken; ++i) {
    expected += steps[i].kept;
    if (steps[i].etx) {
      etx = true;
      break;
    }
    if (steps[i].unplug) break;
  }
  if (b.data != expected) return "working text is not every packet received";
  if (result != (etx ? 1 : 0)) return "result does not match the ETX";
  // The prompt, then the reconnect's message after each failed read that finds no device, then
  // the end.
  const std::vector<std::string>& messages = b.prompter.messages;
  if (messages.size() < 2 || messages.front() != vlink::kPromptUsbDownload ||
      messages.back() != (etx ? vlink::kMsgReceived : vlink::kMsgTimeOut))
    return "messages";
  for (size_t i = 1; i + 1 < messages.size(); ++i)
    if (messages[i] != "设备打开失败!") return "message while reading: " + messages[i];
  if (b.done.load() != 1) return "flag not 1 at the end";
  if (!b.view.enabled || b.view.readOnly) return "view left disabled";
  if (etx && stillOpen) return "device left open after the ETX";
  if (!b.data.empty()) {
    // At the ETX and at a time-out alike the view holds everything received, the last line
    // without its line feed included: the next command copies the view into the working text.
    if (b.view.text != b.data || b.view.caret != b.data.size())
      return etx ? "view after the ETX" : "view after a time-out";
  } else if (b.view.changes != 0 || (!viewReplaced && b.view.text != "text before the run")) {
    // Nothing received, however the run ended: the view keeps the user's text, its caret and its
    // undo.
    return "nothing received, yet the view changed";
  }
  return {};
}

std::string ReplayUsbUpload(const uint8_t* input, size_t size) {
  Reader r(input, size);
  const uint8_t mode = r.Byte();
  const int kind = mode % 3;  // coordinates, alignment, codes
  const uint8_t failAt = r.Byte();
  const uint8_t unplugAt = r.Byte();
  const std::string text = r.Bytes(r.Byte() | size_t(r.Byte()) << 8);
  vclock::Set(0xFFFFFF00u);
  UsbBench b(10000, (mode >> 2) * 10);
  b.view.text = text;
  // Commands of the user: at the looks at the settings the rest of the input names (one per row
  // delay, after a packet and before its echo), the frame copies the view into the working text.
  // Only the display thread would refresh the view, so it still holds the text of the start.
  while (!r.Empty()) {
    b.hooks[r.Byte()] = [&b] { vlink::SetData(b.ctx, b.view.text); };
  }
  if (failAt < 64) usbsim::FailWriteAt(b.dev, failAt);
  if (unplugAt < 64) usbsim::UnplugAfterWrite(b.dev, unplugAt);
  if (mode & 0x80) usbsim::Unplug(b.dev);  // no device at all

  const std::string cut = CutAtNul(text);
  std::string records;  // what goes before the end line
  const char* refusal = nullptr;
  int result = 0;
  switch (kind) {
    case 0:
      records = vlink::BuildCoordRecords(cut);
      refusal = vlink::kMsgNoCoordRecords;
      result = vlink::UsbUploadCoordThread(b.ctx, b.link);
      break;
    case 1:
      records = cut;
      refusal = vlink::kMsgNoData;
      result = vlink::UsbUploadAlignThread(b.ctx, b.link);
      break;
    default:
      records = vlink::BuildCodeRecords(cut);
      refusal = vlink::kMsgNoData;
      result = vlink::UsbUploadCodeThread(b.ctx, b.link);
      break;
  }
  const std::string upload = records + std::string(vlink::kUploadEndLine);
  const std::vector<std::string> written = usbsim::Written(b.dev);
  if (std::string e = b.End(); !e.empty()) return e;

  if (b.done.load() != 1) return "flag not 1 at the end";
  if (!b.view.enabled || b.view.readOnly) return "view left disabled";
  if (records.empty()) {
    // Nothing to send but the end line: refused before the prompt, the device never reached.
    if (result != 0 || !written.empty() || b.view.changes != 0) return "an upload with nothing to send went on";
    if (b.prompter.messages != std::vector<std::string>{refusal}) return "refusal message";
    return {};
  }
  if (mode & 0x80) {
    if (result != 0 || !written.empty() || b.view.changes != 0) return "went on without a device";
    return {};
  }

  // Each packet: 64 bytes, the text up to and including its first CR LF, zeros after.
  std::string sent;
  std::string echo;
  for (size_t i = 0; i < written.size(); ++i) {
    const std::string& p = written[i];
    if (p.size() != 64) return "packet not of 64 bytes";
    const std::string content = CutAtNul(p);
    if (p.find_first_not_of('\0', content.size()) != std::string::npos) return "bytes after the padding";
    const size_t crlf = content.find("\r\n");
    if (crlf != std::string::npos && crlf + 2 != content.size()) return "packet goes on after its CR LF";
    if (crlf == std::string::npos && content.size() != 64 && i + 1 != written.size())
      return "short packet without a line end";
    sent += content;
    if (i + 1 != written.size()) echo += content;
  }
  if (upload.compare(0, sent.size(), sent) != 0) return "sent what the upload text does not hold";

  const std::string start = b.prompter.messages.empty() ? std::string() : b.prompter.messages.front();
  const char* prompt = kind == 2 ? vlink::kPromptUpload : vlink::kPromptUsbUpload;
  if (start != prompt) return "prompt";
  if (result == 1) {
    if (sent != upload) return "not all of the upload text sent";
    if (b.prompter.messages.back() != vlink::kMsgDone) return "end message";
    if (echo.empty()) {
      // Only the end line's packet went out: the user's text stays where it was, and the view is
      // never touched, so its undo survives.
      if (b.data != text) return "nothing echoed, yet the working text changed";
      if (b.view.changes != 0) return "nothing echoed, yet the view was changed";
    } else {
      if (b.data != echo) return "working text is not the echo";
      if (b.view.text != b.data) return "view differs from the working text";
    }
  } else {
    if (b.prompter.messages.back() != vlink::kMsgUsbGone) return "failure message";
    if (b.data != text) return "working text not set back to the start text";
    if (b.view.text != text) return "view not set back to the start text";
    if (failAt >= 64 && unplugAt >= 64) return "failed without a cause";
  }
  return {};
}

}  // namespace replay
