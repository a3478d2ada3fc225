#pragma once
// Per-byte figures that hold on any machine: beside each, its ratio to a plain scan of the same
// bytes timed in the same process. The scan (FNV-1a: each byte read once, each step waiting on
// the one before, as in the byte loops measured) runs at the machine's own pace, so the ratio
// leaves that pace out and the tables of two machines compare.
#include <benchmark/benchmark.h>

#include <string_view>

namespace benchkit {

// The CPU time of this thread in seconds: what Google Benchmark measures by default.
double ThreadCpuSeconds();

// CPU seconds a byte of the plain scan over bytes: the fastest of a few rounds.
double ScanSecondsPerByte(std::string_view bytes);

// Reports a loop that went through `bytes` once an iteration in `seconds` of CPU time:
// bytes_per_second, and beside it "x_scan", the loop's time per byte over the scan's.
void ReportBytes(benchmark::State& state, std::string_view bytes, double seconds);

// The benchmark's loop: `work` once an iteration, each a pass over `bytes`, reported as above.
template <typename Work>
void PerByte(benchmark::State& state, std::string_view bytes, Work&& work) {
  const double start = ThreadCpuSeconds();
  for (auto _ : state) work();
  ReportBytes(state, bytes, ThreadCpuSeconds() - start);
}

}  // namespace benchkit
