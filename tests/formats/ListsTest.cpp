/*
 * Tests the line counters and the coordinate parser of the list formats. CountCoordLines and
 * CountCodeLines weigh the commas of the CR LF lines, give 0 when they don't fit, and count a last
 * line without CR LF. CountRawCodeItems counts tags in a framed download. As the tests do, a
 * caller counts the lines, sizes a zero-filled COORD_RECORD table to that count and hands both to
 * ParseCoordList. ParseCoordList fills name, code and three coordinate fields and reports a Result
 * with ok and a message.
 */
#include "formats/Lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using formats::CountCodeLines;
using formats::CountCoordLines;
using formats::CountRawCodeItems;
using formats::ParseCoordList;

struct CountCase {
  const char* name;
  std::string text;
  int expected;
};

TEST(CountCoordLines, Cases) {
  // The check is on the running total: 5 and 3 commas make the 8 that two lines need and pass,
  // while 4 and 3, 4 and 5, or 4 and 1 fail. A lone CR or LF inside a line joins two lines into
  // one holding 8 commas, which gives 0.
  const CountCase cases[] = {
      {"empty", "", 0},
      {"one line", "P1,C1,1.000,2.000,3.000\r\n", 1},
      // A last line without CR LF is a line like the others, in the comma check too.
      {"one line without CR LF", "P1,C1,1.000,2.000,3.000", 1},
      {"last line without CR LF", "P1,TREE,100.000,200.000,10.000\r\nP2,WALL,1,2,3", 2},
      {"last line without CR LF one comma short", "a,b,c,d,e\r\nf,g,h,i", 0},
      {"last line without CR LF one comma over", "a,b,c,d,e\r\nf,g,h,i,j,k", 0},
      {"last line without CR LF and without comma", "a,b,c,d,e\r\nf,g,h,i,j\r\nkl", 0},
      {"ends with CR LF: no empty line after it", "a,b,c,d,e\r\nf,g,h,i,j\r\n", 2},
      {"lines of 5 and 3 commas pass on the running total", "a,b,c,d,e,f\r\ng,h,i,j\r\n", 2},
      {"lines of 4 and 1 commas", "a,b,c,d,e\r\nf,g\r\n", 0},
      {"lone LF ends no line", "a,b,c,d,e\nf,g,h,i,j\n", 0},
      {"lone CR inside ends no line", "a,b,c,d,e\rf,g,h,i,j\r\n", 0},
      {"CR at the very end: a line end cut short", "a,b,c,d,e\r", 1},
      {"CR alone after the last line", "a,b,c,d,e\r\n\r", 1},
      {"LF first ends no line", "\na,b,c,d,e\r\n", 1},
      // Blanks, tabs, line ends and the DOS end-of-file byte after the last CR LF are no line.
      {"blank after the last line", "P1,C,1,2,3\r\n ", 1},
      {"tab after the last line", "P1,C,1,2,3\r\n\t", 1},
      {"end-of-file byte after the last line", "P1,C,1,2,3\r\n\x1a", 1},
      {"blank lines cut short after the last line", "P1,C,1,2,3\r\n \r \n", 1},
      {"blanks before a further CR LF are a line", "P1,C,1,2,3\r\n \r\n", 0},
      {"three commas short", "a,b,c,d\r\n", 0},
      {"GBK name", "\xB5\xE3\xC3\xFB,c,1,2,3\r\n", 1},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountCoordLines(c.text), c.expected) << c.name;
}

TEST(CountCodeLines, Cases) {
  // Each line needs one comma. A lone CR inside a code keeps "1,AB\rX" one line, so that count is
  // 2, while a lone LF joins the first two lines into one with two commas and gives 0.
  const CountCase cases[] = {
      {"empty", "", 0},
      {"two lines", "001,ABC\r\n002,DEF\r\n", 2},
      {"second line without comma", "001,ABC\r\n002DEF\r\n", 0},
      {"second line with two commas", "001,ABC\r\n002,D,EF\r\n", 0},
      {"last line without CR LF", "001,ABC\r\n002,DEF\r\n003,GHI", 3},
      {"last line without CR LF and without comma", "001,ABC\r\nGHI", 0},
      {"last line without CR LF with extra commas", "001,ABC\r\n,,,", 0},
      {"LF first ends no line", "\n001,ABC\r\n", 1},
      {"lone LF", "001,ABC\n002,DEF\r\n", 0},
      {"blank and end-of-file byte after the last line", "001,ABC\r\n \x1a", 1},
      {"lone CR inside a code", "1,AB\rX\r\n2,CD\r\n", 2},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountCodeLines(c.text), c.expected) << c.name;
}

TEST(CountRawCodeItems, Cases) {
  const std::string end = "\x02\x04\x03\r\n";
  // A download frame holding two items, each led by "_:"; the count is the number of "_:" tags, as
  // the case with three adjacent tags giving 3 shows.
  const std::string frame = "\x02_:001A         _:002B         _ 0000\x03\r\n";
  // In these cases a count comes only when the text starts with STX and ends with CR or LF;
  // without the leading STX, or with a digit or STX as the last byte, the result is 0.
  const CountCase cases[] = {
      {"empty", "", 0},
      {"framed download", frame + end, 2},
      {"without leading STX", frame.substr(1) + end, 0},
      {"ends with EOT ETX and one more byte", frame + "\x02\x04\x03\r", 2},
      {"ends with only LF", "\x02_:\n", 1},
      {"ends with nothing of the end frame", "\x02_:001", 0},
      {"STX alone", "\x02", 0},
      {"STX then LF, no tags", "\x02\n", 0},
      {"tags next to each other", "\x02_:_:_:\r\n", 3},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountRawCodeItems(c.text), c.expected) << c.name;
}

// A table as the list command makes it: fresh, zero-filled.
std::vector<COORD_RECORD> FreshTable(int n) { return std::vector<COORD_RECORD>(n); }

TEST(ParseCoordList, StoresTheFiveFieldsOfEachLine) {
  const std::string text = "P1,C1,10.5,20.25,123.456\r\nP2,,1,2,3\r\n";
  auto table = FreshTable(2);
  formats::Result r = ParseCoordList(text, table.data(), 2);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.message.empty());
  EXPECT_STREQ(table[0].szName, "P1");
  EXPECT_STREQ(table[0].szCode, "C1");
  EXPECT_STREQ(table[0].szX, "10.5");
  EXPECT_STREQ(table[0].szY, "20.25");
  EXPECT_STREQ(table[0].szZ, "123.456");
  EXPECT_STREQ(table[1].szName, "P2");
  EXPECT_STREQ(table[1].szCode, "");
  EXPECT_STREQ(table[1].szZ, "3");
}

TEST(ParseCoordList, SixthFieldGoesToTheNameAndTheFifthIsDropped) {
  // From these assertions, with seven fields the sixth lands in szName over "a" and the seventh in
  // szZ over "e", while code and Y keep the second and fourth fields.
  const std::string text = "a,b,c,d,e,f,g\r\n";
  auto table = FreshTable(1);
  ASSERT_TRUE(ParseCoordList(text, table.data(), 1).ok);
  EXPECT_STREQ(table[0].szName, "f");
  EXPECT_STREQ(table[0].szCode, "b");
  EXPECT_STREQ(table[0].szY, "d");
  EXPECT_STREQ(table[0].szZ, "g");
}

TEST(ParseCoordList, FieldOfMoreThanTwentyBytesFails) {
  // The second line's name is 21 bytes, one over the 20 that a field before the last may hold.
  const std::string text = "P1,C1,1,2,3\r\n" + std::string(21, 'N') + ",C,1,2,3\r\n";
  auto table = FreshTable(2);
  formats::Result r = ParseCoordList(text, table.data(), 2);
  EXPECT_FALSE(r.ok);
  // A failure sets ok to false with the conversion-failure message but does not clear records
  // already filled.
  EXPECT_EQ(r.message, "转换失败!");
  EXPECT_STREQ(table[0].szName, "P1") << "records filled before the long field stay";
}

// The last field of a line may hold 18 bytes beside the CR LF after it, also on a last line that
// none ends; a field before it 20.
TEST(ParseCoordList, FieldLengthLimitsAreTheSameOnEveryLine) {
  struct Case {
    const char* name;
    std::string last;  // the line after "P1,C,1,2,3" CR LF
    bool ok;
  };
  const std::string z18(18, '9'), z19(19, '9');
  const Case cases[] = {
      {"18-byte z, line ended", "a,b,c,d," + z18 + "\r\n", true},
      {"18-byte z, last line unended", "a,b,c,d," + z18, true},
      {"18-byte z, last line cut short after its CR", "a,b,c,d," + z18 + "\r", true},
      {"19-byte z, line ended", "a,b,c,d," + z19 + "\r\n", false},
      {"19-byte z, last line unended", "a,b,c,d," + z19, false},
      {"19-byte z, last line before blanks", "a,b,c,d," + z19 + "\r\n \t", false},
      {"20-byte name", std::string(20, 'N') + ",b,c,d,e", true},
      {"21-byte name", std::string(21, 'N') + ",b,c,d,e", false},
  };
  for (const Case& c : cases) {
    const std::string text = "P1,C,1,2,3\r\n" + c.last;
    // Both texts count as two lines, so any failure below comes from the field length alone,
    // whichever way the last line ends.
    ASSERT_EQ(formats::CountCoordLines(text), 2) << c.name;
    auto table = FreshTable(2);
    const formats::Result r = ParseCoordList(text, table.data(), 2);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.message, c.ok ? "" : "转换失败!") << c.name;
    // The first line is stored before the second is looked at, so its Z is "3" in every case,
    // failed or not.
    EXPECT_STREQ(table[0].szZ, "3") << c.name;
  }
}

// A field of 15 to 20 bytes fits the parser but not the record: it is cut to 14 bytes, and a
// cut never splits a double-byte character, so nothing is written past a field.
TEST(ParseCoordList, LongFieldsAreCutToFourteenBytesOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string field;
    std::string stored;
  };
  const std::string han = "\xB5\xE3";  // one GBK character, two bytes
  // In the last case "A" plus seven pairs is 15 bytes; a 14-byte cut would end on the first byte
  // of the seventh pair, so that pair is dropped and 13 bytes are kept.
  const Case cases[] = {
      {"14 ASCII kept", std::string(14, 'A'), std::string(14, 'A')},
      {"20 ASCII cut", std::string(20, 'A'), std::string(14, 'A')},
      {"7 characters fit exactly", han + han + han + han + han + han + han + "X",
       han + han + han + han + han + han + han},
      {"pair across the cut is left out", "A" + han + han + han + han + han + han + han,
       "A" + han + han + han + han + han + han},
  };
  for (const Case& c : cases) {
    std::vector<COORD_RECORD> table(2);
    std::memset(&table[1], 0x7E, sizeof table[1]);  // a neighbour that must stay untouched
    // The fifth field is cut to 18 bytes to stay within the last field's limit; in the 20-byte
    // ASCII case 18 bytes go there and are still stored as 14.
    const std::string text = c.field + "," + c.field + "," + c.field + "," + c.field + "," +
                             c.field.substr(0, 18) + "\r\n";
    // A count of 1 lets only table[0] be written; table[1] is the guard checked below.
    ASSERT_TRUE(ParseCoordList(text, table.data(), 1).ok) << c.name;
    EXPECT_EQ(std::string(table[0].szName), c.stored) << c.name;
    EXPECT_EQ(std::string(table[0].szY), c.stored) << c.name;
    // The terminator sits at byte 14 in name and Z, even when Z came from an 18-byte field.
    EXPECT_EQ(table[0].szName[14], '\0') << c.name;
    EXPECT_EQ(table[0].szZ[14], '\0') << c.name;
    for (size_t i = 0; i < sizeof table[1]; ++i)
      ASSERT_EQ(reinterpret_cast<const unsigned char*>(&table[1])[i], 0x7E) << c.name;
  }
}

TEST(ParseCoordList, StopsAtTheCount) {
  auto table = FreshTable(3);
  // Two lines but a count of 1: parsing ends after the first record and table[1] stays
  // zero-filled.
  ASSERT_TRUE(ParseCoordList("a,b,c,d,e\r\nf,g,h,i,j\r\n", table.data(), 1).ok);
  EXPECT_STREQ(table[0].szName, "a");
  EXPECT_STREQ(table[1].szName, "") << "only the given count is filled";
}

TEST(ParseCoordList, KeepsALastLineWithoutCrLf) {
  // A last line with no line end and one cut short after its CR must both count as two lines and
  // parse alike.
  for (const std::string last : {"P2,WALL,1,2,3", "P2,WALL,1,2,3\r"}) {
    const std::string text = "P1,TREE,100.000,200.000,10.000\r\n" + last;
    const int n = formats::CountCoordLines(text);
    ASSERT_EQ(n, 2);
    auto table = FreshTable(n);
    ASSERT_TRUE(ParseCoordList(text, table.data(), n).ok);
    EXPECT_STREQ(table[1].szName, "P2");
    EXPECT_STREQ(table[1].szCode, "WALL");
    EXPECT_STREQ(table[1].szX, "1");
    EXPECT_STREQ(table[1].szY, "2");
    EXPECT_STREQ(table[1].szZ, "3") << "no CR of a line end cut short";
  }
}

TEST(ParseCoordList, NothingIsReadForANonPositiveCount) {
  COORD_RECORD* none = nullptr;
  // A count of 0 or less returns ok without touching the table, so a null pointer is passed along
  // with text that has no line end at all.
  EXPECT_TRUE(ParseCoordList(std::string(100, 'x'), none, 0).ok);
  EXPECT_TRUE(ParseCoordList("a,b,c,d,e\r\n", none, -1).ok);
}

TEST(ParseCoordList, LineFeedAtTheStartEndsNoLine) {
  auto table = FreshTable(1);
  // A lone LF is no line end, so it stays at the front of the first name.
  ASSERT_TRUE(ParseCoordList("\na,b,c,d,e\r\n", table.data(), 1).ok);
  EXPECT_STREQ(table[0].szName, "\na");
  EXPECT_STREQ(table[0].szZ, "e");
}

TEST(CopyUntil, CopiesUpToTheDelimiterWithoutTerminator) {
  struct Case {
    std::string dest, source;
    char delim;
    int copied;
    std::string after;
  };
  // CopyUntil copies the bytes of source before the first delim, or all of it, to the start of
  // dest and returns how many. Bytes of dest past them are kept, as "abXXXX" shows, and no
  // terminator is added; a leading delimiter copies nothing.
  const Case cases[] = {
      {"", "abc,def", ',', 3, "abc"},
      {"XXXXXX", "ab,c", ',', 2, "abXXXX"},
      {"", "abc", ',', 3, "abc"},
      {"Z", ",abc", ',', 0, "Z"},
      {"", "", ',', 0, ""},
  };
  for (const Case& c : cases) {
    std::string dest = c.dest;
    EXPECT_EQ(formats::CopyUntil(dest, c.source, c.delim), c.copied) << c.source;
    EXPECT_EQ(dest, c.after) << c.source;
  }
}

}  // namespace
