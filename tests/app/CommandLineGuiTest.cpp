// The application started with a file named on its command line.
#include <wx/filename.h>

#include "app/MainFrm.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"

namespace {

// The fixture's exact bytes; the test compares file and view contents with them byte for byte.
const std::string kBytes = "\xB5\xE3\xC3\xFB,\xB1\xE0\xC2\xEB,1.000,2.000,3.000\r\n\x02\x80\xFF\r\x03\n";

std::string FixturePath() { return wxFileName::GetCwd().utf8_string() + "/cmdline.txt"; }

TEST(CommandLine, FileIsShownAndSavesBackByteIdentical) {
  EXPECT_EQ(gui::View()->GetText(), kBytes);
  EXPECT_EQ(gui::Frame()->GetTitle().utf8_string(), "Tavora全站仪传输软件 ");
  // Other content is written to disk first, so the read-back shows that the save wrote the view's
  // bytes.
  gui::WriteFile(FixturePath(), "changed on disk");
  gui::PostCommand(ID_FILE_SAVE);
  // Gives the posted save command time to run before the file is read.
  gui::Pump(100);
  EXPECT_EQ(gui::ReadFile(FixturePath()), kBytes);
}

}  // namespace

std::vector<std::string> GuiTestAppArgs() {
  // The fixture is written before the path is returned, so the file exists when the application
  // opens the path given as its argument.
  gui::WriteFile(FixturePath(), kBytes);
  return {FixturePath()};
}
