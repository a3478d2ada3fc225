#pragma once
// The command line as the start-up reads it: the file to open and whether the splash shows.
#include <string>

class CCommandLineInfo {
 public:
  // One argument of the command line, in order. After "-" it is a switch. After "/" it is a
  // switch only when it names "Embedding" or "Automation" (any case), which turn the splash off;
  // otherwise it is an absolute path. Any argument that is no switch is the file to open; the
  // first one counts.
  void ParseParam(const std::string& arg);

  bool m_bShowSplash = true;
  std::string m_strFileName;  // empty: start with a new, empty document
};
