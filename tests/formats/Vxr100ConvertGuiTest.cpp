// The VXR100 converters as a user meets them: through their commands on the real view.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/MainFrm.h"
#include "app/VistrelApp.h"
#include "app/VistrelDoc.h"
#include "app/VistrelView.h"
#include "formats/BlockFrame.h"
#include "formats/Vxr100.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"

namespace {

// Runs a command with the view holding text; fails the test if any dialog shows.
void RunOn(const std::string& text, int id) {
  gui::View()->SetText(text);
  GUI_EXPECT_NO_DIALOG({
    gui::PostCommand(id);
    gui::Pump(50);
  });
}

// Runs a command with the view holding text and expects exactly this message; the view and the
// working text keep that text.
void ExpectMessageOn(const std::string& text, int id, const char* message) {
  gui::View()->SetText(text);
  wxTEST_DIALOG({
    gui::PostCommand(id);
    gui::Pump(50);
  }, gui::ExpectMsgBox(message));
  EXPECT_EQ(gui::View()->GetText(), text) << message;
  EXPECT_EQ(gui::Data(), text) << message;
}

std::string CodeFrames(const std::string& codeList) {
  std::string frames;
  EXPECT_TRUE(formats::BuildPcodeFrames(codeList, frames).ok);
  return frames;
}

TEST(ConvertPcode, CodeFramesBecomeTheCodeListAndTheTable) {
  RunOn(CodeFrames("7,TREE\r\n12,\xB5\xE3\r\n"), ID_CONVERT_PCODE);
  EXPECT_EQ(gui::View()->GetText(), "007,TREE      \r\n012,\xB5\xE3        \r\n");
  EXPECT_EQ(gui::Data(), gui::View()->GetText());
  ASSERT_EQ(theApp.m_nCodeCount, 2);
  EXPECT_EQ(std::string(theApp.m_pCodeTable[1].szNum, 3), "012");
  EXPECT_TRUE(gui::Frame()->GetActiveDocument()->IsModified()) << "a conversion's result is unsaved work";

  ExpectMessageOn("001,TREE\r\n", ID_CONVERT_PCODE, "无效原始编码格式!");
  EXPECT_EQ(theApp.m_nCodeCount, 2) << "without code items the table stays";
  // Past the item count, the reader's own messages; the table is then already replaced, fresh
  // and zero-filled.
  ExpectMessageOn("\x02_:001A\x04\x03X", ID_CONVERT_PCODE, "不是有效的原始编码格式!");
  ASSERT_EQ(theApp.m_nCodeCount, 1);
  EXPECT_EQ(std::string(theApp.m_pCodeTable[0].szNum, 3), std::string(3, '\0'));

  // A download that lacks its end frame: nothing shown, nothing changed.
  const std::string cut = CodeFrames("1,A\r\n").substr(0, formats::kFrameSize);
  RunOn(cut, ID_CONVERT_PCODE);
  EXPECT_EQ(gui::View()->GetText(), cut);
}

TEST(ConvertVxr100Coord, CoordinateFramesBecomeTheList) {
  std::string frames;
  formats::CutIntoFrames("_+P1        _ x+000012345_ y+000067890_ z-000000500", frames);
  RunOn(frames, ID_CONVERT_VXR100_COORD);
  EXPECT_EQ(gui::View()->GetText(), "P1        ,P1        ,67.890,12.345,-0.500\r\n");
  EXPECT_EQ(gui::Data(), gui::View()->GetText());

  // A download that lacks its end frame: nothing shown, nothing changed.
  const std::string cut = frames.substr(0, formats::kFrameSize);
  RunOn(cut, ID_CONVERT_VXR100_COORD);
  EXPECT_EQ(gui::View()->GetText(), cut);

  ExpectMessageOn("", ID_CONVERT_VXR100_COORD, "没有数据!");
  ExpectMessageOn("P1,C1,1,2,3\r\n", ID_CONVERT_VXR100_COORD, "文件格式不正确!");
}

TEST(ConvertToVxr100, ListBecomesCoordinateFrames) {
  RunOn("P1,C1,12.345,67.89,-0.5\r\n", ID_CONVERT_TO_VXR100);
  std::string expected;
  formats::CutIntoFrames("_+P1        _ x+000012345_ y+000067890_ z-000000500", expected);
  EXPECT_EQ(gui::View()->GetText(), expected);
  EXPECT_EQ(gui::Data(), expected);

  ExpectMessageOn("", ID_CONVERT_TO_VXR100, "没有数据!");
  ExpectMessageOn("P1,C1,1,2\r\n", ID_CONVERT_TO_VXR100, "不是有效的ZEPH300格式!");
}

// A 1 MB download converted in one go; the time is reported, not judged (bench/ judges speed).
TEST(ConvertVxr100Coord, OneMegabyteWorkArea) {
  std::string items;
  int count = 0;
  for (; items.size() < (1u << 20) / 136 * 128; ++count) {
    char item[96];
    std::snprintf(item, sizeof item, "_+PT%-8d_ x+%09d_ y+%09d_ z-%09d", count, count, 2 * count, 3);
    items += item;
  }
  std::string frames;
  formats::CutIntoFrames(items, frames);
  gui::View()->SetText(frames);
  auto start = std::chrono::steady_clock::now();
  GUI_EXPECT_NO_DIALOG({
    gui::PostCommand(ID_CONVERT_VXR100_COORD);
    gui::Pump(0);
  });
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::cout << "1 MB coordinate conversion through the view: " << ms.count() << " ms\n";

  std::string text = gui::View()->GetText();
  size_t lines = 0;
  for (size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2)) ++lines;
  EXPECT_EQ(lines, static_cast<size_t>(count));
  char last[96];
  std::snprintf(last, sizeof last, "PT%-8d,PT%-8d,%d.%03d,%d.%03d,-0.003\r\n", count - 1, count - 1,
                2 * (count - 1) / 1000, 2 * (count - 1) % 1000, (count - 1) / 1000, (count - 1) % 1000);
  EXPECT_EQ(text.substr(text.size() - std::string(last).size()), last);
}

}  // namespace
