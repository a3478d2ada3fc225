// Loading and saving the link settings against "qrv_cfg.ini" in the current folder.
#include "link/LinkSettings.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "link/Serial.h"
#include "tests/link/SettingsRecords.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::CrLfLines;
using linktest::SameRecord;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// The lines are in the order a save writes them. Loading takes values by this position, not by
// key.
const std::vector<std::string> kComSection = {
    "[QRVCOMSETTING]", "COMPort=COM3",       "Baudrate=9600", "CheckBit=2", "DataBit=7",
    "Protol=1",        "ReceiveTimeOut=20000", "RowDelay=500",  "StopBit=1"};
const std::vector<std::string> kUsbSection = {"[QRVUSBSETTING]", "USBRevRowDelay=300",
                                              "USBRevTimeOut=7000"};

// Returns a with b appended. Because a is taken by value, the caller's vector is unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LinkSettingsTest : public filetest::TempFolderTest {
 protected:
  // The global records are saved here and restored in TearDown, because the tests overwrite them
  // and LoadLinkSettings replaces them.
  void SetUp() override {
    TempFolderTest::SetUp();
    m_com = g_ComSetting;
    m_usb = g_UsbSetting;
  }
  void TearDown() override {
    g_ComSetting = m_com;
    g_UsbSetting = m_usb;
    TempFolderTest::TearDown();
  }
  void WriteIni(const std::vector<std::string>& lines) {
    WriteWholeFile(kSettingsIniPath, CrLfLines(lines));
  }
  // Both return the number of entries read from the section, or 0 when the section does not serve,
  // in which case the record is left untouched.
  int LoadCom(COM_SETTING* s) { return LoadComSetting(CIniFile(kSettingsIniPath), s); }
  int LoadUsb(USB_SETTING* s) { return LoadUsbSetting(CIniFile(kSettingsIniPath), s); }

 private:
  COM_SETTING m_com{};
  USB_SETTING m_usb{};
};

TEST_F(LinkSettingsTest, RecordsHaveTheirLayout) {
  EXPECT_EQ(sizeof(COM_SETTING), 24u);
  EXPECT_EQ(sizeof(USB_SETTING), 8u);
}

TEST_F(LinkSettingsTest, WithoutAFileTheDefaultsApplyAndASaveWritesTheFixedKeyOrder) {
  // Filling with 0x55 shows that the load writes every field of the defaults.
  std::memset(&g_ComSetting, 0x55, sizeof g_ComSetting);
  LoadLinkSettings();
  EXPECT_TRUE(SameRecord(g_ComSetting, kDefaultComSetting));
  EXPECT_STREQ(g_ComSetting.COMPort, "COM1");
  EXPECT_EQ(g_ComSetting.Baudrate, 19200);
  EXPECT_EQ(g_UsbSetting.USBRevTimeOut, 10000);
  EXPECT_EQ(g_UsbSetting.USBRevRowDelay, 800);
  EXPECT_FALSE(filetest::FileExists(kSettingsIniPath)) << "loading writes nothing";

  // A save writes the keys in this fixed order, and loading reads them back by the same positions.
  SaveComSetting();
  SaveUsbSetting();
  EXPECT_EQ(ReadWholeFile(kSettingsIniPath),
            CrLfLines({"[QRVCOMSETTING]", "COMPort=COM1", "Baudrate=19200", "CheckBit=0",
                       "DataBit=8", "Protol=0", "ReceiveTimeOut=10000", "RowDelay=800",
                       "StopBit=0", "[QRVUSBSETTING]", "USBRevRowDelay=800",
                       "USBRevTimeOut=10000"}));
}

TEST_F(LinkSettingsTest, ASavedFileLoadsBackWhole) {
  WriteIni(Join(kComSection, kUsbSection));
  LoadLinkSettings();
  const COM_SETTING expected = {1, "COM3", 9600, 7, 1, 2, 20000, 500};
  EXPECT_TRUE(SameRecord(g_ComSetting, expected));
  EXPECT_EQ(g_UsbSetting.USBRevRowDelay, 300);
  EXPECT_EQ(g_UsbSetting.USBRevTimeOut, 7000);
  COM_SETTING com{};
  // The counts are the entries found: 8 for COM and 2 for USB.
  EXPECT_EQ(LoadCom(&com), 8);
  USB_SETTING usb{};
  EXPECT_EQ(LoadUsb(&usb), 2);
}

// Found by fuzzing: a section header with no name ("[" or "[]") ended the list of section names,
// so the sections after it were not found and a save could never be loaded again.
TEST_F(LinkSettingsTest, ASectionWithoutANameHidesNothing) {
  // The file mixes the two sections with a "[" line and a "[]" section, and both records must
  // still load.
  WriteIni(Join(Join({"[OTHER]", "k=v", "["}, kComSection), Join({"[]", "x=1"}, kUsbSection)));
  LoadLinkSettings();
  const COM_SETTING expected = {1, "COM3", 9600, 7, 1, 2, 20000, 500};
  EXPECT_TRUE(SameRecord(g_ComSetting, expected));
  EXPECT_EQ(g_UsbSetting.USBRevTimeOut, 7000);

  g_ComSetting.Baudrate = 4800;
  SaveComSetting();
  COM_SETTING com{};
  // The saved COM section can still be found and read again.
  EXPECT_EQ(LoadCom(&com), 8);
  EXPECT_EQ(com.Baudrate, 4800);
}

TEST_F(LinkSettingsTest, SavingMovesTheSectionToTheEnd) {
  WriteIni(Join(kComSection, kUsbSection));
  LoadLinkSettings();
  g_ComSetting.Baudrate = 4800;
  // A save deletes the section and appends it at the end, so COM now follows USB; saving USB then
  // turns the order back.
  SaveComSetting();
  std::vector<std::string> com = kComSection;
  com[2] = "Baudrate=4800";
  EXPECT_EQ(ReadWholeFile(kSettingsIniPath), CrLfLines(Join(kUsbSection, com)));
  SaveUsbSetting();
  EXPECT_EQ(ReadWholeFile(kSettingsIniPath), CrLfLines(Join(com, kUsbSection)));
}

TEST_F(LinkSettingsTest, ValuesLoadByPositionNotByKey) {
  std::vector<std::string> lines = kComSection;
  std::swap(lines[1], lines[2]);  // Baudrate before COMPort, by hand
  WriteIni(lines);
  COM_SETTING com{};
  EXPECT_EQ(LoadCom(&com), 8);
  // COMPort takes the text "9600", and Baudrate reads "COM3" through LeadingInt as 0.
  EXPECT_STREQ(com.COMPort, "9600");
  EXPECT_EQ(com.Baudrate, 0);

  // An entry without "=" still takes its place.
  lines = kComSection;
  lines[4] = "seven";
  WriteIni(lines);
  // "seven" still fills DataBit, as 0, so Protol keeps reading from the following line and gets 1.
  EXPECT_EQ(LoadCom(&com), 8);
  EXPECT_EQ(com.DataBit, 0);
  EXPECT_EQ(com.Protol, 1);
}

TEST_F(LinkSettingsTest, ExtraEntriesAreIgnored) {
  std::vector<std::string> lines = kComSection;
  lines.push_back("Extra=5");
  WriteIni(lines);
  COM_SETTING com{};
  // The ninth entry is counted, but no field takes it.
  EXPECT_EQ(LoadCom(&com), 9);
  EXPECT_EQ(com.StopBit, 1);
  EXPECT_EQ(com.RowDelay, 500);
}

TEST_F(LinkSettingsTest, EightBitFieldsKeepTheLowEightBits) {
  std::vector<std::string> lines = kComSection;
  lines[3] = "CheckBit=258";
  lines[8] = "StopBit=200";
  lines[4] = "DataBit=-1";
  WriteIni(lines);
  LoadLinkSettings();
  // 8-bit fields keep the low byte, read as signed: 258 is 256 + 2, giving 2; 200 gives 200 - 256
  // = -56; and -1 stays -1. A save writes these signed values.
  EXPECT_EQ(g_ComSetting.CheckBit, 2);
  EXPECT_EQ(g_ComSetting.StopBit, -56);
  EXPECT_EQ(g_ComSetting.DataBit, -1);
  SaveComSetting();
  std::string saved = ReadWholeFile(kSettingsIniPath);
  EXPECT_NE(saved.find("\r\nStopBit=-56\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nCheckBit=2\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nDataBit=-1\r\n"), std::string::npos) << saved;
}

TEST_F(LinkSettingsTest, FilesThatDoNotServeLoadTheDefaultsAsAWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool comLoads, usbLoads;
  };
  std::vector<std::string> eleven = Join(kComSection, kUsbSection);
  // COM, USB and nine others make eleven sections. That is too many for either record to load,
  // even though both sections come first; ten is still fine.
  for (int i = 0; i < 9; ++i) eleven.push_back("[Other" + std::to_string(i) + "]");
  std::vector<std::string> ten = Join(kComSection, kUsbSection);
  for (int i = 0; i < 8; ++i) ten.push_back("[Other" + std::to_string(i) + "]");
  std::vector<std::string> lowerCase = kComSection;
  // The section lookup here matches case, so a lower-case header does not serve.
  lowerCase[0] = "[qrvcomsetting]";
  // A header plus seven entries is one short of the eight the COM load needs, and the USB section
  // there has only one of its two entries.
  std::vector<std::string> shortCom(kComSection.begin(), kComSection.begin() + 8);
  const Case cases[] = {
      {"11 sections", eleven, false, false},
      {"10 sections", ten, true, true},
      {"other case", Join(lowerCase, kUsbSection), false, true},
      {"empty section", Join({"[QRVCOMSETTING]"}, kUsbSection), false, true},
      {"seven entries", Join(shortCom, {"[QRVUSBSETTING]", "USBRevRowDelay=300"}), false, false},
      {"no sections", {"COMPort=COM3"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(c.lines);
    COM_SETTING com;
    // Filled with 0x55 so that any write by a failed load would show.
    std::memset(&com, 0x55, sizeof com);
    COM_SETTING untouched = com;
    EXPECT_EQ(LoadCom(&com) != 0, c.comLoads);
    if (!c.comLoads) {
      EXPECT_TRUE(SameRecord(com, untouched)) << "the record must stay untouched";
    }
    USB_SETTING usb{};
    EXPECT_EQ(LoadUsb(&usb) != 0, c.usbLoads);

    // LoadLinkSettings falls back to the defaults for each record on its own.
    LoadLinkSettings();
    if (c.comLoads) {
      EXPECT_EQ(g_ComSetting.Baudrate, 9600);
    } else {
      EXPECT_TRUE(SameRecord(g_ComSetting, kDefaultComSetting));
    }
    EXPECT_EQ(g_UsbSetting.USBRevTimeOut, c.usbLoads ? 7000 : 10000);
    EXPECT_EQ(g_UsbSetting.USBRevRowDelay, c.usbLoads ? 300 : 800);
  }
}

TEST_F(LinkSettingsTest, SavingOverASectionOfOtherCaseLeavesOneSectionThatLoads) {
  std::vector<std::string> lowerCase = kComSection;
  lowerCase[0] = "[qrvcomsetting]";
  WriteIni(Join(lowerCase, kUsbSection));
  LoadLinkSettings();
  // The save deletes the lower-case section too, since CIniFile matches names without case, and
  // writes an upper-case one that loads.
  SaveComSetting();
  COM_SETTING com{};
  EXPECT_EQ(LoadCom(&com), 8);
  // The COM load had failed, so the default COM1 is what was saved.
  EXPECT_STREQ(com.COMPort, "COM1");
  EXPECT_EQ(ReadWholeFile(kSettingsIniPath).find("qrvcomsetting"), std::string::npos);
}

TEST_F(LinkSettingsTest, NumbersReadAsTheirLeadingInteger) {
  struct Case {
    const char* text;
    int value;
  };
  // LeadingInt skips leading blanks, takes one optional sign that must be directly followed by
  // digits, stops at the first other character, and clamps to the int range; so "- 3" and "--1"
  // give 0.
  const Case cases[] = {
      {"19200", 19200}, {"  42", 42},         {"-56", -56},     {"+7", 7},
      {"12abc", 12},    {"abc", 0},           {"", 0},          {"1 2", 1},
      {"- 3", 0},       {"\t9", 9},           {"--1", 0},       {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},               {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << '"' << c.text << '"';

  std::vector<std::string> lines = kComSection;
  lines[2] = "Baudrate=fast";
  WriteIni(lines);
  COM_SETTING com{};
  // An unreadable number is no failure: all 8 entries load, and Baudrate is 0.
  EXPECT_EQ(LoadCom(&com), 8);
  EXPECT_EQ(com.Baudrate, 0);
}

TEST_F(LinkSettingsTest, APortNameTooLongForTheFieldOpensNothing) {
  std::vector<std::string> lines = kComSection;
  lines[1] = "COMPort=COM1/../../dev/tty";
  WriteIni(lines);
  COM_SETTING com;
  std::memset(&com, 0x55, sizeof com);
  EXPECT_EQ(LoadCom(&com), 8);
  // The port field takes at most seven characters, with no NUL when it is full, and the bytes
  // after it are left alone.
  EXPECT_EQ(std::string(com.COMPort, 7), "COM1/..");
  EXPECT_EQ(com.Baudrate, 9600) << "the next field is intact";
  EXPECT_EQ(ComPortText(com), "COM1/..");
  // A port name that filled the field resolves to no device rather than to a prefix of itself.
  EXPECT_EQ(ResolveComPort(ComPortText(com)), "");

  lines[1] = "COMPort=COM1234";
  WriteIni(lines);
  EXPECT_EQ(LoadCom(&com), 8);
  EXPECT_EQ(ComPortText(com), "COM1234");
  EXPECT_EQ(ResolveComPort(ComPortText(com)), "") << "COM123 must not open in its place";

  // Six characters fit and keep their NUL.
  lines[1] = "COMPort=COM123";
  WriteIni(lines);
  EXPECT_EQ(LoadCom(&com), 8);
  EXPECT_STREQ(com.COMPort, "COM123");
}

TEST_F(LinkSettingsTest, AFailedSaveIsSilentAndKeepsTheRecord) {
  // The saves have no result to check, so the test only requires the record to stay as it was set.
  ASSERT_EQ(::mkdir(kSettingsIniPath, 0755), 0);  // a folder where the file should be
  g_ComSetting = kDefaultComSetting;
  g_ComSetting.RowDelay = 1234;
  SaveComSetting();
  SaveUsbSetting();
  EXPECT_EQ(g_ComSetting.RowDelay, 1234);
  // The folder cannot be read either, so the load falls back to the defaults.
  LoadLinkSettings();
  EXPECT_TRUE(SameRecord(g_ComSetting, kDefaultComSetting));
}

TEST(ParameterEntries, OutOfRangeEntriesAreReplacedAndFlagged) {
  struct Case {
    const char* text;
    int value;
    bool corrected;
  };
  // Timeouts are whole seconds from 1 to 999; anything else becomes 10 with the flag set. The
  // leading integer counts, so "12abc" gives 12.
  const Case timeOuts[] = {{"0", 10, true},    {"1000", 10, true}, {"", 10, true},
                           {"abc", 10, true},  {"-5", 10, true},   {"999", 999, false},
                           {"12abc", 12, false}, {"10 ", 10, false}, {"1", 1, false}};
  for (const Case& c : timeOuts) {
    // The flag starts opposite to the expected value, which proves the function sets it both ways.
    bool corrected = !c.corrected;
    EXPECT_EQ(TimeOutSecondsFromEntry(c.text, &corrected), c.value) << c.text;
    EXPECT_EQ(corrected, c.corrected) << c.text;
  }
  // Row delays run from 1 to 9999; anything else becomes 800 with the flag set.
  const Case rowDelays[] = {{"0", 800, true},      {"10000", 800, true}, {"", 800, true},
                            {"x1", 800, true},     {"123456", 800, true}, {"9999", 9999, false},
                            {"1", 1, false},       {"800", 800, false}};
  for (const Case& c : rowDelays) {
    bool corrected = !c.corrected;
    EXPECT_EQ(RowDelayFromEntry(c.text, &corrected), c.value) << c.text;
    EXPECT_EQ(corrected, c.corrected) << c.text;
  }
}

TEST(ParameterEntries, NumbersShowLeftAlignedInThreeColumns) {
  // Numbers are left-aligned and padded to three columns, and wider numbers are not cut.
  EXPECT_EQ(EntryText(10), "10 ");
  EXPECT_EQ(EntryText(1), "1  ");
  EXPECT_EQ(EntryText(0), "0  ");
  EXPECT_EQ(EntryText(800), "800");
  EXPECT_EQ(EntryText(123456), "123456");
  EXPECT_EQ(EntryText(-5), "-5 ");
}

}  // namespace
