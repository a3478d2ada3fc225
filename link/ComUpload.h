#pragma once
// The serial uploads: block frames (VXR100 coordinates and codes, with an optional reply check
// after each frame), and line by line (alignment text, and the "/Dg " and "/Dh " records).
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

}  // namespace vlink
