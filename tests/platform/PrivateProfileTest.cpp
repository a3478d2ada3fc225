// The private-profile operations on real INI files.
#include "platform/PrivateProfile.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::CrLfLines;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;
using Strings = std::vector<std::string>;

class PrivateProfileTest : public filetest::TempFolderTest {
 protected:
  std::string ini() const { return Path("t.ini"); }
};

// A NUL-separated list as texts.
Strings ListOf(const char* buffer) {
  Strings texts;
  for (const char* p = buffer; *p != '\0'; p += std::strlen(p) + 1) texts.emplace_back(p);
  return texts;
}

TEST_F(PrivateProfileTest, AMissingFileReadsAsEmptyAndDefaults) {
  char buffer[64];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(platform::GetPrivateProfileSectionNames(buffer, sizeof buffer, ini()), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(platform::GetPrivateProfileSection("A", buffer, sizeof buffer, ini()), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(platform::GetPrivateProfileString("A", "k", "dflt", buffer, sizeof buffer, ini()), 4u);
  EXPECT_STREQ(buffer, "dflt");
}

TEST_F(PrivateProfileTest, NoValueRemovesTheKey) {
  WriteWholeFile(ini(), CrLfLines({"[A]", "a=1", "b=2", "[B]", "c=3", "[A]", "d=4", "[C]", "e=5"}));
  ASSERT_TRUE(platform::WritePrivateProfileString("A", "a", nullptr, ini()));
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"[A]", "b=2", "[B]", "c=3", "[A]", "d=4", "[C]", "e=5"}));
}

TEST_F(PrivateProfileTest, ListsAndValuesAreCutToTheBuffer) {
  WriteWholeFile(ini(), CrLfLines({"[Alpha]", "key=abcdefgh", "[Beta]", "[Gamma]"}));
  char buffer[16];
  EXPECT_EQ(platform::GetPrivateProfileString("Alpha", "key", "", buffer, 5, ini()), 4u);
  EXPECT_STREQ(buffer, "abcd");
  // "Alpha\0Beta\0Gamma\0\0" needs 18 bytes: cut, still ended by two NULs.
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(platform::GetPrivateProfileSectionNames(buffer, 12, ini()), 10u);
  EXPECT_EQ(ListOf(buffer), (Strings{"Alpha", "Beta"}));
  EXPECT_EQ(buffer[10], '\0');
  EXPECT_EQ(buffer[11], '\0');
  EXPECT_EQ(buffer[12], 'z') << "written past the buffer";
  EXPECT_EQ(platform::GetPrivateProfileSectionNames(buffer, 1, ini()), 0u);
  EXPECT_EQ(buffer[0], '\0');
}

// A key with nothing but blanks after "=" (found by fuzzing: the empty value was copied from no
// storage, which the undefined-behaviour sanitizer reports).
TEST_F(PrivateProfileTest, ABlankValueReadsAsEmpty) {
  WriteWholeFile(ini(), CrLfLines({"[A]", "k=   ", "q=", "r = \"\""}));
  for (const char* key : {"k", "q", "r"}) {
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(platform::GetPrivateProfileString("A", key, "dflt", buffer, sizeof buffer, ini()), 0u)
        << key;
    EXPECT_STREQ(buffer, "") << key;
  }
}

// Found by fuzzing: an empty text would end a NUL-ended list early and hide the names after it,
// so a section or key without a name is left out of the lists.
TEST_F(PrivateProfileTest, NamelessSectionsAndKeysAreLeftOutOfTheLists) {
  WriteWholeFile(ini(), CrLfLines({"[]", "x=1", "[A]", "=v", "k=w", "[", "[B]"}));
  char buffer[64];
  EXPECT_EQ(platform::GetPrivateProfileSectionNames(buffer, sizeof buffer, ini()), 4u);
  EXPECT_EQ(ListOf(buffer), (Strings{"A", "B"}));
  EXPECT_EQ(platform::GetPrivateProfileString("A", nullptr, "", buffer, sizeof buffer, ini()), 2u);
  EXPECT_EQ(ListOf(buffer), (Strings{"k"}));
}

TEST_F(PrivateProfileTest, ValuesLoseTheirQuotesAndNullNamesListWhatIsThere) {
  WriteWholeFile(ini(), CrLfLines({"[S]", "a=\"quoted\"", "b='x'", "c=\"half", "[T]"}));
  char buffer[64];
  platform::GetPrivateProfileString("S", "a", "", buffer, sizeof buffer, ini());
  EXPECT_STREQ(buffer, "quoted");
  platform::GetPrivateProfileString("S", "b", "", buffer, sizeof buffer, ini());
  EXPECT_STREQ(buffer, "x");
  platform::GetPrivateProfileString("S", "c", "", buffer, sizeof buffer, ini());
  EXPECT_STREQ(buffer, "\"half");
  platform::GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, ini());
  EXPECT_EQ(ListOf(buffer), (Strings{"a", "b", "c"}));
  platform::GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, ini());
  EXPECT_EQ(ListOf(buffer), (Strings{"S", "T"}));
  // The section list keeps the entry as written.
  platform::GetPrivateProfileSection("S", buffer, sizeof buffer, ini());
  EXPECT_EQ(ListOf(buffer), (Strings{"a=\"quoted\"", "b='x'", "c=\"half"}));
}

}  // namespace
