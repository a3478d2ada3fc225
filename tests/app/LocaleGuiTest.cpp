// The application under a user's locale (de_DE.UTF-8, set by the test's environment): the
// toolkit's own texts follow it, the numbers the program reads and writes do not.
#include <libintl.h>
#include <wx/intl.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>

#include "app/VistrelView.h"
#include "ids/Resource.h"
#include "tests/app/GuiTest.h"

namespace {

void RunCommand(int id) {
  gui::PostCommand(id);
  gui::Pump(200);
}

TEST(Locale, TheUsersLocaleIsAdoptedForTheToolkitsTexts) {
  EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8");
  // GTK's own button text (file dialogs, message boxes) and wx's own (print preview bar).
  EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "_Abbrechen");
  EXPECT_EQ(wxGetTranslation("&Close").utf8_string(), "&Schließen");
}

TEST(Locale, ConversionAndDxfWriteDecimalPointsUnderADecimalCommaLocale) {
  // The locale really writes numbers with a comma: otherwise this case proves nothing.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  // Measurement data read and written as a coordinate list.
  std::string data = "_+P1_ U+3456789123-0001234+0000100_*TREE_,";
  data += '_';
  data.resize(128, ' ');
  gui::View()->SetText("\x02" + data + "0000\x03\r\n\x02\x04\x03\r\n");
  RunCommand(ID_CONVERT_MEASURE);
  EXPECT_EQ(gui::View()->GetText(), "P1,TREE,-1.234,3456789.123,0.100\r\n");

  // A coordinate list read and written as a DXF drawing: the same bytes as in the C locale.
  gui::View()->SetText("P1,C1,123.987,-3.7,45\r\n");
  RunCommand(ID_CONVERT_DXF);
  std::ifstream golden(std::string(CONVERTERS_TEST_DIR) + "/data/one_point.dxf", std::ios::binary);
  std::stringstream expected;
  expected << golden.rdbuf();
  ASSERT_FALSE(expected.str().empty());
  EXPECT_EQ(gui::View()->GetText(), expected.str());
}

}  // namespace
