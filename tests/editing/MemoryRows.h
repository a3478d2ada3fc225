/*
 * Serves the IListRows calls from a vector of string rows, and Rows() lets a test compare the
 * whole content at once.
 */
#pragma once
// Rows of a list held in memory, behaving as the list control does for the row logic.
#include <string>
#include <vector>

#include "editing/ListRows.h"

class MemoryRows : public editing::IListRows {
 public:
  explicit MemoryRows(int columns) : m_columns(columns) {}
  // Starts with rows already in place, for tests that read or edit without loading a table first.
  MemoryRows(int columns, std::vector<std::vector<std::string>> rows)
      : m_columns(columns), m_rows(std::move(rows)) {}

  int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
  int InsertItem(int index, const std::string& text) override;
  bool SetItemText(int row, int column, const std::string& text) override;
  std::string GetItemText(int row, int column) const override;
  bool DeleteItem(int row) override;

  const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

 private:
  // Shared by the text getter and setter: any negative or past-the-end row or column is refused.
  bool Has(int row, int column) const {
    return row >= 0 && row < GetItemCount() && column >= 0 && column < m_columns;
  }
  int m_columns;
  std::vector<std::vector<std::string>> m_rows;
};
