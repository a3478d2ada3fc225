#pragma once
// The 136-byte block frame in which VXR100 instruments exchange item texts, and the short end
// frame that closes a stream:
//
//   STX, 128 data bytes, block character ('0'..'9' cycling), 3 check characters, ETX, CR LF
//   end frame: STX EOT ETX CR LF
//
// Pure functions on byte strings; safe on any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/ControlBytes.h"

namespace formats {

inline constexpr size_t kFrameDataSize = 128;
inline constexpr size_t kFrameSize = 136;
inline constexpr std::string_view kEndFrame{"\x02\x04\x03\r\n", 5};

// XOR of the data bytes and the block character, each taken as a signed byte: -128..127.
int FrameCheckValue(std::string_view data, char blockChar);

// The three check characters sent for a check value: its "%03d" form cut to three characters,
// so -5 goes as "-05" and -115 as "-11".
std::string CheckText(int checkValue);

// Appends one frame for `data` (at most 128 bytes). A shorter piece is closed by '_' and
// padded with blanks to 128 bytes; the check value covers the padding.
void AppendFrame(std::string& out, std::string_view data, char blockChar);

// Replaces `out` with the frame stream of an item text: a frame for every started 128 bytes,
// block characters from '0', then the end frame. An item text of a multiple of 128 bytes ends
// with a full frame and no '_'.
void CutIntoFrames(std::string_view items, std::string& out);

// Reads a received frame stream back into its item text: STX bytes are dropped, each ETX takes
// the block character and check characters before it away and skips the CR LF after it, and
// an EOT ends the stream. Block characters and checks are not verified. Returns false when the
// text ends without an EOT; `items` then holds what was read so far.
bool ReadFrames(std::string_view text, std::string& items);

}  // namespace formats
