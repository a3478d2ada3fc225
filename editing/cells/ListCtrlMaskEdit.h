#pragma once
// In-place cell editor on the masked edit control. It is given an empty mask, which accepts
// every character, so the plain one-line edit of CListCtrlEdit does the masked edit's work here:
// the two editors differ only in name.

#include "editing/cells/ListCtrlEdit.h"

class CListCtrlMaskEdit : public CListCtrlEdit {
 public:
  CListCtrlMaskEdit() = default;
};
