/*
 * Converts between the work text, fixed-width PCODE_RECORD tables and list rows. "number,code"
 * lines become records, records fill the rows, and the rows are cut and joined back into text.
 */
#include "editing/PcodeList.h"

#include <cstring>
#include <new>

#include "formats/ListLineReader.h"
#include "formats/Lists.h"
#include "platform/Gbk.h"

namespace editing {
namespace {

// Fills a fixed-width field: a shorter value ends with a NUL, a full one has none. The cut never
// splits a double-byte character.
template <size_t N>
void StoreField(char (&dest)[N], std::string_view value) {
  // CutLength gives how many bytes fit in N without splitting a double-byte character; a 12-byte
  // code into the 10-byte szCode keeps 10 bytes, or 9 when byte 9 starts a double-byte character.
  size_t n = gbk::CutLength(value, N);
  // Zeroing all N bytes first leaves a NUL after a shorter value and clears what an earlier value
  // left there.
  std::memset(dest, 0, N);
  std::memcpy(dest, value.data(), n);
}

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

std::array<const char*, 2> PcodeColumnCaptions() { return {"编号", "编码"}; }
std::array<int, 2> PcodeColumnWidths() { return {150, 200}; }

int ParsePcodeText(std::string_view text, PCODE_RECORD* table, int count) {
  formats::ListLineReader reader(text);
  std::string_view line;
  for (int r = 0; r < count; ++r) {
    // Running out of lines, or a line with no comma, ends the parse; that record and later ones
    // stay as they were.
    if (!reader.Next(line)) return r;
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return r;
    StoreField(table[r].szNum, line.substr(0, comma));
    // The code is everything after the first comma, so "12,a,b" gives number "12" and code "a,b".
    StoreField(table[r].szCode, line.substr(comma + 1));
  }
  return count;
}

bool LoadPcodeTable(const std::string& text, std::unique_ptr<PCODE_RECORD[]>& table, int& count) {
  count = formats::CountCodeLines(text);
  table.reset();
  // Value-initialised: a record the parse does not reach holds an empty number and code.
  table.reset(new (std::nothrow) PCODE_RECORD[static_cast<size_t>(count) + 1]());
  if (!table) return false;
  // The parse result is dropped; count keeps the line total, so the dialog shows that many rows,
  // unparsed ones empty.
  ParsePcodeText(text, table.get(), count);
  return true;
}

PcodeFields PcodeRecordFields(const PCODE_RECORD& record) {
  return {FieldText(record.szNum), FieldText(record.szCode)};
}

void FillPcodeRows(IListRows& rows, const PCODE_RECORD* table, int count, RowState& state) {
  state.m_nSelItem = 0;
  // The loop counter is m_nListCount itself, so it ends equal to count.
  for (state.m_nListCount = 0; state.m_nListCount < count; ++state.m_nListCount) {
    PcodeFields fields = PcodeRecordFields(table[state.m_nListCount]);
    rows.InsertItem(state.m_nListCount, fields.num);
    rows.SetItemText(state.m_nListCount, 1, fields.code);
  }
}

char CheckPcodeInput(const PcodeFields& fields) {
  if (fields.num.empty()) return 1;
  if (fields.code.empty()) return 2;
  return 0;
}

void AddPcodeRow(IListRows& rows, const PcodeFields& fields, RowState& state) {
  rows.InsertItem(state.m_nListCount, fields.num);
  rows.SetItemText(state.m_nListCount, 1, fields.code);
  state.m_nListCount += 1;
  state.m_nSelItem = 0;
}

PcodeFields ReadPcodeRow(const IListRows& rows, const RowState& state) {
  int row = state.m_nSelItem;
  if (row < 0 || row >= rows.GetItemCount()) return {};
  return {CutField(rows.GetItemText(row, 0), kPcodeCellMax),
          CutField(rows.GetItemText(row, 1), kPcodeCellMax)};
}

bool WritePcodeRow(IListRows& rows, const PcodeFields& fields, RowState& state) {
  // An unmarked selection (-1) falls back to row 0, and the shared state keeps that 0 afterwards.
  if (state.m_nSelItem == -1) state.m_nSelItem = 0;
  int row = state.m_nSelItem;
  if (row < 0 || row >= rows.GetItemCount()) return false;
  rows.SetItemText(row, 0, fields.num);
  rows.SetItemText(row, 1, fields.code);
  return true;
}

std::string PcodeRowsToText(const IListRows& rows) {
  std::string text;
  int n = rows.GetItemCount();
  for (int row = 0; row < n; ++row) {
    text += CutField(rows.GetItemText(row, 0), kPcodeCellMax);
    text += ',';
    text += CutField(rows.GetItemText(row, 1), kPcodeCellMax);
    text += "\r\n";
  }
  return text;
}

}  // namespace editing
