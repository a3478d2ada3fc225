// The converter commands and the prism-constant dialog through the real application.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CoordCorrectDlg.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"

// Fills the two edits as a user types and presses OK or Cancel.
template <>
class wxExpectModal<CCoordCorrectDlg> : public wxExpectModalBase<CCoordCorrectDlg> {
 public:
  // button is the id that gets pressed and also the result handed back to wxTEST_DIALOG.
  wxExpectModal(const wxString& oldConst, const wxString& newConst, int button)
      : m_old(oldConst), m_new(newConst), m_button(button) {}

 protected:
  int OnInvoked(CCoordCorrectDlg* dlg) const override {
    // The dialog starts empty each time.
    auto* editOld = wxDynamicCast(dlg->FindWindow(IDC_OLD_PRISM_CONST), wxTextCtrl);
    auto* editNew = wxDynamicCast(dlg->FindWindow(IDC_NEW_PRISM_CONST), wxTextCtrl);
    EXPECT_TRUE(editOld && editNew);
    if (!editOld || !editNew) return wxID_CANCEL;
    EXPECT_EQ(editOld->GetValue(), "");
    EXPECT_EQ(editNew->GetValue(), "");
    EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("坐标校正"));
    editOld->SetValue(m_old);
    editNew->SetValue(m_new);
    EXPECT_EQ(dlg->m_strOldPrismConst, m_old);  // the members follow the edits
    EXPECT_EQ(dlg->m_strNewPrismConst, m_new);
    auto* button = wxDynamicCast(dlg->FindWindow(m_button), wxButton);
    EXPECT_TRUE(button);
    if (!button) return wxID_CANCEL;
    // The press goes through the button's click event, so the dialog's own handler for it runs as
    // it would for a real click.
    wxCommandEvent click(wxEVT_BUTTON, m_button);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return m_button;
  }

 private:
  wxString m_old, m_new;
  int m_button;
};

namespace {

// Pumping for 200 ms lets the command and any dialog it opens run before the checks.
void RunCommand(int id) {
  gui::PostCommand(id);
  gui::Pump(200);
}

// Right-pads with blanks to the width; a longer value stays whole.
std::string Pad(std::string value, size_t width) {
  value.resize(std::max(width, value.size()), ' ');
  return value;
}

TEST(ConvertersGui, Vxr200CoordCommand) {
  gui::View()->SetText("08TP  " + Pad("T1", 14) + Pad("1.5", 16) + Pad("2.5", 16) + Pad("3.5", 16) +
                       Pad("0", 16) + "\r\n" + "08KI  " + Pad("K1", 14) + Pad("10", 16) +
                       Pad("20", 16) + Pad("30", 16) + Pad("WALL", 16) + "\r\n");
  RunCommand(ID_CONVERT_VXR200_COORD);
  // Each row is name, fourth column, second, first and third column, with T1's 0 giving an empty
  // field; K1's row comes first though it was given second.
  const std::string expected = "K1,WALL,20,10,30\r\nT1,,2.5,1.5,3.5\r\n";
  EXPECT_EQ(gui::View()->GetText(), expected);
  EXPECT_EQ(gui::Data(), expected);

  gui::View()->SetText("nothing to convert\r\n");
  // Text with no coordinate records brings up the message and leaves the view unchanged.
  wxTEST_DIALOG(RunCommand(ID_CONVERT_VXR200_COORD), gui::ExpectMsgBox("没有坐标数据!"));
  EXPECT_EQ(gui::View()->GetText(), "nothing to convert\r\n");
}

TEST(ConvertersGui, Vxr200AngleCommand) {
  gui::View()->SetText("09F1" + Pad("ST", 16) + Pad("12.5", 16) + Pad("90.1", 16) + Pad("45", 16) +
                       Pad("1.6", 16) + Pad("C1", 16) + "\r\n");
  RunCommand(ID_CONVERT_VXR200_ANGLE);
  // The station column is dropped; the other five values each end in one blank and are joined by
  // commas.
  EXPECT_EQ(gui::View()->GetText(), "12.5 ,90.1 ,45 ,1.6 ,C1 \r\n");

  gui::View()->SetText("");
  wxTEST_DIALOG(RunCommand(ID_CONVERT_VXR200_ANGLE), gui::ExpectMsgBox("没有数据!"));
}

TEST(ConvertersGui, MeasureCommand) {
  // One frame of measurement data and the end frame.
  std::string data = "_+P1_ U+3456789123-0001234+0000100_*TREE_,";
  data += '_';
  data.resize(128, ' ');
  gui::View()->SetText("\x02" + data + "0000\x03\r\n\x02\x04\x03\r\n");
  RunCommand(ID_CONVERT_MEASURE);
  // Values carry three decimals, so +3456789123 gives 3456789.123. They come out as name, code,
  // second, first and third value.
  EXPECT_EQ(gui::View()->GetText(), "P1,TREE,-1.234,3456789.123,0.100\r\n");

  gui::View()->SetText("P1,C1,1,2,3\r\n");
  // A plain coordinate list is no frame stream: the message comes up and the view is kept.
  wxTEST_DIALOG(RunCommand(ID_CONVERT_MEASURE), gui::ExpectMsgBox("文件格式不正确!"));
  EXPECT_EQ(gui::View()->GetText(), "P1,C1,1,2,3\r\n");
}

TEST(ConvertersGui, DxfCommand) {
  gui::View()->SetText("P1,C1,123.987,-3.7,45\r\n");
  RunCommand(ID_CONVERT_DXF);
  // A binary read keeps the CR LF line ends, so the compare is exact.
  std::ifstream golden(std::string(CONVERTERS_TEST_DIR) + "/data/one_point.dxf", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(gui::View()->GetText(), expected.str());
  EXPECT_EQ(gui::Data(), expected.str());
  // The conversion also fills the application's coordinate table.
  ASSERT_EQ(theApp.m_nCoordCount, 1);
  EXPECT_STREQ(theApp.m_pCoordTable[0].szName, "P1");

  gui::View()->SetText("001,ABC\r\n");
  wxTEST_DIALOG(RunCommand(ID_CONVERT_DXF), gui::ExpectMsgBox("无效ZEPH300格式!"));
  EXPECT_EQ(gui::View()->GetText(), "001,ABC\r\n");
}

// The last line, saved without its line end, is corrected like the others.
TEST(ConvertersGui, CoordCorrectOkCorrectsTheWorkArea) {
  gui::View()->SetText("P1,C1,30,40,0\r\nP2,C2,3456789.123,0,0");
  wxTEST_DIALOG(RunCommand(ID_COORD_CORRECT), wxExpectModal<CCoordCorrectDlg>("0", "30", wxID_OK));
  // The numbers move each point 30 along its direction from the origin: (30,40) at distance 50
  // becomes (48,64) at 80. Values print with six decimals, and the last line gains its line end.
  EXPECT_EQ(gui::View()->GetText(),
            "P1,C1,48.000000,64.000000,0.000000\r\nP2,C2,3456819.123000,0.000000,0.000000\r\n");
}

TEST(ConvertersGui, CoordCorrectCancelChangesNothing) {
  const std::string text = "P1,C1,30,40,0\r\n";
  gui::View()->SetText(text);
  wxTEST_DIALOG(RunCommand(ID_COORD_CORRECT), wxExpectModal<CCoordCorrectDlg>("0", "30", wxID_CANCEL));
  // Cancel leaves the text byte for byte, without even reformatting it to six decimals.
  EXPECT_EQ(gui::View()->GetText(), text);
}

// A note after the list, with its line end or without, is an unreadable line: said so, and kept.
TEST(ConvertersGui, CoordCorrectReportsAnUnreadableLine) {
  for (const std::string note : {"remark\r\n", "remark"}) {
    gui::View()->SetText("P1,C1,30,40,0\r\n" + note);
    // The dialog is answered first, then the message that reports the note; empty constants leave
    // the readable line's values as they were.
    wxTEST_DIALOG(RunCommand(ID_COORD_CORRECT),
                  wxExpectModal<CCoordCorrectDlg>("", "", wxID_OK),
                  gui::ExpectMsgBox("无效原始数据!"));
    EXPECT_EQ(gui::View()->GetText(), "P1,C1,30.000000,40.000000,0.000000\r\n" + note);
  }
}

}  // namespace
