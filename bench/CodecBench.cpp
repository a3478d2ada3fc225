// The GBK codec on 1 MB of survey text: every view update and command hook runs through it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ScanRatio.h"
#include "platform/Gbk.h"

namespace {

// Builds exactly 1 MiB of GBK lines. The loop stops once the size reaches 1 << 20, and resize
// trims the last line's overshoot, so the text may end in the middle of a line or of a double-byte
// character.
std::string SurveyText() {
  std::string out;
  for (int n = 0; out.size() < (1u << 20); ++n) {
    char line[80];
    std::snprintf(line, sizeof line, "\xB5\xE3%05d,\xB1\xE0\xC2\xEB,3456789.123,500000.125,12.500\r\n", n);
    out += line;
  }
  out.resize(1u << 20);
  return out;
}

void BM_GbkDecode(benchmark::State& state) {
  const std::string text = SurveyText();
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(gbk::Decode(text)); });
}
BENCHMARK(BM_GbkDecode)->Unit(benchmark::kMillisecond);

void BM_GbkEncode(benchmark::State& state) {
  const std::string gbkText = SurveyText();
  // Encoding starts from already decoded text, so each iteration times only Encode; throughput is
  // counted against the GBK input's size.
  const std::wstring text = gbk::Decode(gbkText);
  benchkit::PerByte(state, gbkText, [&] { benchmark::DoNotOptimize(gbk::Encode(text)); });
}
BENCHMARK(BM_GbkEncode)->Unit(benchmark::kMillisecond);

}  // namespace
