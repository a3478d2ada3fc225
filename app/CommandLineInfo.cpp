#include "app/CommandLineInfo.h"

namespace {

// ASCII only, whatever the locale.
bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return i == a.size() && b[i] == '\0';
}

}  // namespace

void CCommandLineInfo::ParseParam(const std::string& arg) {
  if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
    const std::string name = arg.substr(1);
    if (SameIgnoringCase(name, "Embedding") || SameIgnoringCase(name, "Automation")) {
      m_bShowSplash = false;
      return;
    }
    // After "-" a switch this program does not know; after "/" an absolute path.
    if (arg[0] == '-') return;
  }
  if (m_strFileName.empty()) m_strFileName = arg;
}
