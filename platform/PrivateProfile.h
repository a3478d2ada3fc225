#pragma once
// INI files with the classic private-profile behaviour:
// - sections and their entries are kept in file order; names match without regard to ASCII case;
// - a new section goes after the file's last section, a new key after its section's last entry;
// - writing with no value removes the key, with no key removes the section;
// - lists come back as NUL-ended texts followed by one more NUL, cut to the caller's buffer.
// Lines other than the ones changed are written back as they were; line ends are CR LF.
#include <cstdint>
#include <string>

namespace platform {

// The names of all sections in file order. Returns the number of bytes stored, not counting the
// final NUL; when the buffer is too small the list is cut and the result is size - 2.
uint32_t GetPrivateProfileSectionNames(char* buffer, uint32_t size, const std::string& path);

// The section's entries ("key=value", or the line as written when it has no "=") in file order.
// Result as above.
uint32_t GetPrivateProfileSection(const char* section, char* buffer, uint32_t size,
                                  const std::string& path);

// The key's value, or defaultValue when the file, section or key is absent, cut to size - 1
// characters. Returns the number of characters stored. A null key lists the section's keys, a
// null section the section names, in the list form above.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                 char* buffer, uint32_t size, const std::string& path);

// Sets the key (creating file, section and key as needed); a null value removes the key; a null
// key removes the section with all its entries. False on failure, with the reason in
// GetLastProfileError(). Names or values that would break the file's layout (line breaks, "]" in
// a section name, "=" in a key) are refused.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path);

// The errno of this thread's last failed WritePrivateProfileString.
int GetLastProfileError();

}  // namespace platform
