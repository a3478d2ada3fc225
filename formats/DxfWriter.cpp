/*
 * Writes coordinate records as DXF drawing text: a fixed header, a layer table, and the SYMBOL and
 * DEFAULT blocks. Each record then adds a POINT and a TEXT label to the ENTITIES section, and EOF
 * ends the text. DxfText collects group-code and value lines, each ended by CR LF.
 * ConvertListToDxf first counts the lines of a coordinate list and parses them into a new record
 * table, which goes back to the caller. It refuses when there are no lines or the parse fails.
 */
#include "formats/DxfWriter.h"

#include <cstring>
#include <string_view>

#include "formats/Lists.h"
#include "formats/NumberText.h"

namespace formats {

namespace {

// The text of a record field: at most its 15 bytes, up to the NUL.
std::string_view Field(const char (&field)[15]) {
  // strnlen stops at 15, so a field filled to its end with no NUL yields 15 characters and nothing
  // past the array is read.
  return std::string_view(field, strnlen(field, sizeof field));
}

class DxfText {
 public:
  // One group: the group-code line exactly as given, and its value line. The group-code
  // paddings differ from place to place; they are kept byte for byte so that drawings compare
  // equal with those already in use.
  void Pair(std::string_view code, std::string_view value) {
    // Each call adds two lines; Pair(" 10", "0.0") appends " 10\r\n0.0\r\n".
    m_text.append(code).append("\r\n").append(value).append("\r\n");
  }
  // The text is moved out, so Take is called once, after the last group.
  std::string Take() { return std::move(m_text); }

 private:
  std::string m_text;
};

void WriteHeader(DxfText& dxf) {
  dxf.Pair("  0", "SECTION");
  dxf.Pair("  2", "HEADER");
  dxf.Pair("  9", "$EXTMIN");
  dxf.Pair(" 10", "0.0");
  dxf.Pair(" 20", "0.0");
  dxf.Pair("  9", "$EXTMAX");
  dxf.Pair(" 10", "10000.0");
  dxf.Pair(" 20", "10000.0");
  dxf.Pair("  9", "$LIMMIN");
  dxf.Pair(" 10", "10000.0");
  dxf.Pair(" 20", "9990.85");
  dxf.Pair("  9", "$LIMMAX");
  dxf.Pair(" 10", "10007.86");
  dxf.Pair(" 20", "10005.49");
  dxf.Pair("  9", "$VIEWCTR");
  dxf.Pair(" 10", "5003.93");
  dxf.Pair(" 20", "5002.67");
  dxf.Pair("  9", "$TEXTSIZE");
  dxf.Pair(" 40", "0.0002");
  dxf.Pair("  9", "$ACADVER");
  dxf.Pair("  1", "AC1006");
  dxf.Pair("  9", "$TEXTSTYLE");
  dxf.Pair("  7", "MONOTXT");
  dxf.Pair("  0", "ENDSEC");
}

void WriteTables(DxfText& dxf) {
  dxf.Pair("  0", "SECTION");
  dxf.Pair("  2", "TABLES");
  dxf.Pair("  0", "TABLE");
  dxf.Pair("  2", "LAYER");
  // The entry count given for the table: the four layers of the loop plus PLANFORM.
  dxf.Pair(" 70", "5");
  for (std::string_view layer : {"SYMBOL", "ATTRIBUTE", "LINE", "ANNOTATION"}) {
    dxf.Pair("  0", "LAYER");
    dxf.Pair("  2", layer);
    dxf.Pair(" 70", "0");
    dxf.Pair(" 62", "7");
    dxf.Pair("  6", "CONTINUOUS");
  }
  dxf.Pair("  0", "LAYER");
  dxf.Pair("  2", "PLANFORM");
  dxf.Pair("70", "0");
  dxf.Pair("62", "7");
  dxf.Pair("6", "CONTINUOUS");
  dxf.Pair("0", "ENDTAB");
  dxf.Pair("0", "ENDSEC");
}

// textY places the definition below the block's base point: -0.0004 for POINTID and -0.0008 for
// CODE.
void WriteAttdef(DxfText& dxf, std::string_view textY, std::string_view tag) {
  dxf.Pair("  0", "ATTDEF");
  dxf.Pair("  8", "ATTRIBUTE");
  dxf.Pair(" 10", "0.0");
  dxf.Pair(" 20", textY);
  dxf.Pair(" 30", "0.0");
  dxf.Pair(" 40", "0.0002");
  dxf.Pair("  1", "  ");
  dxf.Pair("  3", "  ");
  dxf.Pair(" 2", tag);
  dxf.Pair("  70", "  1");
}

void WriteBlocks(DxfText& dxf) {
  dxf.Pair("0", "SECTION");
  dxf.Pair("  2", "BLOCKS");

  // "SYMBOL": a cross of two unit strokes through the base point.
  dxf.Pair("  0", "BLOCK");
  dxf.Pair("  2", "SYMBOL");
  dxf.Pair("  70", "  66");
  dxf.Pair(" 10", "0.0");
  dxf.Pair(" 20", "0.0");
  dxf.Pair(" 30", "0.0");
  dxf.Pair("  0", "LINE");
  dxf.Pair("  8", "SYMBOL");
  dxf.Pair(" 10", "0.0");
  dxf.Pair(" 20", "0.5");
  dxf.Pair(" 30", "0.0");
  dxf.Pair(" 11", "0.0");
  dxf.Pair(" 21", "-0.5");
  dxf.Pair(" 31", "0.0");
  dxf.Pair(" 0", "LINE");
  dxf.Pair(" 8", "SYMBOL");
  dxf.Pair(" 10", "0.5");
  dxf.Pair(" 20", "0.0");
  dxf.Pair(" 30", "0.0");
  dxf.Pair(" 11", "-0.5");
  dxf.Pair(" 21", "0.0");
  dxf.Pair(" 31", "0.0");
  dxf.Pair("  0", "ENDBLK");

  // "DEFAULT": the attribute definitions of a point's id and code.
  dxf.Pair("  0", "BLOCK");
  dxf.Pair("  2", "DEFAULT");
  dxf.Pair("  70", "  66");
  dxf.Pair(" 10", "0.0");
  dxf.Pair(" 20", "0.0");
  dxf.Pair(" 30", "0.0");
  WriteAttdef(dxf, "-0.0004", "POINTID");
  WriteAttdef(dxf, "-0.0008", "CODE");
  dxf.Pair("  0", "ENDBLK");
  dxf.Pair("  0", "ENDSEC");
}

void WriteRecord(DxfText& dxf, const COORD_RECORD& record) {
  // The same formatted strings serve both the POINT and the TEXT, so the two always share one
  // position.
  const std::string x = FormatFixed(ReadLeadingReal(Field(record.szX)), 4);
  const std::string y = FormatFixed(ReadLeadingReal(Field(record.szY)), 4);
  const std::string z = FormatFixed(ReadLeadingReal(Field(record.szZ)), 4);

  // The point stands at the full coordinates, the same as its label's insertion point.
  dxf.Pair("  0", "POINT");
  dxf.Pair("  8", "POINT");
  dxf.Pair(" 10", x);
  dxf.Pair(" 20", y);
  dxf.Pair(" 30", z);

  std::string label;
  // The label is name, code and the formatted z, joined by single blanks; with a name P1 and code
  // A, the z text follows "P1 A ".
  label.append(Field(record.szName)).append(" ").append(Field(record.szCode)).append(" ").append(z);
  dxf.Pair("  0", "TEXT");
  dxf.Pair("  8", "ANNOTATION");
  dxf.Pair(" 10", x);
  dxf.Pair(" 20", y);
  dxf.Pair(" 30", z);
  // Text height 1 and rotation 0 for every label.
  dxf.Pair(" 40", "1.00000");
  dxf.Pair(" 50", "0.00000");
  dxf.Pair("  1", label);
}

}  // namespace

std::string BuildDxf(const COORD_RECORD* table, int count) {
  DxfText dxf;
  WriteHeader(dxf);
  WriteTables(dxf);
  WriteBlocks(dxf);
  dxf.Pair("  0", "SECTION");
  dxf.Pair("  2", "ENTITIES");
  // A count of 0 gives an ENTITIES section with nothing in it.
  for (int i = 0; i < count; ++i) WriteRecord(dxf, table[i]);
  dxf.Pair("  0", "ENDSEC");
  dxf.Pair("  0", "EOF");
  return dxf.Take();
}

ConversionResult ConvertListToDxf(std::string_view list, std::unique_ptr<COORD_RECORD[]>& table,
                                  int& count) {
  const int n = CountCoordLines(list);
  // A list with no coordinate lines is refused before the caller's table and count are touched.
  if (n == 0) return ConversionResult::Refused("无效ZEPH300格式!");
  // Count and table are replaced before parsing, so after a failed parse the caller holds the new
  // table with count n.
  count = n;
  table = std::make_unique<COORD_RECORD[]>(static_cast<size_t>(n));
  const Result parsed = ParseCoordList(list, table.get(), n);
  if (!parsed.ok) return ConversionResult::Refused(parsed.message);
  return ConversionResult::Converted(BuildDxf(table.get(), n));
}

}  // namespace formats
