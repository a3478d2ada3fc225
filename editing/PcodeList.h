#pragma once
// The code list editing without a window: the parse of the work text into the code table, the
// rows of the list dialog, the row dialogs' operations and the write-back text.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "editing/ListRows.h"
#include "formats/Records.h"

namespace editing {

constexpr size_t kPcodeNumMax = sizeof(PCODE_RECORD::szNum);    // 3
constexpr size_t kPcodeCodeMax = sizeof(PCODE_RECORD::szCode);  // 10
// Cells read into the row dialogs and written back: at most 10 bytes each.
constexpr size_t kPcodeCellMax = 10;

// What the row dialogs hold, GBK bytes.
struct PcodeFields {
  std::string num, code;
};

// Column captions (UTF-8) and widths in pixels.
std::array<const char*, 2> PcodeColumnCaptions();
std::array<int, 2> PcodeColumnWidths();

// Fills records 0.. of table (room for count records) from the lines of text: the number cut to
// 3 bytes, the code to 10. Gives the number of records filled.
int ParsePcodeText(std::string_view text, PCODE_RECORD* table, int count);

// The list command's table: count = code lines of text, a fresh table of count + 1 empty
// records, then the parse. False when the table cannot be allocated (table is then null).
bool LoadPcodeTable(const std::string& text, std::unique_ptr<PCODE_RECORD[]>& table, int& count);

// A record's fields as text: at most 3 and 10 bytes, up to a NUL.
PcodeFields PcodeRecordFields(const PCODE_RECORD& record);

// The list dialog's opening: one row per record, m_nListCount = rows, m_nSelItem = 0.
void FillPcodeRows(IListRows& rows, const PCODE_RECORD* table, int count, RowState& state);

// Both row dialogs' check: 1 when the number is empty, else 2 when the code is empty, else 0.
char CheckPcodeInput(const PcodeFields& fields);

// The add dialog's OK after the check: a new row at m_nListCount; then m_nListCount + 1 and
// m_nSelItem = 0.
void AddPcodeRow(IListRows& rows, const PcodeFields& fields, RowState& state);

// The edit dialog: the cells of row m_nSelItem, each cut to 10 bytes; empty when no row is
// marked or the row does not exist.
PcodeFields ReadPcodeRow(const IListRows& rows, const RowState& state);

// The edit dialog's OK after the check: m_nSelItem -1 becomes 0; the fields, whole, into that
// row. False when the row does not exist.
bool WritePcodeRow(IListRows& rows, const PcodeFields& fields, RowState& state);

// The write-back: each row as "number,code" CR LF, each cell cut to 10 bytes.
std::string PcodeRowsToText(const IListRows& rows);

}  // namespace editing
