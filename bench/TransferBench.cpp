// Costs of the transfer runs: the CPU a download uses while it waits for data, and the progress
// steps of a large download.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "bench/ScanRatio.h"
#include "link/ComDownload.h"
#include "link/LinkSettings.h"
#include "link/Serial.h"
#include "link/SerialLink.h"
#include "link/TransferRuns.h"
#include "tests/sim/PortFolder.h"
#include "tests/sim/SimInstrument.h"

namespace {

class TextView : public vlink::IWorkArea {
 public:
  std::string GetText() override { return text; }
  void SetText(const std::string& gbk) override { text = gbk; }
  void AppendText(const std::string& gbk) override { text += gbk; }
  void Enable(bool) override {}
  void SetReadOnly(bool) override {}
  void CaretToEnd() override {}
  std::string text;
};

class SilentPrompter : public vlink::IPrompter {
 public:
  void Message(const std::string&) override {}
};

// A run's view and working text, bound into its context.
struct RunParts {
  RunParts() {
    ctx.view = &view;
    ctx.data = &data;
    ctx.dataMutex = &dataMutex;
    ctx.dataWrites = &dataWrites;
    ctx.transferDone = &done;
  }
  TextView view;
  std::string data;
  uint64_t dataWrites = 0;
  std::mutex dataMutex;
  std::atomic<uint8_t> done{0};
  vlink::RunContext ctx;
};

// A download on a pseudo-terminal whose instrument stays silent until the 10 s time-out.
void BM_DownloadWaiting10s(benchmark::State& state) {
  sim::SimInstrument instrument;
  sim::PortFolder folder(instrument.PortPath());
  g_ComSetting = kDefaultComSetting;
  std::snprintf(g_ComSetting.COMPort, sizeof g_ComSetting.COMPort, "COM5");

  CSerial serial;
  vlink::SerialLink port(serial);
  SilentPrompter prompter;
  RunParts run;
  run.ctx.prompter = &prompter;
  run.ctx.port = &port;
  run.ctx.comSettings = [] { return vlink::ComRunSettings{0, 10000, 800}; };

  for (auto _ : state) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = benchkit::ThreadCpuSeconds();
    vlink::ComDownloadVxr200Thread(run.ctx);
    const double cpuMs = (benchkit::ThreadCpuSeconds() - cpuStart) * 1e3;
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["cpu_percent_of_core"] = 100.0 * cpuMs / wallMs;
  }
}
BENCHMARK(BM_DownloadWaiting10s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1 MB arriving in 512-byte chunks, each ending a line: one progress step per chunk.
void BM_Append1MbThroughProgressSteps(benchmark::State& state) {
  const std::string chunk = std::string(510, 'x') + "\r\n";
  std::string received;
  for (int i = 0; i < 2048; ++i) received += chunk;
  benchkit::PerByte(state, received, [&] {
    RunParts run;
    for (int i = 0; i < 2048; ++i) {
      vlink::AppendData(run.ctx, chunk.data(), chunk.size());
      vlink::ProgressStep(run.ctx);
    }
    benchmark::DoNotOptimize(run.view.text.data());
    if (run.view.text.size() != 2048 * chunk.size()) state.SkipWithError("view lost text");
  });
}
BENCHMARK(BM_Append1MbThroughProgressSteps)->Unit(benchmark::kMillisecond);

}  // namespace


