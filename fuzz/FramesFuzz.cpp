// Frame reading, the frame builders and the item-to-frame round trip.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/BlockFrame.h"
#include "formats/Vxr100.h"

namespace {

bool IsFrameControl(char c) {
  return c == formats::kStx || c == formats::kEtx || c == formats::kEot;
}

// A frame stream as the builders make it: whole frames, then the end frame, readable again.
void CheckStream(const std::string& stream) {
  if (stream.size() < formats::kFrameSize + formats::kEndFrame.size()) std::abort();
  if ((stream.size() - formats::kEndFrame.size()) % formats::kFrameSize != 0) std::abort();
  if (stream.compare(stream.size() - formats::kEndFrame.size(), std::string::npos,
                     formats::kEndFrame) != 0)
    std::abort();
  std::string items;
  if (!formats::ReadFrames(stream, items)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Reading any received text.
  std::string items;
  formats::ReadFrames(text, items);
  if (items.size() > text.size()) std::abort();

  // Any item text without frame control bytes comes back from its frames, followed by the
  // '_' and blanks that pad its last frame when that frame is not full.
  std::string plain = text;
  for (char& c : plain)
    if (IsFrameControl(c)) c = ' ';
  std::string stream;
  formats::CutIntoFrames(plain, stream);
  CheckStream(stream);
  std::string back;
  if (!formats::ReadFrames(stream, back)) std::abort();
  std::string expected = plain;
  if (plain.empty() || plain.size() % formats::kFrameDataSize != 0) {
    expected += '_';
    const size_t rest = expected.size() % formats::kFrameDataSize;
    if (rest != 0) expected.append(formats::kFrameDataSize - rest, ' ');
  }
  if (back != expected) std::abort();

  // One frame: always 136 bytes, its check text three characters.
  FuzzedDataProvider fdp(data, size);
  const char blockChar = fdp.ConsumeIntegral<char>();
  const std::string piece = fdp.ConsumeRandomLengthString(200);
  std::string frame;
  formats::AppendFrame(frame, piece, blockChar);
  if (frame.size() != formats::kFrameSize) std::abort();
  if (formats::CheckText(formats::FrameCheckValue(piece, blockChar)).size() != 3) std::abort();

  // The list builders: a stream whenever they succeed.
  const std::string list = fdp.ConsumeRemainingBytesAsString();
  std::string out;
  if (formats::BuildPcodeFrames(list, out).ok) CheckStream(out);
  out.clear();
  if (formats::BuildCoordFrames(list, out).ok) CheckStream(out);
  return 0;
}
