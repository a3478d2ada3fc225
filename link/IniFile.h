#pragma once
// A small wrapper over one INI path, on the four private-profile operations. Every call opens
// and closes the file; results are plain integers or strings.
#include <cstdint>
#include <string>
#include <vector>

class CIniFile {
 public:
  explicit CIniFile(std::string path);

  // 0 when a file of that path exists (and is then stored), 1 when not (path unchanged).
  int SetPath(const std::string& path);
  std::string GetPath() const;

  // Sets section/key to value. With create 0 an absent key is not created and the result is 1.
  // Otherwise 0 on success or the error code of the failed write.
  int WriteString(const std::string& section, const std::string& key, const std::string& value,
                  uint8_t create);
  // The value, empty when absent; at most 259 characters.
  std::string GetString(const std::string& section, const std::string& key);
  // The value or defaultValue into buffer (cut to size - 1 characters); always 1.
  int GetString(const std::string& section, const std::string& key,
                const std::string& defaultValue, char* buffer, uint32_t size);
  int DeleteSection(const std::string& section);                   // 0 or the error code
  int DeleteKey(const std::string& section, const std::string& key);  // 0 or the error code
  // Fills names with the sections in file order; returns their number.
  int GetSectionNames(std::vector<std::string>& names);
  // Fills keys and values with the section's entries in file order; an entry without "=" gives
  // an empty key and the whole entry as value. Returns the number of entries.
  int GetSection(std::vector<std::string>& keys, std::vector<std::string>& values,
                 const std::string& section);
  // Deletes every section; stops at the first failure and returns its error code, else 0.
  int DeleteAllSections();

  std::string m_strPath;
};
