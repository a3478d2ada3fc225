// The list editing as a user meets it: the commands arrive through the main frame's forwarders,
// the dialogs are answered through wx/testing.h, and the rows end up in the real view.
#include <gtest/gtest.h>
#include <wx/testing.h>

#include <functional>

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "app/VistrelView.h"
#include "editing/COORDFORMATDlg.h"
#include "editing/CoordEdit.h"
#include "editing/EditCoordDlg.h"
#include "editing/EditPcodeDlg.h"
#include "editing/InputCoord.h"
#include "editing/InputPcodeDlg.h"
#include "editing/PcodeEdit.h"
#include "editing/UpdateCoordDlg.h"
#include "editing/UpdatePcodeDlg.h"
#include "platform/Gbk.h"
#include "tests/app/GuiTest.h"

namespace {

// An expectation that acts on the dialog as the user would and gives ShowModal's result. The
// dialog is not really shown, so its initialisation is run first, as showing it would.
template <class T>
class Act : public wxExpectModalBase<T, Act<T>> {
 public:
  explicit Act(std::function<int(T*)> act) : m_act(std::move(act)) {}

 protected:
  int OnInvoked(T* dlg) const override {
    dlg->InitDialog();
    return m_act(dlg);
  }

 private:
  std::function<int(T*)> m_act;
};

// Presses a button of a dialog; gives the dialog's result when the press ended it, 0 otherwise.
int Press(wxDialog* dlg, int id) {
  wxWindow* button = dlg->FindWindow(id);
  EXPECT_NE(button, nullptr) << "no button " << id;
  if (!button) return 0;
  dlg->SetReturnCode(0);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  return dlg->GetReturnCode();
}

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
  return gbk::Encode(list->GetItemText(row, column).ToStdWstring());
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
  gui::View()->SetText("001,TREE\r\n2,BUSH\r\ntail");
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
  // The whole view is replaced: the unterminated tail is gone.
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

TEST(ListEditGui, DoubleClickAddsWithoutAMarkAndEditsTheMarkedRow) {
  PromptOn on;
  gui::View()->SetText("001,TREE\r\n002,BUSH\r\n");
  wxTEST_DIALOG(
      RunForwarder(IDC_BTN_EDITPCODE),
      Act<CPcodeEdit>([](CPcodeEdit* dlg) {
        dlg->OnDblclkList();  // nothing marked yet
        EXPECT_EQ(theApp.m_nSelItem, -1);
        const long state = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
        dlg->m_listPcode->SetItemState(1, state, state);
        dlg->OnClickList();
        EXPECT_EQ(theApp.m_nSelItem, 1);
        dlg->OnDblclkList();
        return wxID_CANCEL;
      }),
      Act<CInputPcodeDlg>([](CInputPcodeDlg*) { return wxID_CANCEL; }),
      Act<CEditPcodeDlg>([](CEditPcodeDlg* dlg) {
        EXPECT_EQ(dlg->m_editNum->GetValue(), "002");
        EXPECT_EQ(dlg->m_editCode->GetValue(), "BUSH");
        return wxID_CANCEL;
      }));
  EXPECT_EQ(gui::View()->GetText(), "001,TREE\r\n002,BUSH\r\n");  // Cancel wrote nothing back
}
