// The list editing as a user meets it: the commands arrive through the main frame's forwarders,
// the dialogs are answered through wx/testing.h, and the rows end up in the real view.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include <cstring>
#include <functional>
#include <map>

#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "editing/dialogs/COORDFORMATDlg.h"
#include "editing/dialogs/CoordEdit.h"
#include "editing/dialogs/EditCoordDlg.h"
#include "editing/dialogs/EditPcodeDlg.h"
#include "editing/dialogs/InputCoord.h"
#include "editing/dialogs/InputPcodeDlg.h"
#include "editing/dialogs/PcodeEdit.h"
#include "editing/dialogs/UpdateCoordDlg.h"
#include "editing/dialogs/UpdatePcodeDlg.h"
#include "ids/Resource.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkText.h"
#include "tests/app/GuiTest.h"
#include "tests/editing/ScreenUser.h"

namespace {

using gui::Act;
using gui::Press;

void Type(wxTextCtrl* edit, const char* utf8) { edit->SetValue(wxString::FromUTF8(utf8)); }

void Tick(wxCheckBox* box, bool ticked) {
  box->SetValue(ticked);
  wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
  click.SetInt(ticked ? 1 : 0);
  click.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(click);
}

void ChooseZeph300(CCOORDFORMATDlg* dlg) {
  dlg->m_radioZeph300->SetValue(true);
  wxCommandEvent click(wxEVT_RADIOBUTTON, IDC_COORDFORMAT_ZEPH300);
  click.SetEventObject(dlg->m_radioZeph300);
  dlg->m_radioZeph300->GetEventHandler()->ProcessEvent(click);
}

std::string G(const char* utf8) { return gbk::FromUtf8(utf8); }

// Runs one forwarded command to its end.
void RunForwarder(int id) {
  gui::PostCommand(id);
  gui::Pump(200);
}

std::string Cell(wxListCtrl* list, int row, int column) {
  return platform::ToGbk(list->GetItemText(row, column));
}

struct PromptOn {
  PromptOn() { theApp.m_bNoUpdatePrompt = 0; }
};

}  // namespace

TEST(ListEditGui, CoordinateListAddWithEmptyNameAndCodeThenWriteBack) {
  PromptOn on;
  const std::string before = "P1,C1,100.000,200.000,5.000\r\n";
  gui::View()->SetText(before);
  bool listShown = false;
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITCOORD),
      Act<CCOORDFORMATDlg>([](CCOORDFORMATDlg* dlg) {
        EXPECT_EQ(theApp.m_nCoordFormat, 0);  // always opens on ZEPH600
        EXPECT_TRUE(dlg->m_radioZeph600->GetValue());
        ChooseZeph300(dlg);
        EXPECT_EQ(theApp.m_nCoordFormat, 1);
        return wxID_OK;
      }),
      Act<CCoordEdit>([&](CCoordEdit* dlg) {
        listShown = true;
        EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("坐标"));
        wxListCtrl* list = dlg->m_listCoord;
        EXPECT_EQ(list->GetColumnCount(), 5);
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(2, column);
        EXPECT_EQ(column.GetText(), wxString::FromUTF8("坐标N"));
        EXPECT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(Cell(list, 0, 2), "100.000");
        EXPECT_EQ(theApp.m_nListCount, 1);
        EXPECT_EQ(theApp.m_nSelItem, 0);
        EXPECT_EQ(Press(dlg, IDC_LISTEDIT_BTN_ADD), 0);  // opens the add dialog below
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(theApp.m_nListCount, 2);
        EXPECT_EQ(theApp.m_nSelItem, 0);
        return Press(dlg, wxID_OK);
      }),
      Act<CInputCoord>([](CInputCoord* dlg) {
        EXPECT_EQ(Press(dlg, wxID_OK), 0);  // nothing typed: the name is missing
        Type(dlg->m_editName, "点2");
        EXPECT_EQ(Press(dlg, wxID_OK), 0);  // the code is missing
        Type(dlg->m_editX, "1.5");
        Type(dlg->m_editCode, "树");
        return Press(dlg, wxID_OK);
      }),
      gui::ExpectMsgBox("点名为空!", wxID_OK),
      gui::ExpectMsgBox("编码为空!", wxID_OK),
      Act<CUpdateCoordDlg>([](CUpdateCoordDlg*) { return wxID_OK; }));
  EXPECT_TRUE(listShown);
  const std::string after = before + G("点2,树,1.5,,") + "\r\n";
  EXPECT_EQ(gui::View()->GetText(), after);
  std::lock_guard<std::mutex> lock(theApp.m_dataMutex);
  EXPECT_EQ(theApp.m_strData, after);
}

TEST(ListEditGui, CoordinateLayoutCancelChangesNothing) {
  const std::string before = "P1,C1,1,2,3\r\n";
  gui::View()->SetText(before);
  int count = theApp.m_nCoordCount;
  wxTEST_DIALOG(RunForwarder(IDC_BTN_EDITCOORD), Act<CCOORDFORMATDlg>([](CCOORDFORMATDlg* dlg) {
                  ChooseZeph300(dlg);
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(theApp.m_nCoordFormat, 1);  // the click counted
  EXPECT_EQ(theApp.m_nCoordCount, count);
  EXPECT_EQ(gui::View()->GetText(), before);
}

TEST(ListEditGui, CoordinateZeph600EditAndDeleteReachTheView) {
  PromptOn on;
  gui::View()->SetText("A,1,2,3,c\r\nB,4,5,6,d\r\nC,7,8,9,e\r\n");
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITCOORD),
      Act<CCOORDFORMATDlg>([](CCOORDFORMATDlg*) { return wxID_OK; }),
      Act<CCoordEdit>([](CCoordEdit* dlg) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        dlg->m_listCoord->GetColumn(1, column);
        EXPECT_EQ(column.GetText(), wxString::FromUTF8("坐标E"));
        Press(dlg, IDC_LISTEDIT_BTN_DELETE);  // right after opening: row 0
        Press(dlg, IDC_LISTEDIT_BTN_EDIT);    // row 0 is now B
        return Press(dlg, wxID_OK);
      }),
      Act<CEditCoordDlg>([](CEditCoordDlg* dlg) {
        EXPECT_EQ(dlg->m_editName->GetValue(), "B");
        EXPECT_EQ(dlg->m_editX->GetValue(), "4");
        EXPECT_EQ(dlg->m_editCode->GetValue(), "d");
        Type(dlg->m_editZ, "66");
        return Press(dlg, wxID_OK);
      }),
      Act<CUpdateCoordDlg>([](CUpdateCoordDlg*) { return wxID_OK; }));
  EXPECT_EQ(gui::View()->GetText(), "B,4,5,66,d\r\nC,7,8,9,e\r\n");
}

TEST(ListEditGui, CoordinatePromptTickCancelThenOkWritesBack) {
  PromptOn on;
  gui::View()->SetText("P1,C1,1,2,3\r\n");
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITCOORD),
      Act<CCOORDFORMATDlg>([](CCOORDFORMATDlg* dlg) { ChooseZeph300(dlg); return wxID_OK; }),
      Act<CCoordEdit>([](CCoordEdit* dlg) {
        Press(dlg, IDC_LISTEDIT_BTN_DELETE);
        EXPECT_EQ(Press(dlg, wxID_OK), 0);  // prompt cancelled: the list stays open
        EXPECT_EQ(dlg->m_listCoord->GetItemCount(), 0);
        EXPECT_EQ(theApp.m_bNoUpdatePrompt, 1);
        return Press(dlg, wxID_OK);  // no prompt now, and the rows still go back
      }),
      Act<CUpdateCoordDlg>([](CUpdateCoordDlg* dlg) {
        EXPECT_FALSE(dlg->m_checkNoShow->GetValue());
        Tick(dlg->m_checkNoShow, true);
        Tick(dlg->m_checkNoShow, false);  // unticking does not switch it on again
        return wxID_CANCEL;
      }));
  EXPECT_EQ(gui::View()->GetText(), "");
}

TEST(ListEditGui, CodeListAddWithEmptyNumberAndCodeThenWriteBack) {
  PromptOn on;
  gui::View()->SetText("001,TREE\r\n2,BUSH");  // the last line without CR LF
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITPCODE),
      Act<CPcodeEdit>([](CPcodeEdit* dlg) {
        EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("编码"));
        EXPECT_EQ(dlg->m_listPcode->GetItemCount(), 2);
        EXPECT_EQ(Cell(dlg->m_listPcode, 1, 1), "BUSH");
        Press(dlg, IDC_LISTEDIT_BTN_ADD);
        EXPECT_EQ(dlg->m_listPcode->GetItemCount(), 3);
        Press(dlg, IDC_LISTEDIT_BTN_EDIT);  // m_nSelItem went back to 0 with the add
        return Press(dlg, wxID_OK);
      }),
      Act<CInputPcodeDlg>([](CInputPcodeDlg* dlg) {
        EXPECT_EQ(Press(dlg, wxID_OK), 0);
        Type(dlg->m_editNum, "3");
        EXPECT_EQ(Press(dlg, wxID_OK), 0);
        Type(dlg->m_editCode, "松树");
        return Press(dlg, wxID_OK);
      }),
      gui::ExpectMsgBox("点名为空!", wxID_OK),
      gui::ExpectMsgBox("编码为空!", wxID_OK),
      Act<CEditPcodeDlg>([](CEditPcodeDlg* dlg) {
        EXPECT_EQ(dlg->m_editNum->GetValue(), "001");
        Type(dlg->m_editCode, "ROCK");
        return Press(dlg, wxID_OK);
      }),
      Act<CUpdatePcodeDlg>([](CUpdatePcodeDlg* dlg) { return Press(dlg, IDC_UPDATE_PCODE_OK); }));
  // The whole view is replaced; the last line, which had no CR LF, is a row like the others and
  // comes back with one.
  EXPECT_EQ(gui::View()->GetText(), "001,ROCK\r\n2,BUSH\r\n3," + G("松树") + "\r\n");
}

TEST(ListEditGui, CodePromptTickCancelThenOkWritesBack) {
  PromptOn on;
  gui::View()->SetText("001,TREE\r\n");
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITPCODE),
      Act<CPcodeEdit>([](CPcodeEdit* dlg) {
        Press(dlg, IDC_LISTEDIT_BTN_DELETE);
        EXPECT_EQ(Press(dlg, wxID_OK), 0);
        EXPECT_EQ(theApp.m_bNoUpdatePrompt, 1);
        return Press(dlg, wxID_OK);
      }),
      Act<CUpdatePcodeDlg>([](CUpdatePcodeDlg* dlg) {
        Tick(dlg->m_checkNoShow, true);
        return Press(dlg, IDC_UPDATE_PCODE_CANCEL);
      }));
  EXPECT_EQ(gui::View()->GetText(), "");
}

TEST(ListEditGui, RowDialogsActOnlyOnThisProgramsListDialog) {
  // A window that merely carries the title is not the list dialog.
  wxDialog stranger(nullptr, wxID_ANY, wxString::FromUTF8("坐标"));
  wxDialog strangerCodes(nullptr, wxID_ANY, wxString::FromUTF8("编码"));
  int listCount = theApp.m_nListCount;
  wxTEST_DIALOG(
      {
        CInputCoord add(nullptr);
        EXPECT_EQ(add.ShowModal(), wxID_CANCEL);
        CEditPcodeDlg edit(nullptr);
        EXPECT_EQ(edit.ShowModal(), wxID_CANCEL);
      },
      Act<CInputCoord>([](CInputCoord* dlg) {
        Type(dlg->m_editName, "P");
        Type(dlg->m_editCode, "C");
        EXPECT_EQ(Press(dlg, wxID_OK), 0);  // no list: stays open
        return wxID_CANCEL;
      }),
      Act<CEditPcodeDlg>([](CEditPcodeDlg* dlg) {
        EXPECT_TRUE(dlg->m_editNum->GetValue().empty());
        Type(dlg->m_editNum, "1");
        Type(dlg->m_editCode, "x");
        EXPECT_EQ(Press(dlg, wxID_OK), 0);
        return wxID_CANCEL;
      }));
  EXPECT_EQ(theApp.m_nListCount, listCount);
}

// --- The dialogs really shown, focused and driven with the mouse and keys ---

namespace {

// One of the two list dialogs with its row dialogs, as the user meets them.
struct ListKind {
  const char* name;
  int command;  // the main frame's forwarder that opens it
  const char* listTitle;
  const char* addTitle;
  const char* editTitle;
  const char* promptTitle;
  std::string viewText;  // three rows, named in cell 0 as below
  const char* rowNames[3];
};

const ListKind kCoordinates{"coordinates", IDC_BTN_EDITCOORD, "坐标", "添加数据", "编辑数据", "更新数据",
                            "A,1,2,3,c\r\nB,4,5,6,d\r\nC,7,8,9,e\r\n", {"A", "B", "C"}};
const ListKind kCodes{"codes", IDC_BTN_EDITPCODE, "编码", "添加编码", "编辑编码", "更新编码",
                      "001,TREE\r\n002,BUSH\r\n003,ROCK\r\n", {"001", "002", "003"}};

void PrintTo(const ListKind& kind, std::ostream* os) { *os << kind.name; }

wxListCtrl* ListOf(const char* listTitle) {
  wxDialog* dlg = ScreenUser::ShownDialog(listTitle);
  return dlg ? static_cast<wxListCtrl*>(dlg->FindWindow(IDC_LISTEDIT_LIST)) : nullptr;
}

// Screen points of the open list dialog: the middle of a row's first cell, the empty area
// under the rows, a button.
wxPoint RowPoint(ScreenUser& u, const char* listTitle, int row) {
  return u.Ui([&] {
    wxListCtrl* list = ListOf(listTitle);
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(wxPoint(rect.x + 30, rect.y + rect.height / 2));
  });
}

wxPoint BelowTheRows(ScreenUser& u, const char* listTitle) {
  return u.Ui([&] {
    wxListCtrl* list = ListOf(listTitle);
    wxSize size = list->GetClientSize();
    return list->ClientToScreen(wxPoint(size.x / 2, size.y - 8));
  });
}

wxPoint ButtonPoint(ScreenUser& u, const char* title, int id) {
  return u.Ui([&] {
    wxWindow* button = ScreenUser::ShownDialog(title)->FindWindow(id);
    return button->GetScreenRect().GetPosition() + wxPoint(button->GetSize().x / 2, button->GetSize().y / 2);
  });
}

// The id of the control that has the focus in the shown dialog, wxID_NONE when none of its own.
int FocusIn(ScreenUser& u, const char* title) {
  return u.Ui([&] {
    wxWindow* focus = wxWindow::FindFocus();
    wxDialog* dlg = ScreenUser::ShownDialog(title);
    return focus && dlg && wxGetTopLevelParent(focus) == dlg ? focus->GetId() : int(wxID_NONE);
  });
}

std::string NameField(ScreenUser& u, const char* title) {
  return u.Ui([&] {
    auto* edit = static_cast<wxTextCtrl*>(ScreenUser::ShownDialog(title)->FindWindow(IDC_ROW_EDIT_NAME));
    return edit->GetValue().utf8_string();
  });
}

// Opens the list of kind by its forwarder (the coordinate list through its layout dialog, on
// ZEPH600 unless zeph300 is asked for), lets the user's script run and waits until it has ended.
void RunAsUser(const ListKind& kind, std::function<void(ScreenUser&)> script, bool zeph300 = false) {
  ScreenUser user([&](ScreenUser& u) {
    if (kind.command == IDC_BTN_EDITCOORD) {
      if (!u.WaitForDialog("坐标编辑格式")) return;
      if (zeph300) u.Click(ButtonPoint(u, "坐标编辑格式", IDC_COORDFORMAT_ZEPH300));
      u.Key("Return");
    }
    if (!u.WaitForDialog(kind.listTitle)) return;
    script(u);
  });
  gui::PostCommand(kind.command);
  EXPECT_TRUE(gui::PumpUntil([&] { return user.Done(); }, 120000));
}

class ShownListDialog : public ::testing::TestWithParam<ListKind> {};

}  // namespace

// A double-click opens the add dialog while no row is marked, and the edit dialog of the marked
// row otherwise. The mark is the row the user last selected by mouse or key: none when the
// dialog opens (though the list may show a row in focus), none again once its row is deleted.
TEST_P(ShownListDialog, DoubleClickAddsUntilARowIsMarkedThenEditsIt) {
  const ListKind& kind = GetParam();
  PromptOn on;
  gui::View()->SetText(kind.viewText);
  RunAsUser(kind, [&](ScreenUser& u) {
    // Right after opening, on the empty area under the rows.
    u.DoubleClick(BelowTheRows(u, kind.listTitle));
    ASSERT_TRUE(u.WaitForDialog(kind.addTitle)) << "the edit dialog came instead";
    EXPECT_EQ(u.Ui([] { return theApp.m_nSelItem; }), -1);
    u.Key("Escape");
    ASSERT_TRUE(u.WaitGone(kind.addTitle));

    // A click marks row 1; the empty area then edits it, as the row itself does.
    u.Click(RowPoint(u, kind.listTitle, 1));
    EXPECT_EQ(u.Ui([] { return theApp.m_nSelItem; }), 1);
    u.DoubleClick(BelowTheRows(u, kind.listTitle));
    ASSERT_TRUE(u.WaitForDialog(kind.editTitle));
    EXPECT_EQ(NameField(u, kind.editTitle), kind.rowNames[1]);
    u.Key("Escape");
    ASSERT_TRUE(u.WaitGone(kind.editTitle));

    // The arrow key moves the mark to row 2.
    u.Click(RowPoint(u, kind.listTitle, 1));
    u.Key("Down");
    u.DoubleClick(BelowTheRows(u, kind.listTitle));
    ASSERT_TRUE(u.WaitForDialog(kind.editTitle));
    EXPECT_EQ(NameField(u, kind.editTitle), kind.rowNames[2]);
    u.Key("Escape");
    ASSERT_TRUE(u.WaitGone(kind.editTitle));

    // 删 除 removes the marked row; no row is marked after it.
    EXPECT_EQ(u.Ui([] { return theApp.m_nSelItem; }), 2);
    u.Click(ButtonPoint(u, kind.listTitle, IDC_LISTEDIT_BTN_DELETE));
    EXPECT_EQ(u.Ui([&] { return ListOf(kind.listTitle)->GetItemCount(); }), 2);
    u.DoubleClick(BelowTheRows(u, kind.listTitle));
    ASSERT_TRUE(u.WaitForDialog(kind.addTitle));
    u.Key("Escape");
    ASSERT_TRUE(u.WaitGone(kind.addTitle));

    u.Key("Escape");  // the list too: nothing goes back
    u.WaitGone(kind.listTitle);
  });
  EXPECT_EQ(gui::View()->GetText(), kind.viewText);
}

INSTANTIATE_TEST_SUITE_P(ListEditGui, ShownListDialog, ::testing::Values(kCoordinates, kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Where each dialog puts the focus when it opens: on its first control in tab order.
struct OpeningFocus {
  const ListKind* kind;
  int list, add, edit, prompt;  // control ids
};

void PrintTo(const OpeningFocus& focus, std::ostream* os) { *os << focus.kind->name; }

class DialogFocus : public ::testing::TestWithParam<OpeningFocus> {};

}  // namespace

TEST_P(DialogFocus, EachDialogOpensWithTheFocusOnItsFirstControl) {
  const OpeningFocus& expected = GetParam();
  const ListKind& kind = *expected.kind;
  PromptOn on;
  gui::View()->SetText(kind.viewText);
  RunAsUser(kind, [&](ScreenUser& u) {
    EXPECT_EQ(FocusIn(u, kind.listTitle), expected.list);

    u.Click(ButtonPoint(u, kind.listTitle, IDC_LISTEDIT_BTN_ADD));
    ASSERT_TRUE(u.WaitForDialog(kind.addTitle));
    EXPECT_EQ(FocusIn(u, kind.addTitle), expected.add);
    u.Key("Escape");
    ASSERT_TRUE(u.WaitGone(kind.addTitle));

    u.Click(ButtonPoint(u, kind.listTitle, IDC_LISTEDIT_BTN_EDIT));  // row 0
    ASSERT_TRUE(u.WaitForDialog(kind.editTitle));
    EXPECT_EQ(FocusIn(u, kind.editTitle), expected.edit);
    if (expected.edit == wxID_OK) {
      u.Key("space");  // presses 确定: the row stays as it was and the dialog closes
      EXPECT_TRUE(u.WaitGone(kind.editTitle));
    } else {
      u.Key("Escape");
      ASSERT_TRUE(u.WaitGone(kind.editTitle));
    }
    EXPECT_EQ(u.Ui([&] { return ListOf(kind.listTitle)->GetItemText(0, 0).utf8_string(); }),
              kind.rowNames[0]);

    u.Click(ButtonPoint(u, kind.listTitle, wxID_OK));
    ASSERT_TRUE(u.WaitForDialog(kind.promptTitle));
    EXPECT_EQ(FocusIn(u, kind.promptTitle), expected.prompt);
    u.Key("Escape");  // back to the list
    ASSERT_TRUE(u.WaitGone(kind.promptTitle));
    u.Key("Escape");
    u.WaitGone(kind.listTitle);
  });
  EXPECT_EQ(gui::View()->GetText(), kind.viewText);
}

// The code list dialog and its row dialogs open on 确定; the coordinate row dialogs on the
// point name, their first control.
INSTANTIATE_TEST_SUITE_P(
    ListEditGui, DialogFocus,
    ::testing::Values(OpeningFocus{&kCodes, wxID_OK, wxID_OK, wxID_OK, IDC_UPDATE_PCODE_OK},
                      OpeningFocus{&kCoordinates, IDC_LISTEDIT_LIST, IDC_ROW_EDIT_NAME, IDC_ROW_EDIT_NAME,
                                   wxID_OK}),
    [](const auto& info) { return std::string(info.param.kind->name); });

namespace {

// A coordinate row dialog in one layout, opened from the list as the user opens it.
struct RowDialogInLayout {
  const char* name;
  bool zeph300;
  bool add;  // the add dialog (添 加), else the edit dialog on row 0 (编 辑)
};

void PrintTo(const RowDialogInLayout& c, std::ostream* os) { *os << c.name; }

class CoordRowLabels : public ::testing::TestWithParam<RowDialogInLayout> {};

// What a label or a column caption names: its text without colons and blanks ("编 码：" names
// the column "编码").
std::string Named(const wxString& text) {
  std::string s = text.utf8_string();
  for (const char* drop : {"：", ":", " "})
    for (size_t at; (at = s.find(drop)) != std::string::npos;) s.erase(at, std::strlen(drop));
  return s;
}

// What the label on an edit's line, left of it, names.
std::string LabelBeside(wxDialog* dlg, int editId) {
  const wxRect edit = dlg->FindWindow(editId)->GetRect();
  for (wxWindow* child : dlg->GetChildren()) {
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (!label) continue;
    const wxRect rect = label->GetRect();
    const int middle = rect.y + rect.height / 2;
    if (rect.GetRight() < edit.x && middle >= edit.y && middle <= edit.GetBottom()) return Named(label->GetLabel());
  }
  return "(no label)";
}

// xdotool key names of a text of digits: "74" -> "7 4".
std::string DigitKeys(const std::string& digits) {
  std::string keys;
  for (char d : digits) keys += keys.empty() ? std::string(1, d) : std::string(" ") + d;
  return keys;
}

}  // namespace

// The user types a value under each label of a coordinate row dialog; after 确定 each value
// stands in the list under the column its label names, in either layout.
TEST_P(CoordRowLabels, EachLabelNamesTheColumnItsValueLandsIn) {
  const RowDialogInLayout& c = GetParam();
  PromptOn on;
  gui::View()->SetText(kCoordinates.viewText);
  // Each edit with a value of its own, in the order of the edits.
  const std::pair<int, std::string> typed[] = {{IDC_ROW_EDIT_NAME, "74"},
                                               {IDC_ROW_EDIT_COORD_X, "41"},
                                               {IDC_ROW_EDIT_COORD_Y, "52"},
                                               {IDC_ROW_EDIT_COORD_Z, "63"},
                                               {IDC_ROW_EDIT_CODE, "85"}};
  const char* title = c.add ? kCoordinates.addTitle : kCoordinates.editTitle;
  std::map<int, std::string> labels;          // edit id -> what its label names
  std::map<std::string, std::string> landed;  // cell text -> the caption of its column
  RunAsUser(
      kCoordinates,
      [&](ScreenUser& u) {
        u.Click(ButtonPoint(u, kCoordinates.listTitle, c.add ? IDC_LISTEDIT_BTN_ADD : IDC_LISTEDIT_BTN_EDIT));
        ASSERT_TRUE(u.WaitForDialog(title));
        for (const auto& [id, value] : typed) {
          labels[id] = u.Ui([&] { return LabelBeside(ScreenUser::ShownDialog(title), id); });
          u.Click(ButtonPoint(u, title, id));
          u.Key("ctrl+a");  // the edit dialog's field holds the row's value
          u.Key(DigitKeys(value));
        }
        u.Click(ButtonPoint(u, title, wxID_OK));
        ASSERT_TRUE(u.WaitGone(title));
        u.Ui([&] {
          wxListCtrl* list = ListOf(kCoordinates.listTitle);
          const int row = c.add ? list->GetItemCount() - 1 : 0;
          for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem caption;
            caption.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, caption);
            landed[list->GetItemText(row, column).utf8_string()] = Named(caption.GetText());
          }
        });
        u.Key("Escape");  // the list too: nothing goes back
        u.WaitGone(kCoordinates.listTitle);
      },
      c.zeph300);
  for (const auto& [id, value] : typed) {
    ASSERT_TRUE(landed.count(value)) << value << " typed into edit " << id << " is in no cell of the row";
    EXPECT_EQ(labels[id], landed[value]) << "edit " << id;
  }
  EXPECT_EQ(gui::View()->GetText(), kCoordinates.viewText);
}

INSTANTIATE_TEST_SUITE_P(ListEditGui, CoordRowLabels,
                         ::testing::Values(RowDialogInLayout{"Zeph600Add", false, true},
                                           RowDialogInLayout{"Zeph600Edit", false, false},
                                           RowDialogInLayout{"Zeph300Add", true, true},
                                           RowDialogInLayout{"Zeph300Edit", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
