/*
 * Tests the code list round trip and its row steps: LoadPcodeTable parses number,code lines into a
 * record table, FillPcodeRows puts it into a two-column list and sets the count and selection, and
 * PcodeRowsToText writes the rows back. The add, delete, read and write steps run on MemoryRows
 * with a RowState that refers to the test's count and selection, so their changes show in those
 * variables.
 */
#include "editing/PcodeList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Gbk.h"
#include "tests/editing/MemoryRows.h"

using namespace editing;

namespace {

// The loader cuts fields by bytes, so test text is turned into GBK bytes before it is given.
std::string G(const char* utf8) { return gbk::FromUtf8(utf8); }

struct Opened {
  std::unique_ptr<PCODE_RECORD[]> table;
  int count = -1;
  MemoryRows rows{2};
  // Both start at -7 so a test sees that filling set them; state refers to them and so must be
  // declared after them.
  int listCount = -7;
  int selItem = -7;
  RowState state{listCount, selItem};
};

void Open(Opened& o, const std::string& text) {
  ASSERT_TRUE(LoadPcodeTable(text, o.table, o.count));
  FillPcodeRows(o.rows, o.table.get(), o.count, o.state);
}

}  // namespace

TEST(PcodeListTest, ListComesBackUnchanged) {
  Opened o;
  Open(o, "001,TREE\r\n2,BUSH\r\n");
  EXPECT_EQ(o.count, 2);
  EXPECT_EQ(o.listCount, 2);
  EXPECT_EQ(o.selItem, 0);
  EXPECT_EQ(o.rows.Rows()[1], (std::vector<std::string>{"2", "BUSH"}));
  EXPECT_EQ(PcodeRowsToText(o.rows), "001,TREE\r\n2,BUSH\r\n");
}

TEST(PcodeListTest, FieldsAreCutToTheirWidth) {
  Opened o;
  Open(o, "12345,ABCDEFGHIJKL\r\n");
  // Cuts are by bytes, 3 for the number and 10 for the code, so 12345 keeps 123.
  EXPECT_EQ(std::memcmp(o.table[0].szNum, "123", 3), 0);
  EXPECT_EQ(std::memcmp(o.table[0].szCode, "ABCDEFGHIJ", 10), 0);
  EXPECT_EQ(o.rows.Rows()[0], (std::vector<std::string>{"123", "ABCDEFGHIJ"}));
}

TEST(PcodeListTest, CutNeverSplitsADoubleByteCharacter) {
  // "A" + 5 characters = 11 bytes; 10 bytes would end inside the 5th character.
  Opened o;
  // 1 plus 树 is 3 bytes and fits whole; the code is 11 bytes, so it keeps A and four characters, 9
  // bytes.
  Open(o, "1" + G("树") + "," + "A" + G("松树柏树林") + "\r\n");
  EXPECT_EQ(o.rows.Rows()[0], (std::vector<std::string>{"1" + G("树"), "A" + G("松树柏树")}));
  Opened two;
  Open(two, G("松树") + ",x\r\n");  // 4 bytes: only the first character fits
  EXPECT_EQ(two.rows.GetItemText(0, 0), G("松"));
}

TEST(PcodeListTest, EmptyNumberOrEmptyCode) {
  Opened o;
  Open(o, ",X\r\n5,\r\n");
  EXPECT_EQ(o.rows.Rows(), (std::vector<std::vector<std::string>>{{"", "X"}, {"5", ""}}));
  EXPECT_EQ(PcodeRowsToText(o.rows), ",X\r\n5,\r\n");
}

TEST(PcodeListTest, EmptyForeignAndUnterminatedText) {
  // A three-field line gives no rows at all; an unterminated last line counts when it has its
  // comma and otherwise voids every row; blanks, a tab and 0x1A after the last line end add none;
  // a bare CR adds no row.
  struct Case {
    std::string text;
    int rows;
  } cases[] = {{"", 0},           {"1,a,b\r\n", 0},          {"001,TREE\r\n003,GHI", 2},
               {"001,TREE\r\nGHI", 0}, {"001,TREE\r\n \t\x1a", 1}, {"1,AB\rX\r\n2,CD\r\n", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Opened o;
    Open(o, c.text);
    EXPECT_EQ(o.rows.GetItemCount(), c.rows);
    EXPECT_EQ(o.listCount, c.rows);
    // The table has one record past the count, so it exists and ends in an empty record even for
    // zero rows.
    ASSERT_NE(o.table, nullptr);
    EXPECT_EQ(o.table[c.rows].szNum[0], '\0');  // the spare record is empty
  }
}

TEST(PcodeListTest, DeleteSequences) {
  Opened o;
  Open(o, "1,a\r\n2,b\r\n3,c\r\n");
  DeleteSelectedRow(o.rows, o.state);  // right after opening: row 0
  EXPECT_EQ(PcodeRowsToText(o.rows), "2,b\r\n3,c\r\n");
  // Selecting the last of two rows, then deleting twice: the second delete finds index 1 past the
  // one row left and changes nothing.
  o.selItem = 1;
  DeleteSelectedRow(o.rows, o.state);
  DeleteSelectedRow(o.rows, o.state);  // index now past the last row
  EXPECT_EQ(PcodeRowsToText(o.rows), "2,b\r\n");
  EXPECT_EQ(o.listCount, 1);
  AddPcodeRow(o.rows, {"4", "d"}, o.state);  // appends at the end
  EXPECT_EQ(PcodeRowsToText(o.rows), "2,b\r\n4,d\r\n");
  EXPECT_EQ(o.selItem, 0);
  DeleteSelectedRow(o.rows, o.state);  // after an add, delete takes the first row
  EXPECT_EQ(PcodeRowsToText(o.rows), "4,d\r\n");
}

TEST(PcodeListTest, CheckNumberFirstBlanksPass) {
  // The number is checked first: 1 for an empty number, 2 for an empty code, 0 when both hold
  // something, blanks included.
  EXPECT_EQ(CheckPcodeInput({"", ""}), 1);
  EXPECT_EQ(CheckPcodeInput({"1", ""}), 2);
  EXPECT_EQ(CheckPcodeInput({"  ", "x"}), 0);
}

TEST(PcodeListTest, AddThenEditOpensRowZero) {
  Opened o;
  Open(o, "1,a\r\n");
  o.selItem = 0;
  // Adding sets the selection to 0, so the read shows row 0, not the row just added.
  AddPcodeRow(o.rows, {"2", "b"}, o.state);
  PcodeFields shown = ReadPcodeRow(o.rows, o.state);
  EXPECT_EQ(shown.num, "1");
  EXPECT_EQ(shown.code, "a");
}

TEST(PcodeListTest, EditShowsTenBytesAndStoresWhole) {
  MemoryRows rows(2, {{"123456789012", "ABCDEFGHIJKL"}});
  int listCount = 1, selItem = 0;
  RowState state{listCount, selItem};
  PcodeFields shown = ReadPcodeRow(rows, state);
  EXPECT_EQ(shown.num, "1234567890");
  EXPECT_EQ(shown.code, "ABCDEFGHIJ");
  // The write keeps the whole text; the 10-byte cut happens only in PcodeRowsToText, commas
  // included.
  ASSERT_TRUE(WritePcodeRow(rows, {"7", "a,b,c,d,e,f,g"}, state));
  EXPECT_EQ(rows.Rows()[0], (std::vector<std::string>{"7", "a,b,c,d,e,f,g"}));
  // Written back, each cell is cut to 10 bytes; a comma stays.
  EXPECT_EQ(PcodeRowsToText(rows), "7,a,b,c,d,e,\r\n");
}

TEST(PcodeListTest, EditWithNoMarkWritesRowZero) {
  MemoryRows rows(2, {{"1", "a"}, {"2", "b"}});
  int listCount = 2, selItem = -1;
  RowState state{listCount, selItem};
  // -1 means no selection: reading gives empty fields, but a write takes row 0 and sets the
  // selection to 0.
  EXPECT_TRUE(ReadPcodeRow(rows, state).num.empty());
  EXPECT_TRUE(WritePcodeRow(rows, {"9", "z"}, state));
  EXPECT_EQ(selItem, 0);
  EXPECT_EQ(PcodeRowsToText(rows), "9,z\r\n2,b\r\n");

  MemoryRows none(2);
  int zero = 0, mark = -1;
  RowState empty{zero, mark};
  // With no rows the selection still becomes 0, but the write fails and inserts nothing.
  EXPECT_FALSE(WritePcodeRow(none, {"9", "z"}, empty));
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(none.GetItemCount(), 0);

  int past = 5;
  RowState beyond{listCount, past};
  EXPECT_TRUE(ReadPcodeRow(rows, beyond).code.empty());
  EXPECT_FALSE(WritePcodeRow(rows, {"9", "y"}, beyond));
  EXPECT_EQ(PcodeRowsToText(rows), "9,z\r\n2,b\r\n");
}
