// Lists built into frames and read back give their items: a code list through the code frame
// builder and the code converter, a coordinate list through the coordinate frame builder and
// the coordinate converter (which writes y before x, as the instrument's items are read). A list
// saved without its final line end gives the same, and values of a million metres and more come
// back whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>

#include "formats/Lists.h"
#include "formats/Records.h"
#include "formats/Vxr100.h"
#include "formats/Vxr100Convert.h"

namespace {

// A text of up to `max` characters from the ones list fields carry plainly.
std::string Word(FuzzedDataProvider& fdp, size_t min, size_t max, const char* alphabet) {
  const std::string letters(alphabet);
  std::string word(fdp.ConsumeIntegralInRange(min, max), ' ');
  for (char& c : word) c = letters[fdp.ConsumeIntegralInRange<size_t>(0, letters.size() - 1)];
  return word;
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A coordinate in thousandths as list text, and as the converter prints it back.
std::string ListValue(long long thousandths) {
  char text[32];
  const long long a = thousandths < 0 ? -thousandths : thousandths;
  std::snprintf(text, sizeof text, "%s%lld.%03lld", thousandths < 0 ? "-" : "", a / 1000, a % 1000);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  const int lines = fdp.ConsumeIntegralInRange(1, 40);

  // Code list: number of 1 to 3 digits, code of up to 10 characters.
  std::string codeList, expectedCodes;
  for (int k = 0; k < lines; ++k) {
    const std::string number = Word(fdp, 1, 3, "0123456789");
    const std::string code = Word(fdp, 0, 10, "ABCXYZabc019 ");
    codeList += number + "," + code + "\r\n";
    expectedCodes += std::string(3 - number.size(), '0') + number + "," + Padded(code, 10) + "\r\n";
  }
  const bool unended = fdp.ConsumeBool();  // the lists lack their final CR LF
  if (unended) codeList.resize(codeList.size() - 2);
  std::string frames;
  if (!formats::BuildPcodeFrames(codeList, frames).ok) std::abort();
  std::unique_ptr<PCODE_RECORD[]> table;
  int count = 0;
  const formats::ConversionResult codesBack = formats::ConvertRawCodes(frames, table, count);
  if (codesBack.view != expectedCodes) std::abort();

  // Coordinate list: name of up to 10 characters, any code, values up to a hundred million.
  std::string coordList, expectedCoords;
  for (int k = 0; k < lines; ++k) {
    const std::string name = Word(fdp, 0, 10, "ABCPQ019 ");
    const std::string code = Word(fdp, 0, 14, "ABC019 _:+");
    const long long x = fdp.ConsumeIntegralInRange<long long>(-99999999999, 99999999999);
    const long long y = fdp.ConsumeIntegralInRange<long long>(-99999999999, 99999999999);
    const long long z = fdp.ConsumeIntegralInRange<long long>(-99999999999, 99999999999);
    coordList += name + "," + code + "," + ListValue(x) + "," + ListValue(y) + "," + ListValue(z) + "\r\n";
    expectedCoords += Padded(name, 10) + "," + Padded(name, 10) + "," + ListValue(y) + "," +
                      ListValue(x) + "," + ListValue(z) + "\r\n";
  }
  if (unended) coordList.resize(coordList.size() - 2);
  if (!formats::BuildCoordFrames(coordList, frames).ok) std::abort();
  const formats::ConversionResult coordsBack = formats::ConvertVxr100Coords(frames);
  if (coordsBack.view != expectedCoords) std::abort();
  if (formats::CountCoordLines(*coordsBack.view) != lines) std::abort();
  return 0;
}
