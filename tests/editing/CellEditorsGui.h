#pragma once
// Services of the cell-editor GUI test main (CellEditorsGuiMain.cpp).

class wxFrame;

namespace celltest {

// The frame the cases build their lists in.
wxFrame* Frame();

// Runs the event loop for ms milliseconds: window-system events, queued events and idle time.
void Pump(int ms);

// Handles only the events queued inside the program (the editors' begin-edit requests), not
// the window system's: focus changes caused by other programs on a shared display stay out.
void Flush();

}  // namespace celltest
