#pragma once
// What the list dialogs need of the application: its row state, the prompt switch and the
// column layout (all by reference, so the dialogs change the application's own members), and the
// write-back of a list text into the working text and the view.
#include <cstdint>
#include <functional>
#include <string>

#include "editing/ListRows.h"

namespace editing {

struct ListEditContext {
  RowState rows;               // m_nListCount, m_nSelItem
  uint8_t& m_bNoUpdatePrompt;
  uint8_t& m_nCoordFormat;
  std::function<void(const std::string& gbk)> writeBack;
};

}  // namespace editing
