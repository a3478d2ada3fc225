// Write, read and delete sequences on an INI file, starting from any file content. Checks:
// a written value reads back (blanks trimmed, one pair of quotes taken off, cut to the
// buffer); a deleted section is gone; lists and values always end inside their buffers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzKit.h"
#include "link/IniFile.h"
#include "platform/PrivateProfile.h"

namespace {

std::string g_path;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A name or value as a C string carries it: up to its first NUL.
std::string Text(FuzzedDataProvider& fdp, size_t max) {
  std::string s = fdp.ConsumeRandomLengthString(max);
  return s.substr(0, s.find('\0'));
}

// A value or list read into a buffer of exactly `size` bytes (so that ASan sees any write
// past it); the result must end inside the buffer.
std::string ReadValue(const std::string& section, const std::string& key, const char* def,
                      uint32_t size) {
  auto buffer = std::make_unique<char[]>(size);
  const uint32_t n = platform::GetPrivateProfileString(section.c_str(), key.c_str(), def,
                                                       buffer.get(), size, g_path);
  if (n >= size || buffer[n] != '\0') std::abort();
  return std::string(buffer.get(), n);
}

std::vector<std::string> SectionNames() {
  std::vector<char> buffer(1 << 16);
  const uint32_t n = platform::GetPrivateProfileSectionNames(buffer.data(),
                                                             static_cast<uint32_t>(buffer.size()),
                                                             g_path);
  if (n + 2 > buffer.size()) std::abort();  // the test files are far smaller than the buffer
  std::vector<std::string> names;
  for (size_t pos = 0; pos < n;) {
    names.emplace_back(&buffer[pos]);
    pos += names.back().size() + 1;
  }
  return names;
}

void CheckList(uint32_t n, const char* buffer, uint32_t size) {
  if (size == 0) {
    if (n != 0) std::abort();
    return;
  }
  if (n >= size || buffer[n] != '\0') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_path = fuzzkit::ScratchFolder("ini_fuzz") + "/t.ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  fuzzkit::WriteWholeFile(g_path, fdp.ConsumeRandomLengthString(1024));
  CIniFile ini(g_path);

  int steps = 0;
  while (fdp.remaining_bytes() > 0 && ++steps <= 16) {
    switch (fdp.ConsumeIntegralInRange(0, 6)) {
      case 0: {  // write, then read back
        const std::string section = Text(fdp, 12);
        const std::string key = Text(fdp, 12);
        const std::string value = Text(fdp, 300);
        const uint32_t bufferSize = fdp.ConsumeIntegralInRange<uint32_t>(1, 300);
        if (!platform::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                                 g_path))
          break;
        // Names are matched as written; the file keeps them trimmed.
        if (Trim(section) != section || Trim(key) != key) break;
        std::string_view expected = Trim(value);
        if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') &&
            expected.back() == expected.front())
          expected = expected.substr(1, expected.size() - 2);
        expected = expected.substr(0, bufferSize - 1);
        if (ReadValue(section, key, "\x01", bufferSize) != expected) std::abort();
        break;
      }
      case 1: {  // write through the wrapper without creating
        const std::string section = Text(fdp, 12);
        const std::string key = Text(fdp, 12);
        const std::string value = Text(fdp, 40);
        // Absent when two different defaults both come back.
        const bool absent = ReadValue(section, key, "\x01", 300) == "\x01" &&
                            ReadValue(section, key, "\x02", 300) == "\x02";
        const int result = ini.WriteString(section, key, value, 0);
        if (absent && result != 1) std::abort();
        break;
      }
      case 2: {  // delete a key
        const std::string section = Text(fdp, 12);
        const std::string key = Text(fdp, 12);
        ini.DeleteKey(section, key);
        break;
      }
      case 3: {  // delete a section: no section of that name is left
        const std::string section = Text(fdp, 12);
        if (ini.DeleteSection(section) != 0) break;
        for (const std::string& name : SectionNames())
          if (SameName(name, Trim(section))) std::abort();
        break;
      }
      case 4: {  // the lists, into buffers of any size
        const uint32_t bufferSize = fdp.ConsumeIntegralInRange<uint32_t>(0, 64);
        const std::string section = Text(fdp, 12);
        auto buffer = std::make_unique<char[]>(bufferSize + 1);
        char* b = bufferSize ? buffer.get() : nullptr;
        CheckList(platform::GetPrivateProfileSectionNames(b, bufferSize, g_path), b, bufferSize);
        CheckList(platform::GetPrivateProfileSection(section.c_str(), b, bufferSize, g_path), b,
                  bufferSize);
        CheckList(platform::GetPrivateProfileString(section.c_str(), nullptr, "", b, bufferSize,
                                                    g_path),
                  b, bufferSize);
        CheckList(platform::GetPrivateProfileString(nullptr, nullptr, "", b, bufferSize, g_path),
                  b, bufferSize);
        break;
      }
      case 5: {  // the wrapper's reads
        std::vector<std::string> names, keys, values;
        const int count = ini.GetSectionNames(names);
        if (count != static_cast<int>(names.size())) std::abort();
        const std::string section = names.empty() ? Text(fdp, 12) : names[fdp.ConsumeIntegralInRange<size_t>(0, names.size() - 1)];
        if (ini.GetSection(keys, values, section) != static_cast<int>(keys.size())) std::abort();
        if (keys.size() != values.size()) std::abort();
        if (ini.GetString(section, Text(fdp, 12)).size() > 259) std::abort();
        break;
      }
      case 6: {  // delete everything
        if (ini.DeleteAllSections() == 0 && !SectionNames().empty()) std::abort();
        break;
      }
    }
  }
  return 0;
}
