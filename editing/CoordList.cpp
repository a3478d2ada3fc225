/*
 * Converts coordinates between three forms: lines of comma-separated text, fixed 15-byte
 * COORD_RECORD fields, and the five cells of a list row. Tables of member pointers map each
 * position to a record or CoordFields member. kZeph300 uses one order (name, code, x, y, z) and
 * every other layout uses another (name, x, y, z, code). LoadCoordTable counts the lines,
 * allocates the table and parses into it, and FillCoordRows copies the table into the list. The
 * add, read and write helpers edit rows through the RowState selection and count, and
 * CoordRowsToText writes the rows back out as lines.
 */
#include "editing/CoordList.h"

#include <cstring>
#include <new>

#include "formats/ListLineReader.h"
#include "formats/Lists.h"
#include "platform/Gbk.h"

namespace editing {
namespace {

// The record field each field of a line goes to, by layout.
std::array<char (COORD_RECORD::*)[15], 5> FieldOrder(uint8_t nCoordFormat) {
  // kZeph300 reads name, code, x, y, z; any other value reads name, x, y, z, code. MemberOrder and
  // the column captions follow the same positions.
  if (nCoordFormat == kZeph300)
    return {&COORD_RECORD::szName, &COORD_RECORD::szCode, &COORD_RECORD::szX, &COORD_RECORD::szY,
            &COORD_RECORD::szZ};
  return {&COORD_RECORD::szName, &COORD_RECORD::szX, &COORD_RECORD::szY, &COORD_RECORD::szZ,
          &COORD_RECORD::szCode};
}

std::array<std::string CoordFields::*, 5> MemberOrder(uint8_t nCoordFormat) {
  if (nCoordFormat == kZeph300)
    return {&CoordFields::name, &CoordFields::code, &CoordFields::x, &CoordFields::y,
            &CoordFields::z};
  return {&CoordFields::name, &CoordFields::x, &CoordFields::y, &CoordFields::z,
          &CoordFields::code};
}

// Stores a field NUL-terminated, cut so that it fits and no double-byte character is split.
void StoreField(char (&dest)[15], std::string_view field) {
  // CutLength returns at most kCoordFieldMax bytes, fewer when the cut would fall inside a
  // double-byte character. The NUL at dest[n] fits only while kCoordFieldMax is at most 14.
  size_t n = gbk::CutLength(field, kCoordFieldMax);
  std::memcpy(dest, field.data(), n);
  dest[n] = '\0';
}

std::string FieldText(const char (&field)[15]) {
  // strnlen stops at 15 bytes, so a field without a NUL is still never read past its array.
  return std::string(field, strnlen(field, sizeof field));
}

}  // namespace

std::array<const char*, 5> CoordColumnCaptions(uint8_t nCoordFormat) {
  if (nCoordFormat == kZeph300) return {"点名", "编码", "坐标N", "坐标E", "坐标Z"};
  return {"点名", "坐标E", "坐标N", "坐标Z", "编码"};
}

CoordCells CoordFieldsToCells(const CoordFields& fields, uint8_t nCoordFormat) {
  CoordCells cells;
  auto order = MemberOrder(nCoordFormat);
  // Position i takes the member that MemberOrder gives for it; CoordCellsToFields below does the
  // reverse mapping.
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = fields.*order[i];
  return cells;
}

CoordFields CoordCellsToFields(const CoordCells& cells, uint8_t nCoordFormat) {
  CoordFields fields;
  auto order = MemberOrder(nCoordFormat);
  for (size_t i = 0; i < cells.size(); ++i) fields.*order[i] = cells[i];
  return fields;
}

CoordCells CoordRecordToCells(const COORD_RECORD& record, uint8_t nCoordFormat) {
  CoordCells cells;
  auto order = FieldOrder(nCoordFormat);
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = FieldText(record.*order[i]);
  return cells;
}

int ParseCoordText(std::string_view text, uint8_t nCoordFormat, COORD_RECORD* table, int count) {
  auto order = FieldOrder(nCoordFormat);
  size_t cursor = 0;
  // When record j has a missing comma, the function returns j, the number of complete records;
  // record j keeps any fields already stored.
  for (int j = 0; j < count; ++j) {
    COORD_RECORD& record = table[j];
    // Fields 1 to 4 end at the next comma, wherever it is; the 5th at the line's end.
    for (size_t f = 0; f < 4; ++f) {
      size_t comma = text.find(',', cursor);
      if (comma == std::string_view::npos) return j;
      StoreField(record.*order[f], text.substr(cursor, comma - cursor));
      cursor = comma + 1;
    }
    // The fifth field runs to LineEnd, and NextLineStart then steps past the line break; with
    // kZeph300, "P1,C1,1,2,3" stores z = "3".
    size_t lineEnd = formats::ListLineReader::LineEnd(text, cursor);
    StoreField(record.*order[4], text.substr(cursor, lineEnd - cursor));
    cursor = formats::ListLineReader::NextLineStart(text, lineEnd);
  }
  return count;
}

bool LoadCoordTable(const std::string& text, uint8_t nCoordFormat,
                    std::unique_ptr<COORD_RECORD[]>& table, int& count) {
  // count is the number of lines, and the table gets count + 1 records, so even zero lines gives a
  // one-record table.
  count = formats::CountCoordLines(text);
  table.reset();
  // Value-initialised: records the parse does not reach hold five empty fields.
  table.reset(new (std::nothrow) COORD_RECORD[static_cast<size_t>(count) + 1]());
  if (!table) return false;
  // The parse result is not used, so count stays the line count even when fewer records are
  // complete.
  ParseCoordText(text, nCoordFormat, table.get(), count);
  return true;
}

void FillCoordRows(IListRows& rows, const COORD_RECORD* table, int count, uint8_t nCoordFormat,
                   RowState& state) {
  state.m_nSelItem = 0;
  // m_nListCount is also the loop index, so it ends equal to count.
  for (state.m_nListCount = 0; state.m_nListCount < count; ++state.m_nListCount) {
    CoordCells cells = CoordRecordToCells(table[state.m_nListCount], nCoordFormat);
    rows.InsertItem(state.m_nListCount, cells[0]);
    for (int c = 1; c < 5; ++c) rows.SetItemText(state.m_nListCount, c, cells[c]);
  }
}

char CheckCoordInput(const CoordFields& fields) {
  // Returns 1 for an empty name, then 2 for an empty code, and 0 when both are set; coordinates
  // are not checked.
  if (fields.name.empty()) return 1;
  if (fields.code.empty()) return 2;
  return 0;
}

void AddCoordRow(IListRows& rows, const CoordFields& fields, uint8_t nCoordFormat,
                 RowState& state) {
  CoordCells cells = CoordFieldsToCells(fields, nCoordFormat);
  // The new row goes at index m_nListCount, which is the end of the list while the count matches
  // it; the selection then goes back to 0.
  rows.InsertItem(state.m_nListCount, cells[0]);
  for (int c = 1; c < 5; ++c) rows.SetItemText(state.m_nListCount, c, cells[c]);
  state.m_nListCount += 1;
  state.m_nSelItem = 0;
}

CoordFields ReadCoordRow(const IListRows& rows, uint8_t nCoordFormat, const RowState& state) {
  int row = state.m_nSelItem;
  // A selection out of range, such as -1, gives empty fields.
  if (row < 0 || row >= rows.GetItemCount()) return {};
  CoordCells cells;
  // Cells are cut to kCoordFieldMax with CutField, as in CoordRowsToText.
  for (int c = 0; c < 5; ++c) cells[c] = CutField(rows.GetItemText(row, c), kCoordFieldMax);
  return CoordCellsToFields(cells, nCoordFormat);
}

bool WriteCoordRow(IListRows& rows, const CoordFields& fields, uint8_t nCoordFormat,
                   const RowState& state) {
  int row = state.m_nSelItem;
  // With no row to act on, OK leaves every row as it is.
  if (row < 0 || row >= rows.GetItemCount()) return false;
  CoordCells cells = CoordFieldsToCells(fields, nCoordFormat);
  for (int c = 0; c < 5; ++c) rows.SetItemText(row, c, cells[c]);
  return true;
}

std::string CoordRowsToText(const IListRows& rows) {
  std::string text;
  int n = rows.GetItemCount();
  for (int row = 0; row < n; ++row) {
    // Four cells, each followed by a comma, then the fifth and CRLF. Columns are in the layout's
    // line order, so ParseCoordText reads the text back: the row P1|C1|1|2|3 becomes
    // "P1,C1,1,2,3\r\n".
    for (int c = 0; c < 4; ++c) {
      text += CutField(rows.GetItemText(row, c), kCoordFieldMax);
      text += ',';
    }
    text += CutField(rows.GetItemText(row, 4), kCoordFieldMax);
    text += "\r\n";
  }
  return text;
}

}  // namespace editing
