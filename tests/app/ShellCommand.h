#pragma once
// The output of a shell command, for the tests that ask the X server (xprop, xdotool) or read a
// printed file (poppler-utils).
#include <cstdio>
#include <string>

namespace gui {

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

}  // namespace gui
