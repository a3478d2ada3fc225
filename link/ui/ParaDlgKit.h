#pragma once
// A limit on what the user types into an edit box. Text put there by the program is shown
// whole, even when longer; typing and pasting cannot make the text exceed the limit.
#include <cstddef>

class wxSizer;
class wxTextCtrl;
class wxWindow;

void LimitTyping(wxTextCtrl* edit, size_t maxChars);

// The two entries both parameter dialogs carry: receive time-out (seconds) and row delay
// (milliseconds), each an edit limited to 5 typed characters, with their labels and units.
// Returns the sizer holding them.
wxSizer* CreateTimingEntries(wxWindow* dialog, wxTextCtrl** receiveTimeOut, wxTextCtrl** rowDelay);

// The default 确定 and the 取消 button side by side, gap pixels apart. Returns the sizer holding
// them.
wxSizer* CreateOkCancel(wxWindow* dialog, int gap);
