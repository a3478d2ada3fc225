/*
 * Row helpers shared by both list dialogs: deleting the marked row, the prompt switch and
 * byte-limited field cutting.
 */
#include "editing/ListRows.h"

#include "platform/Gbk.h"

namespace editing {

void DeleteSelectedRow(IListRows& rows, RowState& state) {
  if (state.m_nListCount <= 0 || state.m_nSelItem == -1) return;
  // The count drops only when the row was really removed.
  if (rows.DeleteItem(state.m_nSelItem)) state.m_nListCount -= 1;
}

void OnCheckNoShow(bool ticked, uint8_t& bNoUpdatePrompt) {
  if (ticked) bNoUpdatePrompt = 1;
}

std::string CutField(const std::string& text, size_t maxBytes) {
  return text.substr(0, gbk::CutLength(text, maxBytes));
}

}  // namespace editing
