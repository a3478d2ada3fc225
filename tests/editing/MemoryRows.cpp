/*
 * Implements the row edits of MemoryRows on its vector of rows, new rows getting m_columns cells;
 * a bad index gives -1, false or an empty string and leaves the vector as it was.
 */
#include "tests/editing/MemoryRows.h"

int MemoryRows::InsertItem(int index, const std::string& text) {
  if (index < 0) return -1;
  // An index past the end appends: 5 on 2 rows inserts at 2 and returns 2.
  if (index > GetItemCount()) index = GetItemCount();
  std::vector<std::string> row(static_cast<size_t>(m_columns));
  row[0] = text;
  m_rows.insert(m_rows.begin() + index, std::move(row));
  return index;
}

bool MemoryRows::SetItemText(int row, int column, const std::string& text) {
  if (!Has(row, column)) return false;
  m_rows[row][column] = text;
  return true;
}

std::string MemoryRows::GetItemText(int row, int column) const {
  return Has(row, column) ? m_rows[row][column] : std::string();
}

bool MemoryRows::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  m_rows.erase(m_rows.begin() + row);
  return true;
}
