#pragma once
// What the fuzz targets share: the end of a run whose replay found a property broken, and the
// scratch folder and file writes of the targets that work on real files.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzkit {

// A replay's verdict: empty when every property held; else it is printed and the run stops, so
// that libFuzzer keeps the input.
inline int StopOnFailure(const std::string& failure) {
  if (!failure.empty()) {
    std::fprintf(stderr, "replay failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

// A fresh folder named after the target, removed with what it holds when the process ends. It
// is in memory where there is such a file system: its files are rewritten many times a run.
inline std::string ScratchFolder(const std::string& name) {
  static std::string s_folder;
  std::string folder = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + name + ".XXXXXX";
  if (!mkdtemp(folder.data())) std::abort();
  s_folder = folder;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(s_folder, ec);
  });
  return folder;
}

inline void WriteWholeFile(const std::string& path, const std::string& content) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

}  // namespace fuzzkit
