#pragma once
// What the serial run tests share: a work area that records what the run did, a port wrapper that
// tells the simulated instrument when the run purged or read, and a fixture that puts a run on a
// real pseudo-terminal with a simulated instrument on its far side.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkSettings.h"
#include "link/Port.h"
#include "link/Seams.h"
#include "link/Serial.h"
#include "link/SerialLink.h"
#include "link/TransferRuns.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/sim/PortFolder.h"
#include "tests/sim/SimInstrument.h"

namespace test {

// A one-shot signal between threads.
class Event {
 public:
  void Set() {
    { std::lock_guard<std::mutex> l(m_); set_ = true; }
    cv_.notify_all();
  }
  bool Wait(uint32_t ms = 10000) {
    std::unique_lock<std::mutex> l(m_);
    return cv_.wait_for(l, std::chrono::milliseconds(ms), [&] { return set_; });
  }
 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
};

// The text view as the runs see it: text, enabled and read-only state, caret, and the count of
// whole-text replaces and appends.
class FakeWorkArea : public vlink::IWorkArea {
 public:
  std::string GetText() override { std::lock_guard<std::mutex> l(m_); return text_; }
  void SetText(const std::string& gbk) override {
    {
      std::lock_guard<std::mutex> l(m_); text_ = gbk; caret_ = 0; ++sets_;
      if (keepHistory) history_.push_back(text_);
    }
    if (onChange) onChange();
  }
  void AppendText(const std::string& gbk) override {
    {
      std::lock_guard<std::mutex> l(m_); text_ += gbk; ++appends_;
      if (keepHistory) history_.push_back(text_);
    }
    if (onChange) onChange();
  }
  void Enable(bool enable) override { std::lock_guard<std::mutex> l(m_); enabled_ = enable; }
  void SetReadOnly(bool readOnly) override { std::lock_guard<std::mutex> l(m_); readOnly_ = readOnly; }
  void CaretToEnd() override { std::lock_guard<std::mutex> l(m_); caret_ = text_.size(); }

  void Preset(const std::string& text) { std::lock_guard<std::mutex> l(m_); text_ = text; caret_ = 0; }
  std::string Text() { return GetText(); }
  bool Enabled() { std::lock_guard<std::mutex> l(m_); return enabled_; }
  bool ReadOnly() { std::lock_guard<std::mutex> l(m_); return readOnly_; }
  size_t Caret() { std::lock_guard<std::mutex> l(m_); return caret_; }
  int Sets() { std::lock_guard<std::mutex> l(m_); return sets_; }
  int Appends() { std::lock_guard<std::mutex> l(m_); return appends_; }
  // The view's text after each change, in order (not kept for runs of megabytes).
  std::vector<std::string> History() { std::lock_guard<std::mutex> l(m_); return history_; }
  std::atomic<bool> keepHistory{true};
  // Runs after each change of the text, on the thread that made it (set before the run starts).
  std::function<void()> onChange;

 private:
  std::mutex m_;
  std::string text_;
  bool enabled_ = true;
  bool readOnly_ = false;
  size_t caret_ = 0;
  int sets_ = 0;
  int appends_ = 0;
  std::vector<std::string> history_;
};

// The real port with a window on what the run does to it.
class WatchedPort : public vlink::IPort {
 public:
  explicit WatchedPort(vlink::IPort& port) : port_(port) {}
  bool Open(vlink::IPrompter& p) override { ++opens; open = port_.Open(p); return open; }
  void Close() override { open = false; port_.Close(); }
  int BytesWaiting() override { return port_.BytesWaiting(); }
  void WaitForInput(uint32_t ms) override { port_.WaitForInput(ms); }
  int Read(void* buf, int n) override {
    const int got = port_.Read(buf, n);
    if (got > 0) {
      std::lock_guard<std::mutex> l(readMutex_);
      readBytes_.append(static_cast<const char*>(buf), size_t(got));
    }
    if (++reads == 1) firstRead.Set();
    return got;
  }
  // Every byte the run's reads gave, in order.
  std::string ReadBytes() { std::lock_guard<std::mutex> l(readMutex_); return readBytes_; }
  int Write(const void* buf, int n) override { return port_.Write(buf, n); }
  void Purge(bool output, bool input) override {
    port_.Purge(output, input);
    if (output && input) {
      ++bothPurges;
      purged.Set();
    }
  }

  std::atomic<int> opens{0};
  std::atomic<int> reads{0};
  std::atomic<bool> open{false};
  std::atomic<int> bothPurges{0};  // one per download
  Event purged;     // the download cleared both queues: the instrument may start
  Event firstRead;  // the first chunk has been read

 private:
  vlink::IPort& port_;
  std::mutex readMutex_;
  std::string readBytes_;
};

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() : folder(sim.PortPath()), link(serial), port(link) {
    g_ComSetting = kDefaultComSetting;
    std::snprintf(g_ComSetting.COMPort, sizeof g_ComSetting.COMPort, "COM5");
  }

  // A run context on the fixture's parts. Settings are read from the fixture each time.
  std::shared_ptr<vlink::RunContext> Context() {
    auto ctx = std::make_shared<vlink::RunContext>();
    ctx->view = &view;
    ctx->prompter = &prompter;
    ctx->port = &port;
    ctx->data = &data;
    ctx->dataMutex = &dataMutex;
    ctx->dataWrites = &dataWrites;
    ctx->transferDone = &transferDone;
    ctx->comSettings = [this] {
      if (onSettingsRead) onSettingsRead();
      return vlink::ComRunSettings{protol.load(), receiveTimeOut.load(), rowDelay.load()};
    };
    return ctx;
  }

  // Runs a worker as the application does: on its own thread, an upload with its display thread.
  // The context is the fixture's unless the test made its own.
  int Run(int (*worker)(vlink::RunContext&), bool upload, std::shared_ptr<vlink::RunContext> ctx = nullptr) {
    if (!ctx) ctx = Context();
    auto result = std::make_shared<std::atomic<int>>(-1);
    std::function<void()> display;
    if (upload) display = [ctx] { vlink::DisplayRefreshThread(*ctx); };
    EXPECT_TRUE(runs.Start([ctx, worker, result] { *result = worker(*ctx); }, display));
    EXPECT_TRUE(runs.WaitIdle(600000));  // generous: a run of megabytes takes its time
    sim.Join();
    return result->load();
  }

  std::string Data() { std::lock_guard<std::mutex> l(dataMutex); return data; }
  // A command: the main frame copies the view (as text) into the working text, and counts the
  // write.
  void CommandCopies(const std::string& text) {
    std::lock_guard<std::mutex> l(dataMutex);
    data = text;
    ++dataWrites;
  }

  sim::SimInstrument sim;
  // The settings name COM5: in the fixture's own config folder, a link to the instrument's port.
  sim::PortFolder folder;
  CSerial serial;
  vlink::SerialLink link;
  WatchedPort port;
  FakeWorkArea view;
  linktest::RecordingPrompter prompter;
  std::string data;
  uint64_t dataWrites = 0;
  std::mutex dataMutex;
  std::atomic<uint8_t> transferDone{0};
  std::atomic<int> protol{0};
  std::atomic<int> receiveTimeOut{3000};
  std::atomic<int> rowDelay{5};
  // Runs on the worker each time it looks at the settings (set before the run starts).
  std::function<void()> onSettingsRead;
  vlink::TransferRuns runs;
};

}  // namespace test
