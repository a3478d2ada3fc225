/*
 * Builds and reads the block frame stream. CutIntoFrames cuts an item text into 128-byte pieces.
 * AppendFrame wraps each piece in STX, padding, block character, check text, ETX and CR LF.
 * ReadFrames removes that wrapping again without checking it.
 */
#include "formats/BlockFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace formats {

int FrameCheckValue(std::string_view data, char blockChar) {
  // Each byte is sign-extended, so the XOR stays within -128..127; for block '0' (48) and data "A"
  // (65) the value is 48 ^ 65 = 113.
  int v = static_cast<int8_t>(blockChar);
  for (char c : data) v ^= static_cast<int8_t>(c);
  return v;
}

std::string CheckText(int checkValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", checkValue);
  return std::string(text, 3);  // -100..-128 print four characters; the fourth is not sent
}

void AppendFrame(std::string& out, std::string_view data, char blockChar) {
  data = data.substr(0, kFrameDataSize);
  out += kStx;
  const size_t start = out.size();
  out += data;
  if (data.size() < kFrameDataSize) {
    out += '_';
    // For example, 100 data bytes get '_' and 27 blanks: 100 + 1 + 27 = 128.
    out.append(kFrameDataSize - data.size() - 1, ' ');
  }
  // The check covers the 128 bytes as written, padding included, followed by the block character.
  const int check = FrameCheckValue(std::string_view(out).substr(start, kFrameDataSize), blockChar);
  out += blockChar;
  out += CheckText(check);
  out += kEtx;
  out += "\r\n";
}

void CutIntoFrames(std::string_view items, std::string& out) {
  out.clear();
  out.reserve((items.size() / kFrameDataSize + 1) * kFrameSize + kEndFrame.size());
  char blockChar = '0';
  size_t pos = 0;
  // The test is strictly greater. A 256-byte text gives one frame in the loop and a full second
  // frame after it, with no '_'. An empty text still gives one frame of '_' and 127 blanks.
  while (items.size() - pos > kFrameDataSize) {
    AppendFrame(out, items.substr(pos, kFrameDataSize), blockChar);
    pos += kFrameDataSize;
    // After '9' the block character goes back to '0'.
    blockChar = blockChar == '9' ? '0' : blockChar + 1;
  }
  AppendFrame(out, items.substr(pos), blockChar);
  out += kEndFrame;
}

bool ReadFrames(std::string_view text, std::string& items) {
  items.clear();
  items.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == kEot) return true;
    if (ch == kStx) continue;
    items += ch;
    if (ch == kEtx) {
      // Drop the block character, the three check characters and the ETX; skip the CR LF.
      items.resize(items.size() - std::min<size_t>(5, items.size()));
      // The two bytes after ETX are skipped unchecked.
      i += 2;
    }
  }
  return false;
}

}  // namespace formats
