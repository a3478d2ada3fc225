#pragma once
// A limit on what the user types into an edit box. Text put there by the program is shown
// whole, even when longer; typing and pasting cannot make the text exceed the limit.
#include <cstddef>

class wxTextCtrl;

void LimitTyping(wxTextCtrl* edit, size_t maxChars);
