/*
 * Wraps the platform private-profile calls for one stored path. Reads go into zeroed fixed
 * buffers, and the list results are split into strings by SplitList. Writes and deletes return 0
 * on success or a nonzero code from ErrorCode. DeleteAllSections is built from GetSectionNames
 * followed by one DeleteSection per name.
 */
#include "link/IniFile.h"

#include <sys/stat.h>

#include <cstring>
#include <utility>

#include "platform/PrivateProfile.h"

namespace {

// Text a key never holds in practice: reading it back means the key was absent.
const char* const kNoValue = "!*&*none-value*&!*";

constexpr uint32_t kNamesBufferSize = 2048;
constexpr uint32_t kSectionBufferSize = 6000;
// A value longer than 259 bytes comes back cut, because one byte of the buffer holds the ending
// NUL.
constexpr uint32_t kValueBufferSize = 260;

// Splits a NUL-ended list (ended by a second NUL) into its texts. The buffer is zeroed and one
// byte longer than the list operation was told, so the list always has its end inside it.
std::vector<std::string> SplitList(const std::vector<char>& buffer) {
  std::vector<std::string> texts;
  size_t end = 0;
  while (end + 1 < buffer.size() && !(buffer[end] == '\0' && buffer[end + 1] == '\0')) ++end;
  size_t pos = 0;
  // An empty text before end also stops the split, so texts after it are dropped.
  while (pos < end && buffer[pos] != '\0') {
    size_t len = std::strlen(&buffer[pos]);
    texts.emplace_back(&buffer[pos], len);
    pos += len + 1;
  }
  return texts;
}

int ErrorCode() {
  int e = platform::GetLastProfileError();
  // A failed write that recorded no error still gives 1, so a failure never reads as 0.
  return e != 0 ? e : 1;
}

}  // namespace

CIniFile::CIniFile(std::string path) : m_strPath(std::move(path)) {}

int CIniFile::SetPath(const std::string& path) {
  struct stat st;
  // The path is kept only when stat finds something there, so a path to a file that does not exist
  // yet is refused.
  if (::stat(path.c_str(), &st) != 0) return 1;
  m_strPath = path;
  return 0;
}

std::string CIniFile::GetPath() const { return m_strPath; }

int CIniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value, uint8_t create) {
  if (create == 0) {
    char buffer[kValueBufferSize] = {};
    // The unlikely default string comes back only when the key is absent, which is how create 0
    // avoids making new keys.
    platform::GetPrivateProfileString(section.c_str(), key.c_str(), kNoValue, buffer,
                                      sizeof buffer, m_strPath);
    if (std::strcmp(buffer, kNoValue) == 0) return 1;
  }
  if (!platform::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                           m_strPath)) {
    return ErrorCode();
  }
  return 0;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key) {
  char buffer[kValueBufferSize] = {};
  platform::GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                    m_strPath);
  return buffer;
}

int CIniFile::GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue, char* buffer, uint32_t size) {
  platform::GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                    size, m_strPath);
  // The result is 1 whether the key was found or the default was copied.
  return 1;
}

int CIniFile::DeleteSection(const std::string& section) {
  // A null key asks the profile write to remove the whole section.
  if (!platform::WritePrivateProfileString(section.c_str(), nullptr, nullptr, m_strPath)) {
    return ErrorCode();
  }
  return 0;
}

int CIniFile::DeleteKey(const std::string& section, const std::string& key) {
  // A null value asks the profile write to remove just this key.
  if (!platform::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, m_strPath)) {
    return ErrorCode();
  }
  return 0;
}

int CIniFile::GetSectionNames(std::vector<std::string>& names) {
  std::vector<char> buffer(kNamesBufferSize + 1, '\0');
  // The buffer size passed is one less than the buffer holds, so the last byte stays NUL for
  // SplitList.
  platform::GetPrivateProfileSectionNames(buffer.data(), kNamesBufferSize, m_strPath);
  names = SplitList(buffer);
  return static_cast<int>(names.size());
}

int CIniFile::GetSection(std::vector<std::string>& keys, std::vector<std::string>& values,
                         const std::string& section) {
  std::vector<char> buffer(kSectionBufferSize + 1, '\0');
  platform::GetPrivateProfileSection(section.c_str(), buffer.data(), kSectionBufferSize,
                                     m_strPath);
  keys.clear();
  values.clear();
  for (const std::string& text : SplitList(buffer)) {
    // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c".
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
      keys.emplace_back();
      values.push_back(text);
    } else {
      keys.push_back(text.substr(0, eq));
      values.push_back(text.substr(eq + 1));
    }
  }
  return static_cast<int>(keys.size());
}

int CIniFile::DeleteAllSections() {
  std::vector<std::string> names;
  GetSectionNames(names);
  for (const std::string& name : names) {
    int result = DeleteSection(name);
    // Sections after the first failed delete are left in place.
    if (result != 0) return result;
  }
  return 0;
}
