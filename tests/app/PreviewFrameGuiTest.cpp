// The print preview window under a window manager, as on a user's desktop: opened from the File
// menu with the keyboard, it takes the keyboard, so that Esc closes it and typed keys do not reach
// the document behind it. The binary runs on a display of its own under openbox (see
// CMakeLists.txt); keys are real key presses (xdotool), the active window is the window manager's
// _NET_ACTIVE_WINDOW.
#include <wx/prntbase.h>

#include <string>

#include "app/VistrelView.h"
#include "tests/app/GuiTest.h"
#include "tests/app/PreviewPicture.h"

namespace {

using gui::ActiveWindowTitle;
using picture::FindPreview;

// Presses keys as the user does, and lets the program handle them.
void Keys(const std::string& keys) {
  gui::PressKeys(keys);
  gui::Pump(300);
}

TEST(PreviewFrame, TakesTheKeyboardWhenItOpensAndEscClosesIt) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "P" + std::to_string(i) + ",3456789.123,500000.125,12.500\r\n";
  gui::View()->SetText(text);
  ASSERT_TRUE(gui::PumpUntil([] { return ActiveWindowTitle().find("Tavora") != std::string::npos; }, 20000))
      << "the main window never had the keyboard; active: " << ActiveWindowTitle();

  // File > 打印预览(&V), with the keyboard.
  Keys("alt+f");
  Keys("v");
  wxPreviewFrame* frame = nullptr;
  ASSERT_TRUE(gui::PumpUntil([&] { return (frame = FindPreview()) && frame->IsShown(); }, 10000))
      << "no preview";
  EXPECT_TRUE(gui::PumpUntil([] { return ActiveWindowTitle() == "打印预览"; }, 5000))
      << "the preview does not have the keyboard; active: " << ActiveWindowTitle();

  // Keys typed now are the preview's, not the document's; Esc closes the preview.
  Keys("x y z");
  Keys("Escape");
  EXPECT_TRUE(gui::PumpUntil([] { return FindPreview() == nullptr; }, 5000))
      << "Esc did not close the preview";
  EXPECT_EQ(gui::View()->GetText(), text) << "typed keys reached the document";
  EXPECT_TRUE(gui::PumpUntil([] { return ActiveWindowTitle().find("Tavora") != std::string::npos; }, 5000))
      << "the main window did not get the keyboard back; active: " << ActiveWindowTitle();

  if (wxPreviewFrame* left = FindPreview()) left->Close(true);
  gui::Pump(100);
}

}  // namespace
