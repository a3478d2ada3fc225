#pragma once
// The serial uploads: block frames (VXR100 coordinates and codes, with an optional reply check
// after each frame), and line by line (alignment text, and the "/Dg " and "/Dh " records).
#include <functional>
#include <string>
#include <string_view>

#include "link/TransferRuns.h"

namespace vlink {

inline constexpr char kPromptUpload[] = "请先在全站仪上回车，然后在pc上回车!";

// The two header frames that open a VXR100 coordinate upload (55 bytes).
inline constexpr std::string_view kVxr100CoordHeader{
    "\x02" "F00F000" "\x03\r\n"
    "\x02" "Site1     +00001.000000200020-100000S113" "\x03\r\n",
    55};

// Each returns 2 after the normal end and 0 after any failure.
int ComUploadVxr100CoordThread(RunContext& ctx);
int ComUploadPcodeThread(RunContext& ctx);
int ComUploadAlignThread(RunContext& ctx);
int ComUploadVxr200CoordThread(RunContext& ctx);
int ComUploadVxr200CodeThread(RunContext& ctx);

// The two ways a serial upload sends, on which the workers above are built. `build` makes the
// bytes to send from the view's text; it returns false, with the message to show (UTF-8, may be
// empty), when that text cannot be sent.
using UploadBuilder =
    std::function<bool(const std::string& start, std::string& send, std::string& message)>;
// Piece by piece up to each ETX CR LF (128 bytes at a time when that is longer than 150), with
// the reply check when Protol is 1. The first `unechoed` pieces are not echoed.
int ComUploadFrames(RunContext& ctx, const UploadBuilder& build, int unechoed);
// Line by line up to each CR LF, then EOT CR LF.
int ComUploadLines(RunContext& ctx, const UploadBuilder& build);

}  // namespace vlink
