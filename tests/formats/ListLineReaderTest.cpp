/*
 * Pins down how ListLineReader splits a list into lines. Only CR LF ends a line, and a last line
 * may lack it or end in a lone CR. Blanks, tabs, CR, LF and the DOS end-of-file byte left after
 * the last CR LF are not a line and stay unread. One test pulls lines with Next until it returns
 * false, then checks what lies from Position() on. The other calls the static LineEnd,
 * NextLineStart and LineAt from an offset inside a line.
 */
#include "formats/ListLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formats::ListLineReader;

struct Case {
  const char* name;
  std::string list;
  std::vector<std::string> lines;
  std::string rest;  // what follows the last line, left where it is
};

TEST(ListLineReader, ReadsTheLinesAndLeavesTheRest) {
  const Case cases[] = {
      {"empty", "", {}, ""},
      {"lines ended by CR LF", "a,1\r\nb,2\r\n", {"a,1", "b,2"}, ""},
      {"empty line in the middle is a line", "a,1\r\n\r\nb,2\r\n", {"a,1", "", "b,2"}, ""},
      {"lone CR and lone LF belong to the line", "a,B\rX\r\nc,D\nY\r\n", {"a,B\rX", "c,D\nY"}, ""},
      {"CR before the line end belongs to the line", "a,1\r\r\n", {"a,1\r"}, ""},
      {"LF first is part of the first line", "\na,1\r\n", {"\na,1"}, ""},
      {"last line without CR LF", "a,1\r\nb,2", {"a,1", "b,2"}, ""},
      {"last line cut short after its CR", "a,1\r\nb,2\r", {"a,1", "b,2"}, ""},
      {"last line with a blank before its missing CR LF", "a,1\r\nb,2 ", {"a,1", "b,2 "}, ""},
      {"last line of one byte", "a,1\r\nx", {"a,1", "x"}, ""},
      // Blanks and the like after the last line end are no line.
      {"blank after the last line end", "a,1\r\n ", {"a,1"}, " "},
      {"tab", "a,1\r\n\t", {"a,1"}, "\t"},
      {"DOS end-of-file byte", "a,1\r\n\x1a", {"a,1"}, "\x1a"},
      {"CR alone", "a,1\r\n\r", {"a,1"}, "\r"},
      {"LF alone", "a,1\r\n\n", {"a,1"}, "\n"},
      {"all of them", "a,1\r\n \t\r \n\x1a", {"a,1"}, " \t\r \n\x1a"},
      {"nothing but blanks", " \t ", {}, " \t "},
      {"a byte among blanks makes a line", "a,1\r\n \tb\x1a", {"a,1", " \tb\x1a"}, ""},
  };
  for (const Case& c : cases) {
    ListLineReader reader(c.list);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines) << c.name;
    // Position() is the offset just after the last line read, so for "a,1\r\n " it is 5 and the
    // rest is the single blank.
    EXPECT_EQ(c.list.substr(reader.Position()), c.rest) << c.name;
    EXPECT_FALSE(reader.Next(line)) << c.name << ": no line after the last";
  }
}

// Readers that look for the separators of a line themselves ask where the line that holds a
// position ends, and where the next one starts.
TEST(ListLineReader, LineEndAndNextLineStartFromInsideALine) {
  const std::string list = "a,b\rc\r\nd,e\r";
  // In "a,b\rc\r\nd,e\r" the lone CR at offset 3 ends nothing, while the CR LF at 5 does, so the
  // line holding offset 2 ends at 5.
  EXPECT_EQ(ListLineReader::LineEnd(list, 2), 5u);
  EXPECT_EQ(ListLineReader::NextLineStart(list, 5), 7u);
  EXPECT_EQ(ListLineReader::LineEnd(list, 9), 10u) << "before the CR that ends the text";
  // The CR at offset 10 is the last byte, so the next line would start at the end of the text,
  // offset 11.
  EXPECT_EQ(ListLineReader::NextLineStart(list, 10), list.size());
  EXPECT_EQ(ListLineReader::LineEnd(list, list.size()), list.size());
  EXPECT_TRUE(ListLineReader::LineAt(list, 7));
  EXPECT_FALSE(ListLineReader::LineAt(list, list.size()));
}

}  // namespace
