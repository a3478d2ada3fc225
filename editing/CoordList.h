#pragma once
// The coordinate list editing without a window: the parse of the work text into the coordinate
// table by column layout, the rows of the list dialog, the row dialogs' operations and the
// write-back text.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editing/ListRows.h"
#include "formats/Records.h"

namespace editing {

// m_nCoordFormat: the column layout of the list being edited.
constexpr uint8_t kZeph600 = 0;  // name, x, y, z, code
constexpr uint8_t kZeph300 = 1;  // name, code, x, y, z

// Width of a record field and of a cell written back: 14 bytes of text.
constexpr size_t kCoordFieldMax = 14;

// What the row dialogs hold, GBK bytes, named by the record field each becomes.
struct CoordFields {
  std::string name, x, y, z, code;
};

using CoordCells = std::array<std::string, 5>;

// Column captions (UTF-8), left to right, for the layout.
std::array<const char*, 5> CoordColumnCaptions(uint8_t nCoordFormat);

// Cells of a row in the layout's column order (the field order of its lines), and back.
CoordCells CoordFieldsToCells(const CoordFields& fields, uint8_t nCoordFormat);
CoordFields CoordCellsToFields(const CoordCells& cells, uint8_t nCoordFormat);
CoordCells CoordRecordToCells(const COORD_RECORD& record, uint8_t nCoordFormat);

// Fills records 0.. of table (room for count records) from the lines of text in the layout.
// Fields longer than 14 bytes are cut; records the parse does not reach stay as they are.
// Gives the number of records filled.
int ParseCoordText(std::string_view text, uint8_t nCoordFormat, COORD_RECORD* table, int count);

// The list command's table: count = lines of text, a fresh table of count + 1 empty records,
// then the parse. False when the table cannot be allocated (table is then null).
bool LoadCoordTable(const std::string& text, uint8_t nCoordFormat,
                    std::unique_ptr<COORD_RECORD[]>& table, int& count);

// The list dialog's opening: one row per record, m_nListCount = rows, m_nSelItem = 0.
void FillCoordRows(IListRows& rows, const COORD_RECORD* table, int count, uint8_t nCoordFormat,
                   RowState& state);

// The add dialog's check: 1 when the name is empty, else 2 when the code is empty, else 0.
char CheckCoordInput(const CoordFields& fields);

// The add dialog's OK after the check: a new row at m_nListCount; then m_nListCount + 1 and
// m_nSelItem = 0.
void AddCoordRow(IListRows& rows, const CoordFields& fields, uint8_t nCoordFormat,
                 RowState& state);

// The edit dialog: the fields of row m_nSelItem (each cut to 14 bytes); all empty when no row
// is marked or the row does not exist.
CoordFields ReadCoordRow(const IListRows& rows, uint8_t nCoordFormat, const RowState& state);

// The edit dialog's OK: the fields, whole, into row m_nSelItem. False, and no row changes,
// when no row is marked or the row does not exist.
bool WriteCoordRow(IListRows& rows, const CoordFields& fields, uint8_t nCoordFormat,
                   const RowState& state);

// The write-back: each row as a line of its five cells (each cut to 14 bytes), CR LF ended.
std::string CoordRowsToText(const IListRows& rows);

}  // namespace editing
