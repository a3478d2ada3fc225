// CIniFile on real files (the operations under it: tests/platform/PrivateProfileTest.cpp).
#include "link/IniFile.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::CrLfLines;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;
using Strings = std::vector<std::string>;

// Each test works on one file, t.ini, whose full path ini() builds with the base fixture's Path.
class IniFileTest : public filetest::TempFolderTest {
 protected:
  std::string ini() const { return Path("t.ini"); }
};

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndDefaults) {
  CIniFile file(ini());
  // The outputs start non-empty so that the empty checks prove the reads clear them rather than
  // append to them.
  Strings names{"stale"}, keys{"stale"}, values{"stale"};
  EXPECT_EQ(file.GetSectionNames(names), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(file.GetSection(keys, values, "A"), 0);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(file.GetString("A", "k"), "");
  // Deleting from an absent file counts as success, 0, unlike a path that exists but cannot be
  // read.
  EXPECT_EQ(file.DeleteSection("A"), 0);
  EXPECT_FALSE(filetest::FileExists(ini())) << "deleting from no file creates none";
}

TEST_F(IniFileTest, WritesAppendSectionsAndKeysAndKeepOtherLines) {
  WriteWholeFile(ini(),
                 "; settings\n"
                 "[A]\n"
                 "one = 1\n"
                 "\n"
                 "[B]\n"
                 "x=9\n");
  CIniFile file(ini());
  // The last argument is the create flag, and 0 is success. The new key goes after "one" and
  // before the blank line that ends A.
  EXPECT_EQ(file.WriteString("A", "two", "2", 1), 0);   // after A's last entry
  EXPECT_EQ(file.WriteString("C", "k", "v", 1), 0);     // a new section after the last one
  // The existing line is rewritten with the caller's spelling and no blanks around the equals
  // sign, so "one = 1" becomes "ONE=11".
  EXPECT_EQ(file.WriteString("a", "ONE", "11", 1), 0);  // names match without case
  // The file was written with LF endings but comes back with CRLF ones.
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"; settings", "[A]", "ONE=11", "two=2", "", "[B]",
                                             "x=9", "[C]", "k=v"}));

  Strings names, keys, values;
  EXPECT_EQ(file.GetSectionNames(names), 3);
  EXPECT_EQ(names, (Strings{"A", "B", "C"}));
  EXPECT_EQ(file.GetSection(keys, values, "A"), 2);
  EXPECT_EQ(keys, (Strings{"ONE", "two"}));
  EXPECT_EQ(values, (Strings{"11", "2"}));
  EXPECT_EQ(file.GetString("b", "X"), "9");
}

TEST_F(IniFileTest, DeletesRemoveKeysAndEverySectionOfTheName) {
  WriteWholeFile(ini(), CrLfLines({"[A]", "b=2", "[B]", "c=3", "[A]", "d=4", "[C]", "e=5"}));
  // Every section of the name goes, so that a section written next is the one read.
  CIniFile file(ini());
  EXPECT_EQ(file.DeleteSection("A"), 0);
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"[B]", "c=3", "[C]", "e=5"}));
  EXPECT_EQ(file.DeleteKey("C", "e"), 0);
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"[B]", "c=3", "[C]"}));
  EXPECT_EQ(file.DeleteAllSections(), 0);
  Strings names;
  EXPECT_EQ(file.GetSectionNames(names), 0);
}

// The buffered GetString returns 1 both for a found key and for the default. It copies at most
// size minus one characters, so a 4-byte buffer takes "abc" and the NUL.
TEST_F(IniFileTest, ValuesAreCutToTheBuffer) {
  WriteWholeFile(ini(), CrLfLines({"[Alpha]", "key=abcdefgh"}));
  CIniFile file(ini());
  char small[4];
  EXPECT_EQ(file.GetString("Alpha", "key", "", small, sizeof small), 1);
  EXPECT_STREQ(small, "abc");
  char buffer[16];
  EXPECT_EQ(file.GetString("Alpha", "none", "dflt", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "dflt");
  // The string overload returns at most 259 characters, so a 400-character value reads back cut to
  // that length.
  file.WriteString("Alpha", "long", std::string(400, 'v'), 1);
  EXPECT_EQ(file.GetString("Alpha", "long"), std::string(259, 'v'));
}

// A key with nothing but blanks after "=" (found by fuzzing).
TEST_F(IniFileTest, ABlankValueReadsAsEmpty) {
  WriteWholeFile(ini(), CrLfLines({"[A]", "k=   ", "q=", "r = \"\""}));
  CIniFile file(ini());
  // Blanks after the equals sign are trimmed away, which leaves an empty value.
  EXPECT_EQ(file.GetString("A", "k"), "");
}

// Found by fuzzing: a section without a name is left out of the lists (see PrivateProfileTest).
TEST_F(IniFileTest, NamelessSectionsAreLeftOutOfTheLists) {
  WriteWholeFile(ini(), CrLfLines({"[]", "x=1", "[A]", "=v", "k=w", "[", "[B]"}));
  CIniFile file(ini());
  Strings names;
  // Only A and B count: the lines "[]" and "[" give no name, and "=v" is an entry of A.
  EXPECT_EQ(file.GetSectionNames(names), 2);
  // DeleteAllSections removes A and B with their entries but keeps the nameless headers and x=1.
  EXPECT_EQ(file.DeleteAllSections(), 0);
  EXPECT_EQ(file.GetSectionNames(names), 0);
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"[]", "x=1", "["})) << "a nameless section cannot be named";
}

TEST_F(IniFileTest, EntriesWithoutEqualsKeepTheirPlace) {
  WriteWholeFile(ini(), "[S]\r\nfirst=1\r\n  just text  \r\nthird = 3 \r\n\r\n");
  CIniFile file(ini());
  Strings keys, values;
  // The trailing blank line is no entry. The line without an equals sign is one, with an empty key
  // and its trimmed text as value.
  EXPECT_EQ(file.GetSection(keys, values, "S"), 3);
  EXPECT_EQ(keys, (Strings{"first", "", "third"}));
  // Keys and values are trimmed at both ends, so "third = 3 " gives key "third" and value "3".
  EXPECT_EQ(values, (Strings{"1", "just text", "3"}));
}

TEST_F(IniFileTest, LongNamesAndEntriesComeBackWhole) {
  std::string name(300, 'N');
  std::string value(300, 'v');
  WriteWholeFile(ini(), CrLfLines({"[" + name + "]", "k=" + value}));
  CIniFile file(ini());
  Strings names, keys, values;
  // A 300-character name and value pass whole through the list reads, unlike GetString's
  // 259-character limit.
  EXPECT_EQ(file.GetSectionNames(names), 1);
  EXPECT_EQ(names, Strings{name});
  EXPECT_EQ(file.GetSection(keys, values, name), 1);
  EXPECT_EQ(values, Strings{value});
}

TEST_F(IniFileTest, WithoutTheCreateFlagAnAbsentKeyIsNotWritten) {
  CIniFile file(ini());
  // Without the create flag, a write to an absent key fails with 1 and leaves no file behind. With
  // the flag the key is added, and after that an update without the flag succeeds.
  EXPECT_EQ(file.WriteString("S", "k", "v", 0), 1);
  EXPECT_FALSE(filetest::FileExists(ini()));
  EXPECT_EQ(file.WriteString("S", "k", "v", 1), 0);
  EXPECT_EQ(file.WriteString("S", "k", "w", 0), 0);
  EXPECT_EQ(file.GetString("S", "k"), "w");
  // A key that holds the marker text reads as absent.
  EXPECT_EQ(file.WriteString("S", "m", "!*&*none-value*&!*", 1), 0);
  // The marker value makes the key count as absent, so this update without the flag fails and the
  // old text stays.
  EXPECT_EQ(file.WriteString("S", "m", "new", 0), 1);
  EXPECT_EQ(file.GetString("S", "m"), "!*&*none-value*&!*");
}

TEST_F(IniFileTest, FailedWritesReportAnErrorAndLoseNothing) {
  CIniFile missingFolder(Path("no/such/folder/t.ini"));
  EXPECT_NE(missingFolder.WriteString("S", "k", "v", 1), 0);
  EXPECT_EQ(missingFolder.DeleteKey("S", "k"), 0) << "nothing to delete";

  // A path that cannot be read is not overwritten.
  ASSERT_EQ(::mkdir(Path("dir.ini").c_str(), 0755), 0);
  CIniFile folder(Path("dir.ini"));
  // A folder in place of the file makes both the write and the section delete fail.
  EXPECT_NE(folder.WriteString("S", "k", "v", 1), 0);
  EXPECT_NE(folder.DeleteSection("S"), 0);

  // Text that would break the file's layout is refused.
  WriteWholeFile(ini(), CrLfLines({"[S]", "k=v"}));
  CIniFile file(ini());
  // A value with a line break, a section name with "]" and a key with "=" are each refused, and
  // the file is left as written.
  EXPECT_NE(file.WriteString("S", "k", "1\r\n[T]\r\nx=2", 1), 0);
  EXPECT_NE(file.WriteString("S]", "k", "v", 1), 0);
  EXPECT_NE(file.WriteString("S", "a=b", "v", 1), 0);
  EXPECT_EQ(ReadWholeFile(ini()), CrLfLines({"[S]", "k=v"}));
}

TEST_F(IniFileTest, SetPathTakesOnlyAnExistingFile) {
  CIniFile file(ini());
  // SetPath returns 1 for a file that does not exist and keeps the previous path. It returns 0 and
  // switches for an existing file, even an empty one.
  EXPECT_EQ(file.SetPath(Path("absent.ini")), 1);
  EXPECT_EQ(file.GetPath(), ini());
  WriteWholeFile(Path("present.ini"), "");
  EXPECT_EQ(file.SetPath(Path("present.ini")), 0);
  EXPECT_EQ(file.GetPath(), Path("present.ini"));
  // A copy carries the path over in the public m_strPath member.
  CIniFile copy = file;
  EXPECT_EQ(copy.m_strPath, Path("present.ini"));
}

}  // namespace
