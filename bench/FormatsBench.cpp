// Frame reading, coordinate frame building and the VXR100 coordinate conversion on 1 MB inputs.
// Each should stay well under 50 ms on one core.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ScanRatio.h"
#include "formats/BlockFrame.h"
#include "formats/Vxr100.h"
#include "formats/Vxr100Convert.h"

namespace {

constexpr size_t kOneMb = 1 << 20;

// A ZEPH300 list of about 1 MB.
const std::string& CoordList() {
  // The function-local static builds the list once, on the first call. That call comes before
  // PerByte starts its clock, so generating the list is never timed.
  static const std::string list = [] {
    std::string s;
    s.reserve(kOneMb + 64);
    for (int k = 0; s.size() < kOneMb; ++k) {
      char line[96];
      // Each line is a name, a code, then three numbers with three, three and one decimals; for k
      // = 7 it is PT7,CODE7,400007.007,3000007.125,-7.5.
      std::snprintf(line, sizeof line, "PT%d,CODE%d,%d.%03d,%d.125,-%d.5\r\n", k, k % 50,
                    400000 + k, k % 1000, 3000000 + k, k % 700);
      s += line;
    }
    return s;
  }();
  return list;
}

// A downloaded coordinate frame stream of about 1 MB.
const std::string& CoordFrames() {
  static const std::string frames = [] {
    std::string items;
    // The items are sized so that, once cut into frames, the stream comes to about 1 MB.
    for (int k = 0; items.size() < kOneMb / 136 * 128; ++k) {
      char item[96];
      // %-8d left-aligns the name number in eight columns. x and y are nine-digit numbers, and z
      // is k % 100000 zero-padded, with a minus sign.
      std::snprintf(item, sizeof item, "_+PT%-8d_ x+%09d_ y+%09d_ z-%09d", k, 400000000 + k,
                    300000000 + k, k % 100000);
      items += item;
    }
    std::string out;
    formats::CutIntoFrames(items, out);
    return out;
  }();
  return frames;
}

void BM_ReadFrames(benchmark::State& state) {
  const std::string& text = CoordFrames();
  // The same items string is passed to ReadFrames in every iteration as its output.
  std::string items;
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(formats::ReadFrames(text, items)); });
  // Adds the input size as a counter beside bytes_per_second.
  state.counters["input_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadFrames)->Unit(benchmark::kMillisecond);

void BM_BuildCoordFrames(benchmark::State& state) {
  const std::string& list = CoordList();
  std::string out;
  // Only the ok flag is kept from the result; out is the same string in every iteration.
  benchkit::PerByte(state, list, [&] { benchmark::DoNotOptimize(formats::BuildCoordFrames(list, out).ok); });
}
BENCHMARK(BM_BuildCoordFrames)->Unit(benchmark::kMillisecond);

void BM_ConvertVxr100Coords(benchmark::State& state) {
  const std::string& text = CoordFrames();
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(formats::ConvertVxr100Coords(text).view); });
}
BENCHMARK(BM_ConvertVxr100Coords)->Unit(benchmark::kMillisecond);

}  // namespace
