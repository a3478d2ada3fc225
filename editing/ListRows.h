#pragma once
// The rows of an open list dialog as the row logic sees them. The dialogs implement this over
// their list control; the cells are work text (GBK bytes), any length.
#include <cstdint>
#include <string>

namespace editing {

class IListRows {
 public:
  virtual ~IListRows() = default;
  virtual int GetItemCount() const = 0;
  // Adds a row at index (appended when index is past the end) with text in cell 0; gives the
  // index it took, -1 on failure.
  virtual int InsertItem(int index, const std::string& text) = 0;
  // Sets one cell; false, and nothing changes, when the row or column does not exist.
  virtual bool SetItemText(int row, int column, const std::string& text) = 0;
  // The whole text of one cell; empty when the row or column does not exist.
  virtual std::string GetItemText(int row, int column) const = 0;
  // Removes a row; false when there is no such row.
  virtual bool DeleteItem(int row) = 0;
};

// The row state the list dialogs share with their row dialogs (members of the application):
// the row count as the dialogs track it, and the row the buttons act on (-1 for none).
struct RowState {
  int& m_nListCount;
  int& m_nSelItem;
};

// Delete button of both list dialogs: removes row m_nSelItem when there are rows and one is
// marked. m_nSelItem stays, so a second press removes the row that moved up into its place.
void DeleteSelectedRow(IListRows& rows, RowState& state);

// The update prompt's check box: ticking switches the prompt off for the rest of the run;
// unticking never switches it on again.
void OnCheckNoShow(bool ticked, uint8_t& bNoUpdatePrompt);

// What OK of a list dialog does. The prompt is asked only while it is switched on.
enum class PromptAnswer { Ok, Cancel, Failed };
enum class ListOkStep { StayOpen, WriteBackAndClose, Close };
template <class ShowPrompt>
ListOkStep DecideListOk(uint8_t bNoUpdatePrompt, ShowPrompt&& showPrompt) {
  // "Do not show this dialog again" means: stop asking, not "discard my edits".
  if (bNoUpdatePrompt) return ListOkStep::WriteBackAndClose;
  switch (showPrompt()) {
    case PromptAnswer::Cancel: return ListOkStep::StayOpen;
    case PromptAnswer::Ok: return ListOkStep::WriteBackAndClose;
    case PromptAnswer::Failed: break;
  }
  return ListOkStep::Close;
}

// At most maxBytes of text, cut before a double-byte character that would cross the limit.
std::string CutField(const std::string& text, size_t maxBytes);

}  // namespace editing
