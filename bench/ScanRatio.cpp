/*
 * Times a plain FNV-1a pass over the given bytes with this thread's CPU clock. Each benchmark's
 * time per byte is then reported as a multiple of that pass, beside its bytes processed.
 */
#include "bench/ScanRatio.h"

#include <time.h>

#include <cstdint>

namespace benchkit {
namespace {

uint32_t Scan(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double ScanSecondsPerByte(std::string_view bytes) {
  double best = 0;
  // Runs five rounds and keeps the fastest, so one slow pass (preempted, or on cold caches) does
  // not raise the baseline.
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadCpuSeconds();
    benchmark::DoNotOptimize(Scan(bytes));
    const double seconds = ThreadCpuSeconds() - start;
    if (round == 0 || seconds < best) best = seconds;
  }
  return best / double(bytes.size());
}

void ReportBytes(benchmark::State& state, std::string_view bytes, double seconds) {
  const double processed = double(state.iterations()) * double(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(processed));
  // seconds / processed is the loop's time per byte. A ratio of 2 means each byte cost twice what
  // the plain scan costs.
  state.counters["x_scan"] = seconds / processed / ScanSecondsPerByte(bytes);
}

}  // namespace benchkit
