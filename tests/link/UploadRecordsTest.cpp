// The "/Dg " and "/Dh " records.
#include "link/UploadRecords.h"

#include <gtest/gtest.h>

namespace {

struct RecordCase {
  const char* name;
  std::string source;
  std::string records;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class CoordRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CoordRecords, BuildsOneRecordPerListLine) {
  EXPECT_EQ(vlink::BuildCoordRecords(GetParam().source), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CoordRecords,
    ::testing::Values(
        RecordCase{"NameCode", "P1,TREE,100.000,200.000,10.000\r\n", "/Dg 200.000,100.000,10.000,P1,TREE\r\n"},
        RecordCase{"NoCode", "P1,,100.000,200.000,10.000\r\n", "/Dg 200.000,100.000,10.000,P1\r\n"},
        RecordCase{"NoName", ",TREE,1,2,3\r\n", "/Dg 2,1,3,,TREE\r\n"},
        RecordCase{"TwoLinesInOrder", "A,,1,2,3\r\nB,K,4,5,6\r\n", "/Dg 2,1,3,A\r\n/Dg 5,4,6,B,K\r\n"},
        RecordCase{"CommasNotMultipleOfFour", "P1,K1,1,2,3,4\r\nP2,K1,1,2,3\r\n", ""},
        // A last line without CR LF is a line like the others; one cut short after its CR too.
        RecordCase{"LastLineWithoutCrLf", "A,,1,2,3\r\nB,,4,5,6", "/Dg 2,1,3,A\r\n/Dg 5,4,6,B\r\n"},
        RecordCase{"LastLineEndedByCrAlone", "A,,1,2,3\r", "/Dg 2,1,3,A\r\n"},
        RecordCase{"LastLineLeavesCommasUneven", "A,,1,2,3\r\nB,,4,5", ""},
        // Blanks, tabs and a DOS end-of-file byte after the last line end are no line.
        RecordCase{"BlanksAfterTheLastLine", "A,,1,2,3\r\n \t\x1a", "/Dg 2,1,3,A\r\n"},
        RecordCase{"Empty", "", ""},
        // Five commas then three: the z field keeps the extra comma, the short line lacks its z.
        RecordCase{"LongThenShortLine", "A,K,1,2,3,9\r\nB,K,4,5\r\n", "/Dg 2,1,3,9,A,K\r\n/Dg 5,4,,B,K\r\n"},
        // GBK bytes and blanks pass unchanged.
        RecordCase{"BytesUnchanged", "\xb5\xe3 1, \xca\xf7,1.5 ,2,3\r\n", "/Dg 2,1.5 ,3,\xb5\xe3 1, \xca\xf7\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class CodeRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CodeRecords, BuildsOneRecordPerFieldOfTheFirstLine) {
  EXPECT_EQ(vlink::BuildCodeRecords(GetParam().source), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, CodeRecords,
    ::testing::Values(
        RecordCase{"ThreeCodes", "TREE,WALL,POST\r\n", "/Dh TREE\r\n/Dh WALL\r\n/Dh POST\r\n"},
        RecordCase{"EmptyFieldBetween", "TREE,,POST\r\n", "/Dh TREE\r\n/Dh \r\n/Dh POST\r\n"},
        RecordCase{"CommaAtEnd", "TREE,WALL,\r\n", "/Dh TREE\r\n/Dh WALL\r\n"},
        RecordCase{"CommaAtStart", ",TREE\r\n", "/Dh \r\n/Dh TREE\r\n"},
        RecordCase{"SecondLineNotRead", "TREE,WALL\r\nPOST,GATE\r\n", "/Dh TREE\r\n/Dh WALL\r\n"},
        RecordCase{"NoLineEnd", "TREE,WALL", "/Dh TREE\r\n/Dh WALL\r\n"},
        RecordCase{"CodeList", "001,TREE\r\n002,WALL\r\n", "/Dh 001\r\n/Dh TREE\r\n"},
        RecordCase{"EmptyFirstLine", "\r\nTREE\r\n", ""},
        RecordCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
