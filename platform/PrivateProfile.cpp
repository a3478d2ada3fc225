/*
 * Reads and writes an INI-style profile file. Each call loads the whole file into Profile's lines
 * and finds sections and keys without regard to ASCII case. A write edits those lines and rewrites
 * the whole file with CR LF line ends. Lists go back as NUL-ended items and a final NUL, and
 * single values go back NUL-terminated, both cut to the caller's buffer. A failed write stores an
 * errno in a thread-local value that GetLastProfileError returns.
 */
#include "platform/PrivateProfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Each thread sees only its own last write failure; only Fail sets it, and nothing resets it.
thread_local int t_lastError = 0;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

// An all-blank text gives an empty view; for example "  a b \r" gives "a b".
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Only A to Z are folded, so bytes of 0x80 and above, such as GBK text, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The file as lines (without their line ends). A line is cut at an embedded NUL, which the
// NUL-separated lists could not carry.
struct Profile {
  std::vector<std::string> lines;

  // Reads path; a missing file is an empty profile. False (errno set) when it cannot be read.
  bool Load(const std::string& path) {
    lines.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file (ENOENT) loads as an empty profile, so reads give their defaults and writes
    // create the file.
    if (fd < 0) return errno == ENOENT;
    std::string data;
    char chunk[65536];
    for (;;) {
      ssize_t r = ::read(fd, chunk, sizeof chunk);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return false;
      }
      if (r == 0) break;
      data.append(chunk, static_cast<size_t>(r));
    }
    ::close(fd);
    size_t pos = 0;
    while (pos < data.size()) {
      size_t nl = data.find('\n', pos);
      size_t end = (nl == std::string::npos) ? data.size() : nl;
      std::string line = data.substr(pos, end - pos);
      // Dropping the CR lets files with LF or CR LF line ends read alike; text after a NUL in a
      // line is dropped.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t nul = line.find('\0');
      if (nul != std::string::npos) line.resize(nul);
      lines.push_back(std::move(line));
      // A last line without a line feed is kept, and a final line feed adds no empty line.
      pos = (nl == std::string::npos) ? data.size() : nl + 1;
    }
    return true;
  }

  bool Save(const std::string& path) const {
    std::string data;
    for (const std::string& line : lines) {
      data += line;
      data += "\r\n";
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
      ssize_t w = ::write(fd, data.data() + done, data.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return false;
      }
      done += static_cast<size_t>(w);
    }
    // A failure reported by close makes the save fail, since write errors can surface only there.
    if (::close(fd) != 0) return false;
    return true;
  }

  // The section name of line i, when it is a section header.
  bool IsSection(size_t i, std::string_view* name = nullptr) const {
    std::string_view t = Trim(lines[i]);
    // Any trimmed line that starts with '[' is a header, even without ']'; the name runs to the
    // first ']' and is trimmed, so "[ Net ] x" gives "Net".
    if (t.empty() || t.front() != '[') return false;
    if (name) {
      std::string_view inner = t.substr(1);
      size_t close = inner.find(']');
      if (close != std::string_view::npos) inner = inner.substr(0, close);
      *name = Trim(inner);
    }
    return true;
  }

  // Any non-blank line that is not a header counts as an entry, with or without '='.
  bool IsEntry(size_t i) const { return !Trim(lines[i]).empty() && !IsSection(i); }

  // First header line of the named section, or npos.
  size_t FindSection(std::string_view section) const {
    std::string_view name;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The first match wins, so the reads never see a later section of the same name.
      if (IsSection(i, &name) && SameName(name, section)) return i;
    }
    return std::string::npos;
  }

  // One past the last line of the section whose header is at line header.
  size_t SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines.size() && !IsSection(i)) ++i;
    return i;
  }

  static std::string_view KeyOf(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
  }
  static std::string_view ValueOf(std::string_view line) {
    size_t eq = line.find('=');
    return eq == std::string_view::npos ? Trim(line) : Trim(line.substr(eq + 1));
  }

  // The entry line of key within the section at header, or npos.
  size_t FindKey(size_t header, std::string_view key) const {
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
      if (!IsEntry(i)) continue;
      std::string_view l = lines[i];
      // Entry lines without '=' have no key and are skipped here.
      if (l.find('=') != std::string_view::npos && SameName(KeyOf(l), key)) return i;
    }
    return std::string::npos;
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    std::string_view name;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsSection(i, &name)) names.emplace_back(name);
    }
    return names;
  }

  std::vector<std::string> Entries(size_t header) const {
    std::vector<std::string> entries;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
      if (!IsEntry(i)) continue;
      std::string_view l = lines[i];
      if (l.find('=') == std::string_view::npos) {
        entries.emplace_back(Trim(l));
      } else {
        // Entries come back trimmed around '=', so "key = v " gives "key=v".
        entries.push_back(std::string(KeyOf(l)) + "=" + std::string(ValueOf(l)));
      }
    }
    return entries;
  }

  std::vector<std::string> Keys(size_t header) const {
    std::vector<std::string> keys;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
      if (IsEntry(i) && lines[i].find('=') != std::string::npos) keys.emplace_back(KeyOf(lines[i]));
    }
    return keys;
  }
};

// Stores items as NUL-ended texts and a final NUL, cut to the buffer.
uint32_t CopyList(const std::vector<std::string>& items, char* buffer, uint32_t size) {
  // With no buffer or a zero size, nothing is written and 0 is returned.
  if (buffer == nullptr || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  for (const std::string& item : items) {
    // Each item needs its bytes and its NUL, plus one byte for the final NUL. For size 10 and
    // items "ab" and "cdefgh": after "ab\0", pos is 3; since 3+6+2 = 11 > 10, room is 5, "cdefg"
    // is copied, bytes 8 and 9 become NUL, and 8 is returned.
    if (pos + item.size() + 2 > size) {
      // Cut: as much of this item as fits, then the two closing NULs.
      size_t room = (pos < size - 2) ? size - 2 - pos : 0;
      std::memcpy(buffer + pos, item.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, item.data(), item.size());
    pos += item.size();
    buffer[pos++] = '\0';
  }
  // The final NUL; with no items the buffer holds a single NUL and 0 is returned.
  buffer[pos] = '\0';
  return static_cast<uint32_t>(pos);
}

uint32_t CopyText(std::string_view text, char* buffer, uint32_t size) {
  if (buffer == nullptr || size == 0) return 0;
  // The text is cut to size-1 bytes, and the count excludes the NUL.
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool Fail(int error) {
  // A zero error becomes EIO, so a failure never reads back as 0.
  t_lastError = error != 0 ? error : EIO;
  return false;
}

}  // namespace

uint32_t GetPrivateProfileSectionNames(char* buffer, uint32_t size, const std::string& path) {
  Profile p;
  // An unreadable file gives an empty list, as a missing one does.
  if (!p.Load(path)) return CopyList({}, buffer, size);
  return CopyList(p.SectionNames(), buffer, size);
}

uint32_t GetPrivateProfileSection(const char* section, char* buffer, uint32_t size,
                                  const std::string& path) {
  Profile p;
  if (section == nullptr || !p.Load(path)) return CopyList({}, buffer, size);
  size_t header = p.FindSection(section);
  if (header == std::string::npos) return CopyList({}, buffer, size);
  return CopyList(p.Entries(header), buffer, size);
}

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& path) {
  Profile p;
  bool loaded = p.Load(path);
  // A null section lists the section names, and a null key lists the keys of the section.
  if (section == nullptr) return CopyList(loaded ? p.SectionNames() : std::vector<std::string>{},
                                          buffer, size);
  size_t header = loaded ? p.FindSection(section) : std::string::npos;
  if (key == nullptr) {
    return CopyList(header == std::string::npos ? std::vector<std::string>{} : p.Keys(header),
                    buffer, size);
  }
  std::string_view def = defaultValue ? defaultValue : "";
  if (header == std::string::npos) return CopyText(def, buffer, size);
  size_t line = p.FindKey(header, key);
  if (line == std::string::npos) return CopyText(def, buffer, size);
  std::string_view value = Profile::ValueOf(p.lines[line]);
  // One pair of matching outer quotes is stripped, so 'a b' gives a b, while a value that opens
  // with " and closes with ' is kept as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return CopyText(value, buffer, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path) {
  if (section == nullptr) return Fail(EINVAL);
  std::string_view sec = Trim(section);
  // Names that could not be read back are refused with EINVAL before the file is touched: an empty
  // or multi-line section, a ']' in it, a key with '=' or a leading '['.
  if (sec.empty() || HasLineBreak(sec) || sec.find(']') != std::string_view::npos) {
    return Fail(EINVAL);
  }
  std::string_view k = key ? Trim(key) : std::string_view{};
  if (key && (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos ||
              k.front() == '[')) {
    return Fail(EINVAL);
  }
  if (value && HasLineBreak(value)) return Fail(EINVAL);

  Profile p;
  if (!p.Load(path)) return Fail(errno);

  // A null key removes every section of that name, and the file is rewritten only when something
  // was removed.
  if (key == nullptr) {
    // Remove every section of that name, so that the next write's new section is the one found.
    bool changed = false;
    size_t header;
    while ((header = p.FindSection(sec)) != std::string::npos) {
      size_t end = p.SectionEnd(header);
      p.lines.erase(p.lines.begin() + static_cast<long>(header), p.lines.begin() + static_cast<long>(end));
      changed = true;
    }
    if (changed && !p.Save(path)) return Fail(errno);
    return true;
  }

  size_t header = p.FindSection(sec);
  // A null value removes the key's first line in the first section; a missing section or key is
  // success without a rewrite.
  if (value == nullptr) {
    if (header == std::string::npos) return true;
    size_t line = p.FindKey(header, k);
    if (line == std::string::npos) return true;
    p.lines.erase(p.lines.begin() + static_cast<long>(line));
    if (!p.Save(path)) return Fail(errno);
    return true;
  }

  // The key is trimmed but the value is written as given.
  std::string entry = std::string(k) + "=" + value;
  if (header == std::string::npos) {
    p.lines.push_back("[" + std::string(sec) + "]");
    p.lines.push_back(entry);
  } else {
    size_t line = p.FindKey(header, k);
    if (line != std::string::npos) {
      // Only the first line with that key is replaced; later duplicates stay.
      p.lines[line] = entry;
    } else {
      // After the section's last entry; blank lines that close the section stay behind it.
      size_t at = header + 1;
      size_t end = p.SectionEnd(header);
      for (size_t i = header + 1; i < end; ++i) {
        // Given a header at 4, entries at 5 and 6, a blank line at 7 and the next header at 8, at
        // becomes 7, so the new entry goes before the blank line.
        if (p.IsEntry(i)) at = i + 1;
      }
      p.lines.insert(p.lines.begin() + static_cast<long>(at), entry);
    }
  }
  if (!p.Save(path)) return Fail(errno);
  return true;
}

// The errno of this thread's last failed write; a later success does not clear it.
int GetLastProfileError() { return t_lastError; }

}  // namespace platform
