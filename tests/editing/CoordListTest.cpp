/*
 * Tests the coordinate-list editing functions against an in-memory row store, with no window.
 * LoadCoordTable parses CR LF text into a COORD_RECORD table, FillCoordRows copies it into
 * MemoryRows and sets a list count and a selected index, and CoordRowsToText writes the rows back
 * as text. The row commands (delete, add, read, write) take a RowState built on those same two
 * ints, so a test steers them by setting the ints directly. Several cases run in both layouts,
 * ZEPH300 and ZEPH600, which place the code field differently, and several check byte-length cuts
 * of GBK text.
 */
#include "editing/CoordList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Gbk.h"
#include "tests/editing/MemoryRows.h"

using namespace editing;

namespace {

// Expected field data is GBK bytes, so the UTF-8 literals are converted before comparing.
std::string G(const char* utf8) { return gbk::FromUtf8(utf8); }

struct Opened {
  std::unique_ptr<COORD_RECORD[]> table;
  int count = -1;
  MemoryRows rows{5};
  // The -1 and -7 starting values differ from anything a successful load sets, so a check passes
  // only if Open really wrote them.
  int listCount = -7;
  int selItem = -7;
  // Declared after listCount and selItem so that it is built from members that already exist;
  // tests then change o.listCount and o.selItem and expect the calls taking state to act on the
  // new values.
  RowState state{listCount, selItem};
};

// The command and the list dialog's opening, as the user meets them.
void Open(Opened& o, const std::string& text, uint8_t format) {
  // A failed ASSERT here only returns from Open, so the calling test goes on with an unfilled
  // Opened.
  ASSERT_TRUE(LoadCoordTable(text, format, o.table, o.count));
  FillCoordRows(o.rows, o.table.get(), o.count, format, o.state);
}

}  // namespace

TEST(CoordListTest, BothLayoutsComeBackUnchanged) {
  // The second line's code is a single blank; the byte-exact round trip shows it is kept and not
  // trimmed.
  const std::string text = "P1,C1,100.000,200.000,5.000\r\n" + G("点二") + ", ,1,2,3\r\n";
  for (uint8_t format : {kZeph300, kZeph600}) {
    SCOPED_TRACE(int(format));
    Opened o;
    Open(o, text, format);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.listCount, 2);
    EXPECT_EQ(o.selItem, 0);
    EXPECT_EQ(CoordRowsToText(o.rows), text);
  }
}

TEST(CoordListTest, LayoutDecidesTheRecordFields) {
  const std::string text = "P1,C1,100.000,200.000,5.000\r\n";
  Opened z300;
  Open(z300, text, kZeph300);
  EXPECT_STREQ(z300.table[0].szName, "P1");
  EXPECT_STREQ(z300.table[0].szCode, "C1");
  EXPECT_STREQ(z300.table[0].szX, "100.000");
  EXPECT_STREQ(z300.table[0].szY, "200.000");
  EXPECT_STREQ(z300.table[0].szZ, "5.000");
  // Rows read left to right as the line; the captions follow the layout.
  EXPECT_EQ(z300.rows.Rows()[0], (std::vector<std::string>{"P1", "C1", "100.000", "200.000", "5.000"}));
  EXPECT_STREQ(CoordColumnCaptions(kZeph300)[2], "坐标N");
  EXPECT_STREQ(CoordColumnCaptions(kZeph300)[3], "坐标E");

  Opened z600;
  Open(z600, text, kZeph600);
  // ZEPH600 reads the line as name, X, Y, Z, code, so the same text moves every field after the
  // name by one slot compared with ZEPH300.
  EXPECT_STREQ(z600.table[0].szX, "C1");
  EXPECT_STREQ(z600.table[0].szY, "100.000");
  EXPECT_STREQ(z600.table[0].szZ, "200.000");
  EXPECT_STREQ(z600.table[0].szCode, "5.000");
  EXPECT_STREQ(CoordColumnCaptions(kZeph600)[1], "坐标E");
  EXPECT_STREQ(CoordColumnCaptions(kZeph600)[4], "编码");
}

TEST(CoordListTest, TableHasOneSpareRecordAndUnreachedRecordsAreEmpty) {
  // Five commas then three: counted as two lines, but the parse reads only one whole record.
  Opened o;
  Open(o, "a,b,c,d,e,f\r\ng,h,i,j\r\n", kZeph300);
  ASSERT_EQ(o.count, 2);
  // The last field takes the rest of the line, commas included.
  EXPECT_STREQ(o.table[0].szZ, "e,f");
  EXPECT_STREQ(o.table[1].szName, "g");
  EXPECT_STREQ(o.table[1].szY, "");
  EXPECT_STREQ(o.table[1].szZ, "");
  // The spare record holds five empty fields.
  const COORD_RECORD& spare = o.table[2];
  // The table holds count + 1 records, and the extra one stays blank even when count is 0.
  for (const char* f : {spare.szName, spare.szCode, spare.szX, spare.szY, spare.szZ}) EXPECT_STREQ(f, "");
  EXPECT_EQ(o.rows.GetItemCount(), 2);
}

// A list saved without a final line end: its last line is a row like the others, in both
// layouts, and the write-back ends it with CR LF. Blanks after the last line end are no row.
TEST(CoordListTest, HowTheListEndsChangesNoRow) {
  // Trailing blanks or a control byte after the final CR LF must not become a third row.
  for (const std::string end : {"", "\r\n", "\r\n \t", "\r\n\x1a"}) {
    for (uint8_t layout : {kZeph300, kZeph600}) {
      Opened o;
      Open(o, "P1,C1,1,2,3\r\nP2,C2,4,5,6" + end, layout);
      EXPECT_EQ(o.count, 2);
      ASSERT_EQ(o.rows.GetItemCount(), 2);
      EXPECT_EQ(o.rows.GetItemText(1, 4), "6");
      EXPECT_EQ(CoordRowsToText(o.rows), "P1,C1,1,2,3\r\nP2,C2,4,5,6\r\n");
    }
  }
}

TEST(CoordListTest, EmptyOrForeignTextOpensAnEmptyList) {
  for (const std::string& text : {std::string(), std::string("not a list\r\n")}) {
    Opened o;
    Open(o, text, kZeph600);
    EXPECT_EQ(o.count, 0);
    // With zero records the table still exists, and its spare record at index 0 can be read.
    ASSERT_NE(o.table, nullptr);
    EXPECT_STREQ(o.table[0].szName, "");
    EXPECT_EQ(o.listCount, 0);
    EXPECT_EQ(CoordRowsToText(o.rows), "");
  }
}

TEST(CoordListTest, FieldsKeepBlanksAndEmptiness) {
  Opened o;
  Open(o, " P1 ,,1,2,3\r\n", kZeph300);
  EXPECT_STREQ(o.table[0].szName, " P1 ");
  EXPECT_STREQ(o.table[0].szCode, "");
}

TEST(CoordListTest, FourteenByteGbkFieldsAreStoredWhole) {
  const std::string seven = G("测量点北京站房");  // 7 characters, 14 bytes
  ASSERT_EQ(seven.size(), 14u);
  const std::string text = seven + "," + seven + ",1,2," + seven + "\r\n";
  Opened o;
  Open(o, text, kZeph300);
  EXPECT_EQ(std::string(o.table[0].szName), seven);
  EXPECT_EQ(std::string(o.table[0].szZ), seven);
  EXPECT_EQ(CoordRowsToText(o.rows), text);
}

TEST(CoordListTest, LongFieldsAreCutBeforeADoubleByteCharacter) {
  // 1 + 8 characters = 17 bytes: 14 bytes would end inside the 7th character.
  const std::string name = "1" + G("测量点北京站房屋");
  Opened o;
  Open(o, name + ",C,1,2,3\r\n", kZeph300);
  EXPECT_EQ(std::string(o.table[0].szName), "1" + G("测量点北京站"));
  // 13 = 1 + 6 × 2 bytes; allowing 14 would take the first byte of the seventh character.
  EXPECT_EQ(std::strlen(o.table[0].szName), 13u);
}

TEST(CoordListTest, LongCellIsWrittenBackCut) {
  MemoryRows rows(5);
  int listCount = 0, selItem = 0;
  RowState state{listCount, selItem};
  CoordFields f{"P1", "12345678901234567890", "2", "3", "1" + G("测量点北京站房屋")};
  AddCoordRow(rows, f, kZeph300, state);
  EXPECT_EQ(rows.GetItemText(0, 2), "12345678901234567890");  // the cell holds it whole
  // In ZEPH300 the line order is name, code, X, Y, Z; the 17-byte code is cut to 13 bytes and the
  // 20-digit X to 14 only on write-back.
  EXPECT_EQ(CoordRowsToText(rows), "P1,1" + G("测量点北京站") + ",12345678901234,2,3\r\n");
}

TEST(CoordListTest, DeleteSequences) {
  const std::string three = "A,c,1,2,3\r\nB,c,1,2,3\r\nC,c,1,2,3\r\n";
  struct Case {
    const char* what;
    std::string text;
    int selItem;  // -1: as opened
    int presses;
    std::string left;
    int listCount;
  } cases[] = {
      {"row 1 of two, twice", "A,c,1,2,3\r\nB,c,1,2,3\r\n", 1, 2, "A,c,1,2,3\r\n", 1},
      {"row 0 of three, twice", three, 0, 2, "C,c,1,2,3\r\n", 1},
      {"right after opening", three, -1, 1, "B,c,1,2,3\r\nC,c,1,2,3\r\n", 2},
      {"past the last row", three, 0, 5, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o;
    Open(o, c.text, kZeph300);
    // -1 keeps the index Open set, which is 0.
    if (c.selItem >= 0) o.selItem = c.selItem;
    int sel = o.selItem;
    for (int i = 0; i < c.presses; ++i) DeleteSelectedRow(o.rows, o.state);
    EXPECT_EQ(CoordRowsToText(o.rows), c.left);
    EXPECT_EQ(o.listCount, c.listCount);
    // Deleting never moves the selection, so later presses hit whatever row now holds that index,
    // and do nothing once it is past the end.
    EXPECT_EQ(o.selItem, sel);
  }
}

TEST(CoordListTest, DeleteWithNoMarkOrNoRowsDoesNothing) {
  Opened o;
  Open(o, "A,c,1,2,3\r\n", kZeph300);
  o.selItem = -1;
  DeleteSelectedRow(o.rows, o.state);
  EXPECT_EQ(o.rows.GetItemCount(), 1);
  o.selItem = 0;
  // Rows still exist, but the delete goes by the list count, so a count of 0 blocks it.
  o.listCount = 0;
  DeleteSelectedRow(o.rows, o.state);
  EXPECT_EQ(o.rows.GetItemCount(), 1);
}

TEST(CoordListTest, AddAppendsInTheLayoutAndEditThenOpensRowZero) {
  for (uint8_t format : {kZeph300, kZeph600}) {
    SCOPED_TRACE(int(format));
    Opened o;
    Open(o, "A,c,1,2,3\r\n", format);
    o.selItem = 0;
    CoordFields typed{"P1", "100.000", "200.000", "5.000", "C1"};
    ASSERT_EQ(CheckCoordInput(typed), 0);
    AddCoordRow(o.rows, typed, format, o.state);
    // The add bumps the count, and the selection is 0 afterwards, so the next edit shows row A.
    EXPECT_EQ(o.listCount, 2);
    EXPECT_EQ(o.selItem, 0);
    std::string line = format == kZeph300 ? "P1,C1,100.000,200.000,5.000\r\n"
                                          : "P1,100.000,200.000,5.000,C1\r\n";
    EXPECT_EQ(CoordRowsToText(o.rows), "A,c,1,2,3\r\n" + line);
    // The edit dialog now opens row 0, not the new row.
    CoordFields shown = ReadCoordRow(o.rows, format, o.state);
    EXPECT_EQ(shown.name, "A");
  }
}

TEST(CoordListTest, AddChecksNameThenCode) {
  // Both name and code are empty here, and the result 1 shows the name is checked first.
  EXPECT_EQ(CheckCoordInput({"", "1", "2", "3", ""}), 1);
  EXPECT_EQ(CheckCoordInput({"P", "1", "2", "3", ""}), 2);
  EXPECT_EQ(CheckCoordInput({"P", "", "", "", "C"}), 0);  // coordinates may stay empty
}

TEST(CoordListTest, EditReadsCutAndWritesWhole) {
  MemoryRows rows(5, {{"P1", "C1", "12345678901234567890", "2", "3"}});
  int listCount = 1, selItem = 0;
  RowState state{listCount, selItem};
  CoordFields shown = ReadCoordRow(rows, kZeph300, state);
  // The cell holds 20 digits, but the read cuts X to 14 bytes.
  EXPECT_EQ(shown.x, "12345678901234");
  EXPECT_EQ(shown.code, "C1");
  shown.name = "";  // the edit dialog checks nothing
  shown.z = "99.5";
  ASSERT_TRUE(WriteCoordRow(rows, shown, kZeph300, state));
  // The write stores each field as given: the cut X stays cut and the empty name is accepted.
  EXPECT_EQ(rows.Rows()[0], (std::vector<std::string>{"", "C1", "12345678901234", "2", "99.5"}));
}

TEST(CoordListTest, EditWithNoRowOpensEmptyAndChangesNothing) {
  MemoryRows rows(5, {{"P1", "C1", "1", "2", "3"}});
  int listCount = 1;
  // Values of -1, 1 (equal to the count) and 5 all fall outside the one row.
  for (int sel : {-1, 1, 5}) {
    int selItem = sel;
    RowState state{listCount, selItem};
    CoordFields shown = ReadCoordRow(rows, kZeph600, state);
    EXPECT_TRUE(shown.name.empty() && shown.x.empty() && shown.code.empty());
    EXPECT_FALSE(WriteCoordRow(rows, {"N", "1", "2", "3", "C"}, kZeph600, state));
    EXPECT_EQ(selItem, sel);
  }
  EXPECT_EQ(rows.Rows()[0][0], "P1");
}
