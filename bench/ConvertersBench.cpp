// Conversions of 1 MB work-area texts. Target: a 1 MB VXR200/250 file in under 100 ms on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ScanRatio.h"
#include "formats/MeasureData.h"
#include "formats/PrismCorrection.h"
#include "formats/Vxr200Records.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;

// std::string::resize both pads and truncates, so the result is always exactly width characters;
// the fixed-width VXR200 fields below are built this way.
std::string Pad(std::string value, size_t width) {
  value.resize(width, ' ');
  return value;
}

// About 1 MB of point and distance-and-angle records in mixed order, as a download leaves them.
std::string Vxr200File() {
  std::string text;
  for (int i = 0; text.size() < kMegabyte; ++i) {
    const std::string n = std::to_string(i);
    // i % 3 picks the record kind: 0 and 1 give point records (tag, two blanks, a 14-wide name,
    // then 16-wide fields), 2 a distance-and-angle record. For example, i = 5 gives a 09F1 record
    // for ST5, and every fifth i has code "0" in place of TREE.
    const char* tag = (i % 3 == 0) ? "08KI" : (i % 3 == 1) ? "08TP" : "09F1";
    if (i % 3 == 2) {
      text += tag + Pad("ST" + n, 16) + Pad("123.4567", 16) + Pad("89.5959", 16) +
              Pad("270.1234", 16) + Pad("1.650", 16) + Pad("C" + n, 16) + "\r\n";
    } else {
      text += std::string(tag) + "  " + Pad("P" + n, 14) + Pad("3456789.123", 16) +
              Pad("500000.456", 16) + Pad("45.789", 16) + Pad(i % 5 ? "TREE" : "0", 16) + "\r\n";
    }
    // After i = 0, 7, 14, … a 02TP line with a non-numeric field is added, so a third record type
    // is mixed into the input.
    if (i % 7 == 0) {
      text += "02TP  " + Pad("S" + n, 14) + Pad("1.1", 16) + Pad("2.2", 16) + Pad("3.3", 16) +
              Pad("X", 16) + Pad("PILLAR", 16) + "\r\n";
    }
  }
  return text;
}

void BM_Vxr200Coord(benchmark::State& state) {
  const std::string text = Vxr200File();
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(formats::ConvertVxr200Coord(text)); });
}
BENCHMARK(BM_Vxr200Coord)->Unit(benchmark::kMillisecond);

void BM_Vxr200Angle(benchmark::State& state) {
  const std::string text = Vxr200File();
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(formats::ConvertVxr200Angle(text)); });
}
BENCHMARK(BM_Vxr200Angle)->Unit(benchmark::kMillisecond);

// About 1 MB of framed measurement data.
std::string MeasureFile() {
  std::string items;
  // The items fill 128/136 of a megabyte because each 128-byte frame gains eight bytes (STX, a
  // block digit, 000, ETX, CR, LF), so the framed text comes to about 1 MB.
  for (int i = 0; items.size() < kMegabyte * 128 / 136; ++i)
    items += "_+P" + std::to_string(i) + "_ U+3456789123-0500000456+0000045789_*TREE_,";
  std::string out = "";
  char block = '0';
  for (size_t i = 0; i < items.size(); i += 128) {
    std::string data = items.substr(i, 128);
    // A short last frame gets a closing underscore and is padded with blanks to 128 bytes.
    if (data.size() < 128) data = Pad(data + "_", 128);
    out += '\x02' + data + block + "000\x03\r\n";
    // The block digit runs 0 to 9 and then starts again at 0.
    block = block == '9' ? '0' : static_cast<char>(block + 1);
  }
  // The stream ends with a frame that holds only EOT between STX and ETX.
  return out + "\x02\x04\x03\r\n";
}

void BM_MeasureData(benchmark::State& state) {
  const std::string text = MeasureFile();
  benchkit::PerByte(state, text, [&] { benchmark::DoNotOptimize(formats::ConvertMeasureData(text)); });
}
BENCHMARK(BM_MeasureData)->Unit(benchmark::kMillisecond);

void BM_PrismCorrection(benchmark::State& state) {
  // Comma-separated lines with a name, TREE and three numbers, about 1 MB in all.
  std::string text;
  for (int i = 0; text.size() < kMegabyte; ++i)
    text += "P" + std::to_string(i) + ",TREE,3456789.123,500000.456,45.789\r\n";
  benchkit::PerByte(state, text,
                    [&] { benchmark::DoNotOptimize(formats::CorrectPrismConstant(text, "0", "30")); });
}
BENCHMARK(BM_PrismCorrection)->Unit(benchmark::kMillisecond);

}  // namespace


