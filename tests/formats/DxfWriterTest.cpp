/*
 * Tests the DXF text built from coordinate records: BuildDxf against a golden file, the pairing of
 * group-code and value lines, the POINT and TEXT entities of each record, the attribute defaults,
 * and a load by a Python DXF reader. Then it tests ConvertListToDxf, which parses a comma list
 * into the record table before building the drawing, for its results and for what it leaves in the
 * table on failure.
 */
#include "formats/DxfWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using formats::BuildDxf;

// r{} zeroes every field first, and each copy takes at most 14 bytes, so a shorter text is
// followed by zeros.
COORD_RECORD Rec(const char* name, const char* code, const char* x, const char* y, const char* z) {
  COORD_RECORD r{};
  std::memcpy(r.szName, name, std::min<size_t>(std::strlen(name), 14));
  std::memcpy(r.szCode, code, std::min<size_t>(std::strlen(code), 14));
  std::memcpy(r.szX, x, std::min<size_t>(std::strlen(x), 14));
  std::memcpy(r.szY, y, std::min<size_t>(std::strlen(y), 14));
  std::memcpy(r.szZ, z, std::min<size_t>(std::strlen(z), 14));
  return r;
}

// Binary mode keeps CR LF as they are in the file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on CR LF only; a last line without CR LF is still taken, and a text ending in CR LF gives
// no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

const std::filesystem::path kDataDir = std::filesystem::path(CONVERTERS_TEST_DIR) / "data";

TEST(DxfWriter, OneLineListMatchesTheGoldenFile) {
  const COORD_RECORD table[] = {Rec("P1", "C1", "123.987", "-3.7", "45")};
  EXPECT_EQ(BuildDxf(table, 1), ReadFile(kDataDir / "one_point.dxf"));
}

TEST(DxfWriter, ReadsAsPairsToTheEnd) {
  const COORD_RECORD table[] = {Rec("P1", "C1", "1", "2", "3"), Rec("P2", "", "4", "5", "6")};
  const std::string dxf = BuildDxf(table, 2);
  ASSERT_GE(dxf.size(), 2u);
  EXPECT_EQ(dxf.substr(dxf.size() - 2), "\r\n");
  const std::vector<std::string> lines = Lines(dxf);
  // DXF is a run of pairs, a group-code line then its value line, so the line count must be even.
  ASSERT_EQ(lines.size() % 2, 0u);
  for (size_t i = 0; i < lines.size(); i += 2) {
    // Every group-code line is a number, padded or not.
    const std::string& code = lines[i];
    const size_t first = code.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "line " << i;
    EXPECT_EQ(code.find_first_not_of("0123456789", first), std::string::npos) << "line " << i << ": " << code;
  }
  // The drawing ends with group 0 and the value EOF.
  EXPECT_EQ(lines[lines.size() - 2], "  0");
  EXPECT_EQ(lines.back(), "EOF");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "POINT"), 4);  // entity and layer of each
}

TEST(DxfWriter, EntitiesOfEachRecord) {
  struct Case {
    const char* what;
    COORD_RECORD record;
    std::vector<std::string> entities;  // the lines from "POINT" to the label
  };
  // Coordinates print with four decimals, text that is no number prints 0.0000, and 1e3 reads as
  // 1000. The label joins name, code and z with blanks, so an empty code leaves two blanks, and
  // high bytes pass through.
  const Case cases[] = {
      {"full coordinates", Rec("P1", "C1", "123.987", "-3.7", "45"),
       {"POINT", "  8", "POINT", " 10", "123.9870", " 20", "-3.7000", " 30", "45.0000", "  0", "TEXT",
        "  8", "ANNOTATION", " 10", "123.9870", " 20", "-3.7000", " 30", "45.0000", " 40", "1.00000",
        " 50", "0.00000", "  1", "P1 C1 45.0000"}},
      {"empty code, no number, seven digits", Rec("P2", "", "abc", "3456789.1234", " -0.5"),
       {"POINT", "  8", "POINT", " 10", "0.0000", " 20", "3456789.1234", " 30", "-0.5000", "  0",
        "TEXT", "  8", "ANNOTATION", " 10", "0.0000", " 20", "3456789.1234", " 30", "-0.5000", " 40",
        "1.00000", " 50", "0.00000", "  1", "P2  -0.5000"}},
      {"full 14-byte fields", Rec("ABCDEFGHIJKLMN", "\xB5\xE7\xCF\xDF" "CODE5678", "1e3", "2", "3"),
       {"POINT", "  8", "POINT", " 10", "1000.0000", " 20", "2.0000", " 30", "3.0000", "  0", "TEXT",
        "  8", "ANNOTATION", " 10", "1000.0000", " 20", "2.0000", " 30", "3.0000", " 40", "1.00000",
        " 50", "0.00000", "  1", "ABCDEFGHIJKLMN \xB5\xE7\xCF\xDF" "CODE5678 3.0000"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(BuildDxf(&c.record, 1));
    const auto point = std::find(lines.begin(), lines.end(), "POINT");
    ASSERT_NE(point, lines.end()) << c.what;
    // Compare at most as many lines as expected, starting at the first POINT; a file that ends
    // early gives fewer lines and fails.
    const std::vector<std::string> got(point, point + std::min<ptrdiff_t>(lines.end() - point, c.entities.size()));
    EXPECT_EQ(got, c.entities) << c.what;
  }
}

TEST(DxfWriter, AttributeDefaultsAreTwoBlanks) {
  // With no records at all, the output still carries the attribute definitions.
  const std::string dxf = BuildDxf(nullptr, 0);
  // The default value (group 1) and the prompt (group 3) each hold two blanks, followed by the tag
  // in group 2 and flags 1 in group 70.
  const std::string attdefTail = "  1\r\n  \r\n  3\r\n  \r\n";
  EXPECT_NE(dxf.find(attdefTail + " 2\r\nPOINTID\r\n  70\r\n  1\r\n"), std::string::npos);
  EXPECT_NE(dxf.find(attdefTail + " 2\r\nCODE\r\n  70\r\n  1\r\n"), std::string::npos);
}

// The drawing read back by a real DXF reader: it must load, pass its audit and give back the
// points and labels at their coordinates.
TEST(DxfWriter, RealReaderLoadsTheDrawing) {
  const COORD_RECORD table[] = {Rec("P1", "C1", "123.987", "-3.7", "45"),
                                Rec("K2", "", "3456789.123", "500000.456", "12.5")};
  // The pid in the file name keeps parallel test runs apart.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("converters_test_" + std::to_string(::getpid()) + ".dxf");
  {
    // The stream closes at the brace, so the file is complete before the reader opens it.
    std::ofstream out(file, std::ios::binary);
    out << BuildDxf(table, 2);
  }
  // Debian's own interpreter, where python3-ezdxf is installed.
  const std::string command = "/usr/bin/python3 '" + std::string(CONVERTERS_TEST_DIR) +
                              "/read_dxf.py' '" + file.string() + "' 2>&1";
  // The paths are quoted for the shell, and stderr joins stdout, so a reader error shows in the
  // failure message.
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  const int status = ::pclose(pipe);
  // The file is removed before the asserts, so a failure does not leave it behind.
  std::filesystem::remove(file);
  ASSERT_EQ(status, 0) << output;
  // Each entity line gives type, layer and x y z; TEXT adds its height and the label in brackets.
  EXPECT_EQ(output,
            "layers 0 ANNOTATION ATTRIBUTE Defpoints LINE PLANFORM SYMBOL\n"
            "blocks DEFAULT SYMBOL\n"
            "POINT POINT 123.9870 -3.7000 45.0000\n"
            "TEXT ANNOTATION 123.9870 -3.7000 45.0000 1.0 [P1 C1 45.0000]\n"
            "POINT POINT 3456789.1230 500000.4560 12.5000\n"
            "TEXT ANNOTATION 3456789.1230 500000.4560 12.5000 1.0 [K2  12.5000]\n");
}

}  // namespace

namespace {

using formats::ConvertListToDxf;

TEST(DxfFromList, OneLineListGivesTheGoldenFileAndKeepsTheTable) {
  std::unique_ptr<COORD_RECORD[]> table;
  int count = 0;
  // On success the message is empty, and view and data hold the same drawing.
  const auto result = ConvertListToDxf("P1,C1,123.987,-3.7,45\r\n", table, count);
  EXPECT_EQ(result.message, "");
  ASSERT_TRUE(result.view.has_value());
  EXPECT_EQ(*result.view, ReadFile(kDataDir / "one_point.dxf"));
  EXPECT_EQ(result.data.value_or(""), *result.view);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(table[0].szName, "P1");
  // The table keeps the field text as read, so 123.987 stays unformatted.
  EXPECT_STREQ(table[0].szX, "123.987");
}

// A list saved without a final line end: its last point is drawn like the others. Blanks, tabs and
// a DOS end-of-file byte after the last line end are no line and draw nothing.
TEST(DxfFromList, HowTheListEndsChangesNoPoint) {
  const std::string list = "P1,C1,123.987,-3.7,45\r\nK2,,3456789.123,500000.456,12.5\r\n";
  std::unique_ptr<COORD_RECORD[]> table;
  int count = 0;
  const auto ended = ConvertListToDxf(list, table, count);
  ASSERT_TRUE(ended.view.has_value());
  for (const std::string& other : {list.substr(0, list.size() - 2), list + " \t", list + "\x1a"}) {
    const auto drawn = ConvertListToDxf(other, table, count);
    EXPECT_EQ(drawn.message, "");
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(table[1].szZ, "12.5");
    EXPECT_EQ(drawn.view, ended.view);
  }
}

TEST(DxfFromList, Failures) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // Format errors are found before the table is touched, so the caller's table and count stay. A
  // field of 21 characters fails later, after the new table has replaced the old one.
  const Case cases[] = {
      {"empty view", "", "无效ZEPH300格式!"},
      {"a code list", "001,ABC\r\n002,DEF\r\n", "无效ZEPH300格式!"},
      {"last line without line end, a comma short", "P1,C1,1,2,3\r\nP2,C2,1,2", "无效ZEPH300格式!"},
      {"field of 21 characters", "P1,C1,1,2,3\r\nABCDEFGHIJKLMNOPQRSTU,C,1,2,3\r\n", "转换失败!"},
  };
  for (const Case& c : cases) {
    // The old table's address is kept to tell whether the call replaced it.
    auto previous = std::make_unique<COORD_RECORD[]>(3);
    COORD_RECORD* const before = previous.get();
    std::unique_ptr<COORD_RECORD[]> table = std::move(previous);
    int count = 3;
    const auto result = ConvertListToDxf(c.text, table, count);
    EXPECT_EQ(result.message, c.message) << c.what;
    EXPECT_FALSE(result.view.has_value()) << c.what;
    EXPECT_FALSE(result.data.has_value()) << c.what;
    if (std::string(c.message) == "无效ZEPH300格式!") {
      EXPECT_EQ(table.get(), before) << c.what << ": table untouched";
      EXPECT_EQ(count, 3) << c.what;
    } else {
      EXPECT_EQ(count, 2) << c.what;  // the new table stays, filled up to the failing line
      EXPECT_STREQ(table[0].szName, "P1");
    }
  }
}

}  // namespace
