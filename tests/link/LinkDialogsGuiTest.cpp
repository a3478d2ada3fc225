// The COM and USB parameter dialogs in the real application, opened by their commands and the
// main frame's forwarder, answered through wx/testing.h.
#include "tests/app/GuiTest.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ids/Resource.h"
#include "link/IniFile.h"
#include "link/LinkSettings.h"
#include "link/ui/ComParaDlg.h"
#include "link/ui/USBParaDlg.h"
#include "tests/link/SettingsRecords.h"

namespace {

using linktest::SameRecord;

// These are the message box texts the dialogs show when the timeout entry, in seconds, or the row
// delay entry is out of range; ExpectMsgBox matches them exactly.
const std::string kTimeOutMsg = "请输入1到999的整数!";
const std::string kRowDelayMsg = "请输入正的整数!";

// Answers a dialog of type T by running act on it (the dialog's initialisation has run);
// act returns the result of the modal run.
template <class T>
class Answer : public wxExpectModalBase<T, Answer<T>> {
 public:
  // The value that act returns becomes the result of the dialog's modal run.
  explicit Answer(std::function<int(T&)> act) : m_act(std::move(act)) {}

 protected:
  int OnInvoked(T* dlg) const override {
    // The modal hook answers before the dialog is shown, so InitDialog is called here to fill the
    // controls from the records before act reads or changes them.
    dlg->InitDialog();
    return m_act(*dlg);
  }

 private:
  std::function<int(T&)> m_act;
};
using AnswerCom = Answer<CComParaDlg>;
using AnswerUsb = Answer<CUSBParaDlg>;

// A click on the dialog's button id, as the user makes it.
int Click(wxDialog& dlg, int id) {
  // Sends the button event through the button's own handler, as a real click would, and returns
  // the id so that act can hand it back as the modal result.
  wxWindow* button = dlg.FindWindow(id);
  EXPECT_NE(button, nullptr);
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
  // The OK and Cancel handlers both end the modal run, so the dialog must be hidden afterwards,
  // also when OK had to correct an entry.
  EXPECT_FALSE(dlg.IsShown());
  return id;
}

// dynamic_cast yields null when the id names no control of that type.
wxRadioButton* Radio(wxDialog& dlg, int id) { return dynamic_cast<wxRadioButton*>(dlg.FindWindow(id)); }
wxTextCtrl* Edit(wxDialog& dlg, int id) { return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id)); }
std::string EditText(wxDialog& dlg, int id) { return Edit(dlg, id)->GetValue().utf8_string(); }

// The ids of the selected radio buttons, 1001 to 1023.
std::vector<int> Selected(wxDialog& dlg) {
  std::vector<int> ids;
  // Every id in this range is taken to be a radio button of the dialog; an id that is not would
  // give a null pointer here.
  for (int id = IDC_PROTOCOL_NONE; id <= IDC_PARITY_EVEN; ++id) {
    if (Radio(dlg, id)->GetValue()) ids.push_back(id);
  }
  return ids;
}

// Builds the exact file text a COM save writes into an empty file: one section, with the keys in
// the save's fixed order and CRLF endings.
std::string ComSectionText(const COM_SETTING& s) {
  char text[512];
  std::snprintf(text, sizeof text,
                "[QRVCOMSETTING]\r\nCOMPort=%s\r\nBaudrate=%d\r\nCheckBit=%d\r\nDataBit=%d\r\n"
                "Protol=%d\r\nReceiveTimeOut=%d\r\nRowDelay=%d\r\nStopBit=%d\r\n",
                ComPortText(s).c_str(), s.Baudrate, s.CheckBit, s.DataBit, s.Protol,
                s.ReceiveTimeOut, s.RowDelay, s.StopBit);
  return text;
}

// Each test starts without a settings file and with the default records.
void Fresh() {
  // Removing the file lets a test compare the whole file with what its own save wrote.
  std::remove(kSettingsIniPath);
  g_ComSetting = kDefaultComSetting;
  g_UsbSetting = kDefaultUsbSetting;
}

// Runs the COM dialog through its menu command.
#define RUN_COM_COMMAND(...) \
  wxTEST_DIALOG({ gui::PostCommand(ID_COM_PARA); gui::Pump(50); }, __VA_ARGS__)
// Same as RUN_COM_COMMAND, for the USB dialog.
#define RUN_USB_COMMAND(...) \
  wxTEST_DIALOG({ gui::PostCommand(ID_USB_PARA); gui::Pump(50); }, __VA_ARGS__)

TEST(LinkDialogs, StartUpLoadedTheSettingsFileBeforeAnyTestRan) {
  // Runs first. ctest puts a file of non-default settings into the run folder before the start.
  COM_SETTING com{};
  USB_SETTING usb{};
  // The load returns nonzero when the file supplies a full section. In that case the globals must
  // hold what the file gives; otherwise they must hold the defaults, which for USB are 10000 and
  // 800.
  if (LoadComSetting(CIniFile(kSettingsIniPath), &com) != 0) {
    EXPECT_TRUE(SameRecord(g_ComSetting, com));
  } else {
    EXPECT_TRUE(SameRecord(g_ComSetting, kDefaultComSetting));
  }
  if (LoadUsbSetting(CIniFile(kSettingsIniPath), &usb) != 0) {
    EXPECT_EQ(g_UsbSetting.USBRevTimeOut, usb.USBRevTimeOut);
    EXPECT_EQ(g_UsbSetting.USBRevRowDelay, usb.USBRevRowDelay);
  } else {
    EXPECT_EQ(g_UsbSetting.USBRevTimeOut, 10000);
    EXPECT_EQ(g_UsbSetting.USBRevRowDelay, 800);
  }
}

TEST(LinkDialogs, ComDialogShowsTheDefaultsAndOkSavesThem) {
  Fresh();
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "COM通讯参数设置");
    // Defaults: no protocol, COM1, 19200 baud, 8 data bits, stop-bit value 0 shown as one stop
    // bit, and no parity.
    EXPECT_EQ(Selected(dlg), (std::vector<int>{IDC_PROTOCOL_NONE, IDC_COM1, IDC_BAUD_19200,
                                               IDC_DATABIT_8, IDC_STOPBIT_1, IDC_PARITY_NONE}));
    // The 10000 ms timeout shows in whole seconds, left-aligned in three columns, as "10 ".
    EXPECT_EQ(EditText(dlg, IDC_RECEIVE_TIMEOUT), "10 ");
    EXPECT_EQ(EditText(dlg, IDC_ROW_DELAY), "800");
    return Click(dlg, wxID_OK);
  }));
  // OK saves only the COM section, so the new file holds exactly that section.
  EXPECT_EQ(gui::ReadFile(kSettingsIniPath), ComSectionText(kDefaultComSetting));
  EXPECT_TRUE(SameRecord(g_ComSetting, kDefaultComSetting));
}

TEST(LinkDialogs, ComDialogShowsAStoredRecordAndOkStoresTheChoices) {
  Fresh();
  // The fields run in this order: Protol, port, baud rate, data bits, stop bits, check bit,
  // timeout in ms and row delay. A stop-bit value of 1 shows as two stop bits, and check bit 2
  // shows as even parity.
  g_ComSetting = {2, "COM4", 38400, 7, 1, 2, 1500, 250};
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    // Protol 2 shows as Ack/Nak; 1500 ms shows as whole seconds.
    EXPECT_EQ(Selected(dlg), (std::vector<int>{IDC_PROTOCOL_ACKNAK, IDC_COM4, IDC_BAUD_38400,
                                               IDC_DATABIT_7, IDC_STOPBIT_2, IDC_PARITY_EVEN}));
    EXPECT_EQ(EditText(dlg, IDC_RECEIVE_TIMEOUT), "1  ");
    EXPECT_EQ(EditText(dlg, IDC_ROW_DELAY), "250");
    Radio(dlg, IDC_COM3)->SetValue(true);
    Radio(dlg, IDC_BAUD_115200)->SetValue(true);
    Radio(dlg, IDC_PARITY_ODD)->SetValue(true);
    Radio(dlg, IDC_DATABIT_8)->SetValue(true);
    Edit(dlg, IDC_RECEIVE_TIMEOUT)->ChangeValue("999");
    Edit(dlg, IDC_ROW_DELAY)->ChangeValue("9999");
    return Click(dlg, wxID_OK);
  }));
  // The untouched Ack/Nak choice saves as Protol 1, though 2 was loaded. Odd parity saves as check
  // bit 1, and 999 seconds saves as 999000 ms.
  const COM_SETTING expected = {1, "COM3", 115200, 8, 1, 1, 999000, 9999};
  EXPECT_TRUE(SameRecord(g_ComSetting, expected));
  EXPECT_EQ(gui::ReadFile(kSettingsIniPath), ComSectionText(expected));
}

TEST(LinkDialogs, ComDialogLeavesUnmatchedGroupsAndTheRestOfThePortNameAlone) {
  Fresh();
  // Copying five bytes takes the NUL as well. The port's last character, 1, selects COM1, and
  // choosing COM6 changes only that character.
  std::memcpy(g_ComSetting.COMPort, "XYZ1", 5);
  g_ComSetting.Baudrate = 14400;
  g_ComSetting.DataBit = 6;
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    // No baud rate or data-bit choice matches: those groups show nothing selected.
    EXPECT_EQ(Selected(dlg), (std::vector<int>{IDC_PROTOCOL_NONE, IDC_COM1, IDC_STOPBIT_1,
                                               IDC_PARITY_NONE}));
    Radio(dlg, IDC_COM6)->SetValue(true);
    return Click(dlg, wxID_OK);
  }));
  EXPECT_STREQ(g_ComSetting.COMPort, "XYZ6");
  EXPECT_EQ(g_ComSetting.Baudrate, 14400);
  // OK leaves the groups that had no selection at their stored values.
  EXPECT_EQ(g_ComSetting.DataBit, 6);
}

TEST(LinkDialogs, OutOfRangeEntriesAreCorrectedWithTheirMessagesAndSaved) {
  struct Case {
    const char* timeOut;
    const char* rowDelay;
    int storedTimeOut;
    int storedRowDelay;
  };
  // Timeout entries are seconds from 1 to 999, and row delays run from 1 to 9999. Anything else is
  // replaced by 10 seconds or 800, each with its message. "12ab" reads as its leading 12 and is
  // stored as 12000 ms.
  const Case cases[] = {
      {"0", "0", 10000, 800},      {"1000", "10000", 10000, 800}, {"", "", 10000, 800},
      {"abc", "x", 10000, 800},    {"12ab", "1", 12000, 1},       {"999", "9999", 999000, 9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeOut) + " / " + c.rowDelay);
    // A stored value equal to the default marks a case whose entry gets corrected. The valid cases
    // are chosen away from the defaults so the two can be told apart.
    bool badTimeOut = c.storedTimeOut == 10000;
    bool badRowDelay = c.storedRowDelay == 800;
    for (int dialog = 0; dialog < 2; ++dialog) {
      Fresh();
      // The start values differ from the defaults, so a correction shows in the record.
      g_ComSetting.ReceiveTimeOut = g_UsbSetting.USBRevTimeOut = 5000;
      g_ComSetting.RowDelay = g_UsbSetting.USBRevRowDelay = 300;
      auto fill = [&c](wxDialog& dlg) {
        Edit(dlg, IDC_RECEIVE_TIMEOUT)->ChangeValue(wxString::FromUTF8(c.timeOut));
        Edit(dlg, IDC_ROW_DELAY)->ChangeValue(wxString::FromUTF8(c.rowDelay));
        return Click(dlg, wxID_OK);
      };
      {
        // The hook is built by hand so each case adds only the message boxes it expects. The hook
        // takes the modals in the order they were added: the dialog first, then the timeout box
        // before the row delay box.
        wxTestingModalHook hook(__FILE__, __LINE__, __WXFUNCTION__);
        AnswerCom com([&](CComParaDlg& d) { return fill(d); });
        AnswerUsb usb([&](CUSBParaDlg& d) { return fill(d); });
        gui::ExpectMsgBox timeOutBox(kTimeOutMsg);
        gui::ExpectMsgBox rowDelayBox(kRowDelayMsg);
        if (dialog == 0) {
          hook.AddExpectation(com);
        } else {
          hook.AddExpectation(usb);
        }
        if (badTimeOut) hook.AddExpectation(timeOutBox);
        if (badRowDelay) hook.AddExpectation(rowDelayBox);
        gui::PostCommand(dialog == 0 ? ID_COM_PARA : ID_USB_PARA);
        gui::Pump(50);
        // Fails the test if an added expectation was never shown.
        hook.CheckUnmetExpectations();
      }
      std::string file = gui::ReadFile(kSettingsIniPath);
      if (dialog == 0) {
        EXPECT_EQ(g_ComSetting.ReceiveTimeOut, c.storedTimeOut);
        EXPECT_EQ(g_ComSetting.RowDelay, c.storedRowDelay);
        EXPECT_EQ(file, ComSectionText(g_ComSetting));
      } else {
        EXPECT_EQ(g_UsbSetting.USBRevTimeOut, c.storedTimeOut);
        EXPECT_EQ(g_UsbSetting.USBRevRowDelay, c.storedRowDelay);
        // The USB section's keys are written with the row delay first.
        EXPECT_EQ(file, "[QRVUSBSETTING]\r\nUSBRevRowDelay=" + std::to_string(c.storedRowDelay) +
                            "\r\nUSBRevTimeOut=" + std::to_string(c.storedTimeOut) + "\r\n");
      }
    }
  }
}

TEST(LinkDialogs, ATimeOutBelowOneSecondShowsZeroAndIsCorrectedOnOk) {
  Fresh();
  g_ComSetting.ReceiveTimeOut = 500;
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    // 500 ms shows as 0 whole seconds. OK finds 0 out of range, so the message appears and the
    // default 10000 ms is stored.
    EXPECT_EQ(EditText(dlg, IDC_RECEIVE_TIMEOUT), "0  ");
    return Click(dlg, wxID_OK);
  }),
                  gui::ExpectMsgBox(kTimeOutMsg));
  EXPECT_EQ(g_ComSetting.ReceiveTimeOut, 10000);
}

TEST(LinkDialogs, AStoredRowDelayLongerThanTheTypingLimitShowsWholeAndIsCorrected) {
  Fresh();
  g_ComSetting.RowDelay = 123456;
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    // Text set by the program is not held to the typing limit, so all six digits show. 123456 is
    // over 9999, so OK corrects it.
    EXPECT_EQ(EditText(dlg, IDC_ROW_DELAY), "123456");
    return Click(dlg, wxID_OK);  // closes once corrected and saved
  }),
                  gui::ExpectMsgBox(kRowDelayMsg));
  EXPECT_EQ(g_ComSetting.RowDelay, 800);
  EXPECT_EQ(gui::ReadFile(kSettingsIniPath), ComSectionText(g_ComSetting));
}

TEST(LinkDialogs, CancelChangesNeitherTheRecordsNorTheFile) {
  Fresh();
  g_ComSetting = {1, "COM2", 9600, 7, 1, 1, 20000, 100};
  g_UsbSetting = {3000, 50};
  const COM_SETTING com = g_ComSetting;
  // A file holding only an unrelated section must come back byte for byte.
  const std::string file = "[Other]\r\nkey=1\r\n";
  gui::WriteFile(kSettingsIniPath, file);
  RUN_COM_COMMAND(AnswerCom([](CComParaDlg& dlg) {
    Radio(dlg, IDC_COM5)->SetValue(true);
    Radio(dlg, IDC_PROTOCOL_NONE)->SetValue(true);
    Edit(dlg, IDC_RECEIVE_TIMEOUT)->ChangeValue("0");
    return Click(dlg, wxID_CANCEL);
  }));
  RUN_USB_COMMAND(AnswerUsb([](CUSBParaDlg& dlg) {
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "USB通讯参数设置");
    // 3000 ms shows as "3  " and the delay of 50 as "50 ".
    EXPECT_EQ(EditText(dlg, IDC_RECEIVE_TIMEOUT), "3  ");
    EXPECT_EQ(EditText(dlg, IDC_ROW_DELAY), "50 ");
    Edit(dlg, IDC_ROW_DELAY)->ChangeValue("77");
    return Click(dlg, wxID_CANCEL);
  }));
  EXPECT_TRUE(SameRecord(g_ComSetting, com));
  EXPECT_EQ(g_UsbSetting.USBRevTimeOut, 3000);
  EXPECT_EQ(g_UsbSetting.USBRevRowDelay, 50);
  EXPECT_EQ(gui::ReadFile(kSettingsIniPath), file);
}

TEST(LinkDialogs, UsbDialogShowsTheDefaultsAndOkSavesItsSectionAtTheEnd) {
  Fresh();
  gui::WriteFile(kSettingsIniPath, "[QRVUSBSETTING]\r\nUSBRevRowDelay=1\r\nUSBRevTimeOut=2000\r\n"
                                   "[Other]\r\nkey=1\r\n");
  RUN_USB_COMMAND(AnswerUsb([](CUSBParaDlg& dlg) {
    // The dialog shows the records, not the file's stale values. OK removes the old section and
    // appends the new one after [Other].
    EXPECT_EQ(EditText(dlg, IDC_RECEIVE_TIMEOUT), "10 ");
    EXPECT_EQ(EditText(dlg, IDC_ROW_DELAY), "800");
    return Click(dlg, wxID_OK);
  }));
  EXPECT_EQ(gui::ReadFile(kSettingsIniPath),
            "[Other]\r\nkey=1\r\n[QRVUSBSETTING]\r\nUSBRevRowDelay=800\r\nUSBRevTimeOut=10000\r\n");
}

TEST(LinkDialogs, TheFramesForwarderOpensTheComDialog) {
  Fresh();
  // The main frame forwards this command to the COM dialog, and Cancel then writes no file.
  wxTEST_DIALOG({ gui::PostCommand(IDC_BTN_COMPARA); gui::Pump(50); },
                AnswerCom([](CComParaDlg& dlg) { return Click(dlg, wxID_CANCEL); }));
  EXPECT_FALSE(std::ifstream(kSettingsIniPath).good());
}

TEST(LinkDialogs, TypingStopsAtFiveCharactersButProgramTextShowsWhole) {
  // The dialog is built but never shown; only the row-delay box's key handling is exercised.
  CUSBParaDlg dlg;
  wxTextCtrl* edit = Edit(dlg, IDC_ROW_DELAY);
  // A typed character is swallowed when it would make the text longer than five characters.
  auto typed = [edit](wxChar c) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    key.m_keyCode = c;
    key.SetEventObject(edit);
    return !edit->GetEventHandler()->ProcessEvent(key);  // not swallowed: the box takes it
  };
  edit->ChangeValue("1234");
  edit->SetInsertionPointEnd();
  EXPECT_TRUE(typed('5'));
  edit->ChangeValue("12345");
  edit->SetInsertionPointEnd();
  // At five characters, with the caret at the end, a sixth is refused.
  EXPECT_FALSE(typed('6'));
  EXPECT_TRUE(typed(WXK_BACK)) << "deleting is always allowed";
  edit->SetSelection(0, 1);
  // With one character selected, typing replaces it and the length stays five, so the key is
  // allowed.
  EXPECT_TRUE(typed('9')) << "it replaces the selection";
  edit->ChangeValue("123456");
  EXPECT_EQ(edit->GetValue(), "123456");
  edit->SetInsertionPointEnd();
  // Typing stays blocked once the text holds six characters.
  EXPECT_FALSE(typed('7'));
}

}  // namespace
