// The in-place editors over a real report list. Keys are delivered as the window system
// delivers them to the focused editor: a wxEVT_CHAR_HOOK event sent to it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "editing/cells/ListCtrlEdit.h"
#include "editing/cells/ListCtrlMaskEdit.h"
#include "tests/editing/CellEditorsGui.h"

using celltest::Flush;

namespace {

// Drives the in-place cell editors against a live report list inside the test application's frame.
// Each case builds a fresh panel, list and three editors in SetUp, then uses posted begin-edit
// requests, synthetic char-hook keys and focus events, and checks the cell texts, the editor's
// rectangle and the editor registry. Begin posts a request and then calls Flush so that the queued
// event is handled before the assertions run, while Pump lets layout and scrolling settle. SetUp
// and TearDown both require an empty editor map, so every case must leave no registration behind.
constexpr int kRows = 30;
constexpr int kLastRow = kRows - 1;

// Each text encodes its own position, e.g. row 3, column 2 gives "r3c2", so any stray write shows
// up as a mismatch against this function.
wxString CellText(int row, int col) { return wxString::Format("r%dc%d", row, col); }

// Sends a key to the editor the way the focused window gets it first. True when handled.
bool Press(wxWindow* pTarget, int keyCode, int modifiers = wxMOD_NONE) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = keyCode;
  event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
  event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
  // Only the key code and the Shift and Ctrl flags are set; every other modifier stays false, so
  // handlers see exactly the combination under test.
  event.SetEventObject(pTarget);
  event.SetId(pTarget->GetId());
  // ProcessEvent runs synchronously, so whatever the key handler does itself has happened by the
  // time Press returns; only work it queues waits for Flush.
  return pTarget->GetEventHandler()->ProcessEvent(event);
}

// Columns 0..4 of 120, 120, 120, 120 and 150 pixels in a list 380 pixels wide, so column 4
// lies right of the visible area. Column 1 has a plain editor, column 2 the masked one,
// column 4 a second plain editor; columns 0 and 3 have none. 30 rows, about 8 visible.
class CellEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before anything is built, so a registration leaked by an earlier case fails here
    // instead of mixing with this case's editors.
    ASSERT_EQ(g_pEditorMap, nullptr);
    m_pPanel = new wxPanel(celltest::Frame());
    m_pPanel->SetSize(celltest::Frame()->GetClientSize());
    // With widths of 120, columns 0 to 2 cover pixels 0 to 359, column 3 starts at 360 and runs
    // past the client area, and column 4 starts at 480, wholly out of view.
    m_pList = new wxListCtrl(m_pPanel, wxID_ANY, wxPoint(10, 10), wxSize(380, 220), wxLC_REPORT);
    const int widths[] = {120, 120, 120, 120, 150};
    for (int col = 0; col < 5; ++col) {
      m_pList->InsertColumn(col, wxString::Format("C%d", col), wxLIST_FORMAT_LEFT, widths[col]);
    }
    for (int row = 0; row < kRows; ++row) {
      m_pList->InsertItem(row, CellText(row, 0));
      for (int col = 1; col < 5; ++col) m_pList->SetItem(row, col, CellText(row, col));
    }

    // The editors are children of the panel, not of the list, which is why EditorRectInList
    // converts through screen coordinates; destroying the panel in TearDown takes them with it.
    m_pEdit1 = new CListCtrlEdit;
    ASSERT_TRUE(m_pEdit1->Create(m_pPanel, m_pList, wxBORDER_SIMPLE, wxID_ANY));
    m_pEdit1->RegisterEditor(1);
    m_pMask2 = new CListCtrlMaskEdit;
    ASSERT_TRUE(m_pMask2->Create(m_pPanel, m_pList, wxBORDER_SIMPLE, wxID_ANY));
    m_pMask2->RegisterEditor(2);
    m_pEdit4 = new CListCtrlEdit;
    ASSERT_TRUE(m_pEdit4->Create(m_pPanel, m_pList, wxBORDER_SIMPLE, wxID_ANY));
    m_pEdit4->RegisterEditor(4);
    // Without this, GetSubItemRect and the scroll range may not yet hold their final values when
    // the first case measures them.
    celltest::Pump(150);  // the list lays out its rows and scroll range
  }

  void TearDown() override {
    if (m_pPanel != nullptr) m_pPanel->Destroy();
    // Lets events still queued after the panel is destroyed be handled before the registry is
    // checked.
    celltest::Pump(20);
    EXPECT_EQ(g_pEditorMap, nullptr) << "an editor registration outlived its window";
  }

  // The editor object registered for a column, as its editing logic.
  CListCtrlEditBase* Logic(int col) {
    // Logic and Window return the same object seen through two bases; columns 0 and 3 give
    // nullptr, so callers only pass 1, 2 or 4.
    switch (col) {
      case 1: return m_pEdit1;
      case 2: return m_pMask2;
      case 4: return m_pEdit4;
      default: return nullptr;
    }
  }
  wxTextCtrl* Window(int col) {
    switch (col) {
      case 1: return m_pEdit1;
      case 2: return m_pMask2;
      case 4: return m_pEdit4;
      default: return nullptr;
    }
  }
  // Columns are collected in ascending order, so comparing with an empty or one-element vector
  // checks that no editor, or exactly that one, is visible.
  std::vector<int> ShownEditorColumns() {
    std::vector<int> shown;
    for (int col : {1, 2, 4}) {
      if (Window(col)->IsShown()) shown.push_back(col);
    }
    return shown;
  }
  // Begins editing (row, col) through a posted request, as the navigation does.
  void Begin(int row, int col) {
    PostBeginEdit(Window(col), row, col);
    Flush();
    // These assertions hold only if Flush has already handled the posted request.
    ASSERT_TRUE(Window(col)->IsShown());
    ASSERT_EQ(Logic(col)->GetEditRow(), row);
    ASSERT_EQ(Logic(col)->GetEditCol(), col);
  }
  wxString Cell(int row, int col) { return m_pList->GetItemText(row, col); }
  // The editor's rectangle in list client coordinates.
  wxRect EditorRectInList(wxWindow* pEditor) {
    // GetRect is relative to the panel, so the top-left corner goes through screen coordinates
    // into the list's client coordinates.
    wxRect r = pEditor->GetRect();
    wxPoint screen = pEditor->GetParent()->ClientToScreen(r.GetTopLeft());
    r.SetTopLeft(m_pList->ScreenToClient(screen));
    return r;
  }

  wxPanel* m_pPanel = nullptr;
  wxListCtrl* m_pList = nullptr;
  CListCtrlEdit* m_pEdit1 = nullptr;
  CListCtrlMaskEdit* m_pMask2 = nullptr;
  CListCtrlEdit* m_pEdit4 = nullptr;
};

TEST_F(CellEditorsTest, EditorsAreCreatedHiddenWithTheParentsFont) {
  for (int col : {1, 2, 4}) {
    EXPECT_FALSE(Window(col)->IsShown()) << col;
    EXPECT_EQ(Window(col)->GetFont(), m_pPanel->GetFont()) << col;
    EXPECT_EQ(Logic(col)->GetEditRow(), -1);
    EXPECT_EQ(Logic(col)->GetEditCol(), -1);
  }
}

TEST_F(CellEditorsTest, BeginEditLaysTheEditorOverTheCellWithItsTextSelected) {
  Begin(3, 2);
  // The editor is expected to take the cell's text and select all of it, from 0 to the text's
  // length.
  EXPECT_EQ(m_pMask2->GetValue(), CellText(3, 2));
  long from = -1, to = -1;
  m_pMask2->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, static_cast<long>(CellText(3, 2).length()));

  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(3, 2, cell));
  wxRect editor = EditorRectInList(m_pMask2);
  // The editor sits one pixel right of the cell's left edge, on its row and at its height, and is
  // as wide as the column, 120.
  EXPECT_EQ(editor.x, cell.x + 1);
  EXPECT_EQ(editor.y, cell.y);
  EXPECT_EQ(editor.height, cell.height);
  EXPECT_EQ(editor.width, 120);
}

TEST_F(CellEditorsTest, EditorStopsAtTheListsRightEdge) {
  // Column 3 starts inside the view and ends past it: no scrolling, the editor is cut.
  m_pEdit1->BeginEdit(0, 3);
  ASSERT_TRUE(m_pEdit1->IsShown());
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(0, 3, cell));
  ASSERT_GT(cell.GetRight(), m_pList->GetClientRect().GetRight());
  wxRect editor = EditorRectInList(m_pEdit1);
  EXPECT_EQ(editor.x, cell.x + 1);
  // Column 3 runs from about 360 to 479, past the client area, so the editor is expected to end
  // exactly at the client's right edge.
  EXPECT_EQ(editor.GetRight(), m_pList->GetClientRect().GetRight());
}

TEST_F(CellEditorsTest, CellRightOfTheVisibleAreaIsScrolledIn) {
  // A wide column after column 4 lets the list scroll far enough for column 4 to reach the
  // left edge.
  m_pList->InsertColumn(5, "C5", wxLIST_FORMAT_LEFT, 400);
  celltest::Pump(50);
  wxRect before;
  ASSERT_TRUE(m_pList->GetSubItemRect(0, 4, before));
  ASSERT_GT(before.x, m_pList->GetClientRect().GetRight()) << "column 4 must start out of view";

  Begin(0, 4);
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(0, 4, cell));
  int unitX = 0, unitY = 0;
  m_pList->GetScrollPixelsPerUnit(&unitX, &unitY);
  EXPECT_GE(cell.x, 0);
  // The list scrolls in whole units, so the column's start may lie up to one unit right of zero;
  // max keeps the bound at least 1 when the unit reports zero.
  EXPECT_LT(cell.x, std::max(unitX, 1)) << "the column starts at the list's left edge";
  wxRect editor = EditorRectInList(m_pEdit4);
  EXPECT_EQ(editor.x, cell.x + 1);
  EXPECT_EQ(editor.y, cell.y);
  EXPECT_EQ(editor.width, 150);
  EXPECT_EQ(m_pEdit4->GetValue(), CellText(0, 4));

  // And back: a column now left of the view scrolls in the same way.
  Begin(0, 1);
  ASSERT_TRUE(m_pList->GetSubItemRect(0, 1, cell));
  EXPECT_GE(cell.x, 0);
  EXPECT_LT(cell.x, std::max(unitX, 1));
  EXPECT_EQ(EditorRectInList(m_pEdit1).x, cell.x + 1);
}

// Without column 5 the columns total 630 pixels, so the list can scroll only about 250 pixels and
// column 4 stays well right of the left edge.
TEST_F(CellEditorsTest, LastColumnScrolledAsFarAsTheListGoesGetsTheEditorOverIt) {
  // Column 4 is the last: the list cannot bring its start to the left edge. The editor must
  // still sit over the cell, not where a full scroll would have put it.
  Begin(3, 4);
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(3, 4, cell));
  const wxRect client = m_pList->GetClientRect();
  EXPECT_GE(cell.x, 0);
  EXPECT_LE(cell.x, client.GetRight()) << "the column is in view";
  wxRect editor = EditorRectInList(m_pEdit4);
  EXPECT_EQ(editor.x, cell.x + 1);
  EXPECT_EQ(editor.y, cell.y);
  EXPECT_LE(editor.GetRight(), client.GetRight());
}

TEST_F(CellEditorsTest, RowOutsideTheVisiblePageIsScrolledIntoView) {
  // With about 8 visible rows, row 25 lies below the page and has to be scrolled in before the
  // editor is placed.
  Begin(25, 1);
  wxRect editor = EditorRectInList(m_pEdit1);
  wxRect rows;
  ASSERT_TRUE(m_pList->GetItemRect(m_pList->GetTopItem(), rows));
  // Comparing with the top item's rectangle checks that the editor was not laid over the header.
  EXPECT_GE(editor.y, rows.y) << "not over the header";
  EXPECT_LE(editor.GetBottom(), m_pList->GetClientRect().GetBottom());
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(25, 1, cell));
  EXPECT_EQ(editor.y, cell.y);
}

TEST_F(CellEditorsTest, RefusedCellsLeaveTheEditorAsItWas) {
  m_pEdit1->RegisterEditor(3);
  // Narrowed to 4 pixels, column 3 becomes one of the refused cases below.
  m_pList->SetColumnWidth(3, 4);
  struct Case {
    int row, col;
  };
  // Refused in turn: a negative row, a negative column, a column past the last, a row equal to the
  // row count, and the 4-pixel column.
  for (Case c : {Case{-1, 1}, Case{0, -1}, Case{0, 5}, Case{kRows, 1}, Case{0, 3}}) {
    m_pEdit1->BeginEdit(c.row, c.col);
    EXPECT_FALSE(m_pEdit1->IsShown()) << c.row << "," << c.col;
    EXPECT_EQ(m_pEdit1->GetEditRow(), -1);
    EXPECT_EQ(m_pEdit1->GetEditCol(), -1);
  }
  // The 4-pixel column was refused and a 5-pixel one is accepted, so the test pins the limit
  // between those widths.
  m_pList->SetColumnWidth(3, 5);  // 5 pixels is wide enough
  m_pEdit1->BeginEdit(0, 3);
  EXPECT_TRUE(m_pEdit1->IsShown());
  EXPECT_EQ(m_pEdit1->GetEditCol(), 3);
}

// Storing keys: the text typed into the editor goes into the cell, and editing goes on at
// the expected cell (or stops, with every editor hidden).
struct MoveCase {
  const char* name;
  int row, col;  // where editing starts
  int key, modifiers;
  // Both are -1 when the key is expected to end editing.
  int toRow, toCol;  // -1: editing stops
};

class StoringKeyTest : public CellEditorsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StoringKeyTest, StoresAndMovesOn) {
  const MoveCase& c = GetParam();
  Begin(c.row, c.col);
  Window(c.col)->ChangeValue("typed");
  // Row 5 is selected so the case can check that the key clears the list's selection, including
  // when editing stops.
  m_pList->SetItemState(5, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

  EXPECT_TRUE(Press(Window(c.col), c.key, c.modifiers));
  // Checked before Flush: the store happens inside the key handler, while showing the next editor
  // waits for the queued request.
  EXPECT_EQ(Cell(c.row, c.col), "typed");
  Flush();

  if (c.toRow < 0) {
    EXPECT_EQ(ShownEditorColumns(), std::vector<int>{});
    // After editing stops, the starting editor still reports the row it last edited.
    EXPECT_EQ(Logic(c.col)->GetEditRow(), c.row);
  } else {
    EXPECT_EQ(ShownEditorColumns(), std::vector<int>{c.toCol});
    EXPECT_EQ(Logic(c.toCol)->GetEditRow(), c.toRow);
    EXPECT_EQ(Logic(c.toCol)->GetEditCol(), c.toCol);
    EXPECT_EQ(Window(c.toCol)->GetValue(), CellText(c.toRow, c.toCol));
  }
  EXPECT_EQ(m_pList->GetSelectedItemCount(), 0) << "moving on clears the list's selection";
  // Nothing else was written.
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Only the starting cell may differ; every other cell must still hold its original text.
      if (row != c.row || col != c.col) {
        ASSERT_EQ(Cell(row, col), CellText(row, col));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StoringKeyTest,
    ::testing::Values(
        MoveCase{"TabToNextEditableColumn", 1, 1, WXK_TAB, 0, 1, 2},
        MoveCase{"EnterSkipsColumnWithoutEditor", 1, 2, WXK_RETURN, 0, 1, 4},
        MoveCase{"TabInLastColumnGoesToFirstEditableOfNextRow", 1, 4, WXK_TAB, 0, 2, 1},
        MoveCase{"TabInLastCellOfLastRowStoresAndHides", kLastRow, 4, WXK_TAB, 0, -1, -1},
        MoveCase{"EnterInLastCellOfLastRowStoresAndHides", kLastRow, 4, WXK_RETURN, 0, -1, -1},
        MoveCase{"CtrlEnterGoesDownInSameColumn", 3, 2, WXK_RETURN, wxMOD_CONTROL, 4, 2},
        MoveCase{"CtrlTabGoesDownInSameColumn", 3, 4, WXK_TAB, wxMOD_CONTROL, 4, 4},
        MoveCase{"CtrlEnterOnLastRowContinuesInRowZero", kLastRow, 2, WXK_RETURN, wxMOD_CONTROL,
                 0, 2},
        MoveCase{"ShiftTabWalksLeftInRow", 2, 4, WXK_TAB, wxMOD_SHIFT, 2, 2},
        MoveCase{"ShiftEnterWalksLeftInRow", 2, 2, WXK_RETURN, wxMOD_SHIFT, 2, 1},
        MoveCase{"ShiftTabFromFirstEditableCellGoesToPreviousRow", 2, 1, WXK_TAB, wxMOD_SHIFT, 1,
                 1},
        MoveCase{"ShiftTabFromFirstEditableCellOfRowZeroStops", 0, 1, WXK_TAB, wxMOD_SHIFT, -1,
                 -1},
        MoveCase{"NumpadEnterStoresLikeEnter", 0, 1, WXK_NUMPAD_ENTER, 0, 0, 2}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Up and Down move one row without storing what was typed.
struct UpDownCase {
  const char* name;
  int row, col, key;
  int toRow;
};

class UpDownTest : public CellEditorsTest, public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(UpDownTest, MovesWithoutStoring) {
  const UpDownCase& c = GetParam();
  Begin(c.row, c.col);
  // ChangeValue puts text into the editor that the case expects to be lost, since Up and Down must
  // not store it.
  Window(c.col)->ChangeValue("lost");

  EXPECT_TRUE(Press(Window(c.col), c.key));
  Flush();
  EXPECT_EQ(Cell(c.row, c.col), CellText(c.row, c.col));
  // The same editor stays shown and only its row changes; at row 0 and at the last row the row
  // stays put and the text is reloaded.
  EXPECT_EQ(ShownEditorColumns(), std::vector<int>{c.col});
  EXPECT_EQ(Logic(c.col)->GetEditRow(), c.toRow);
  EXPECT_EQ(Window(c.col)->GetValue(), CellText(c.toRow, c.col)) << "the cell's text is reloaded";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UpDownTest,
    ::testing::Values(UpDownCase{"Up", 2, 1, WXK_UP, 1},
                      UpDownCase{"UpInRowZeroReloadsTheCell", 0, 1, WXK_UP, 0},
                      UpDownCase{"Down", 2, 2, WXK_DOWN, 3},
                      UpDownCase{"DownOnLastRowReloadsTheCell", kLastRow, 4, WXK_DOWN, kLastRow}),
    [](const ::testing::TestParamInfo<UpDownCase>& info) { return std::string(info.param.name); });

TEST_F(CellEditorsTest, EscHidesWithoutStoring) {
  Begin(1, 1);
  m_pEdit1->ChangeValue("dropped");
  // Press returns true even though nothing is stored, since Escape is consumed by the editor.
  EXPECT_TRUE(Press(m_pEdit1, WXK_ESCAPE));
  Flush();
  EXPECT_FALSE(m_pEdit1->IsShown());
  EXPECT_EQ(Cell(1, 1), CellText(1, 1));
  EXPECT_EQ(ShownEditorColumns(), std::vector<int>{});
}

TEST_F(CellEditorsTest, FocusLossHidesWithoutStoring) {
  Begin(1, 2);
  m_pMask2->ChangeValue("dropped");
  wxFocusEvent lost(wxEVT_KILL_FOCUS, m_pMask2->GetId());
  lost.SetEventObject(m_pMask2);
  // The kill-focus event is processed directly and no Flush follows, so the hide is expected to
  // happen synchronously.
  m_pMask2->GetEventHandler()->ProcessEvent(lost);
  EXPECT_FALSE(m_pMask2->IsShown());
  EXPECT_EQ(Cell(1, 2), CellText(1, 2));
}

TEST_F(CellEditorsTest, KeysOfAHiddenEditorOrOtherKeysAreNotHandled) {
  m_pEdit1->ChangeValue("x");
  // While hidden, the editor lets Enter and Tab pass, so nothing is stored and no other editor
  // begins.
  EXPECT_FALSE(Press(m_pEdit1, WXK_RETURN)) << "Enter while hidden goes on as usual";
  EXPECT_FALSE(Press(m_pEdit1, WXK_TAB));
  Flush();
  EXPECT_EQ(ShownEditorColumns(), std::vector<int>{});
  for (int row = 0; row < kRows; ++row) EXPECT_EQ(Cell(row, 1), CellText(row, 1));

  Begin(1, 1);
  // A shown editor leaves plain letters and arrow keys to the text control, returning false and
  // staying shown.
  EXPECT_FALSE(Press(m_pEdit1, 'A'));
  EXPECT_FALSE(Press(m_pEdit1, WXK_LEFT));
  EXPECT_TRUE(m_pEdit1->IsShown());
}

TEST_F(CellEditorsTest, EditorWithoutListHandlesNothing) {
  CListCtrlEdit* pLoose = new CListCtrlEdit;
  // An editor with no list is expected to refuse BeginEdit, not handle Enter even when shown, and
  // not hide on EndEdit.
  ASSERT_TRUE(pLoose->Create(m_pPanel, nullptr, 0, wxID_ANY));
  pLoose->BeginEdit(0, 1);
  EXPECT_FALSE(pLoose->IsShown());
  pLoose->Show();
  EXPECT_FALSE(Press(pLoose, WXK_RETURN));
  pLoose->EndEdit();  // nothing to store into
  EXPECT_TRUE(pLoose->IsShown());
  pLoose->Destroy();
}

TEST_F(CellEditorsTest, ClickedCellIsHitAndItsEditorBegins) {
  // A point within each cell's span, both edges of a column counting as that column.
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(2, 1, cell));
  const int y = cell.y + cell.height / 2;
  struct Case {
    int x;
    int row, col;
  };
  // Each column counts the pixel at start plus width as its own and its start pixel as the
  // previous column's: cell.x gives column 0, cell.x plus width still gives column 1, and one
  // pixel further gives column 2.
  for (Case c : {Case{cell.x + 5, 2, 1}, Case{cell.x, 2, 0}, Case{cell.x + cell.width, 2, 1},
                 Case{cell.x + cell.width + 1, 2, 2}, Case{1, 2, 0}}) {
    wxPoint pt(c.x, y);
    int row = -1, col = -1;
    EXPECT_TRUE(HitTestCell(m_pList, &pt, &row, &col)) << c.x;
    EXPECT_EQ(row, c.row) << c.x;
    EXPECT_EQ(col, c.col) << c.x;
  }

  wxPoint inCell(cell.x + 10, y);
  EXPECT_TRUE(EditCellAt(m_pList, &inCell));
  Flush();
  EXPECT_EQ(ShownEditorColumns(), std::vector<int>{1});
  EXPECT_EQ(m_pEdit1->GetEditRow(), 2);
  EXPECT_EQ(m_pEdit1->GetValue(), CellText(2, 1));

  wxPoint inColumn0(5, y);
  EXPECT_FALSE(EditCellAt(m_pList, &inColumn0)) << "column 0 has no editor";
  // y 2 lies in the header, which hits no cell; null point or null list also give false.
  wxPoint onHeader(cell.x + 10, 2);
  int row = -1, col = -1;
  EXPECT_FALSE(HitTestCell(m_pList, &onHeader, &row, &col));
  EXPECT_FALSE(EditCellAt(m_pList, &onHeader));
  EXPECT_FALSE(HitTestCell(m_pList, nullptr, &row, &col));
  EXPECT_FALSE(HitTestCell(nullptr, &inCell, &row, &col));
}

TEST_F(CellEditorsTest, ClickOnARowLowerDownFindsThatRow) {
  // The list is scrolled so the row lies lower in the data than on the first page, checking that
  // the hit test accounts for the scroll position.
  m_pList->EnsureVisible(20);
  celltest::Pump(50);
  wxRect cell;
  ASSERT_TRUE(m_pList->GetSubItemRect(20, 2, cell));
  wxPoint pt(cell.x + 3, cell.y + 3);
  int row = -1, col = -1;
  ASSERT_TRUE(HitTestCell(m_pList, &pt, &row, &col));
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 2);
}

TEST_F(CellEditorsTest, DestroyingAnEditorRemovesItsListsEntryOnly) {
  wxListCtrl* pOther = new wxListCtrl(m_pPanel, wxID_ANY, wxPoint(10, 240), wxSize(200, 100),
                                      wxLC_REPORT);
  pOther->InsertColumn(0, "A", wxLIST_FORMAT_LEFT, 80);
  CListCtrlEdit* pOtherEdit = new CListCtrlEdit;
  ASSERT_TRUE(pOtherEdit->Create(m_pPanel, pOther, 0, wxID_ANY));
  pOtherEdit->RegisterEditor(0);

  CListCtrlMap map;
  // A request still queued when its editor dies must be dropped by Flush without touching the
  // destroyed window.
  PostBeginEdit(m_pMask2, 1, 2);  // a request still queued when the editor dies
  m_pMask2->Destroy();
  // Cleared so nothing later in the case reaches the destroyed window through Logic or Window.
  m_pMask2 = nullptr;
  Flush();
  // Destroying one editor is expected to drop the whole list's entry, including columns 1 and 4
  // whose editors are still alive, while the other list keeps its own.
  EXPECT_EQ(map.FindNode(m_pList), nullptr) << "every column of the list is unregistered";
  EXPECT_EQ(map.GetEditor(m_pList, 1), nullptr);
  EXPECT_EQ(map.GetEditor(pOther, 0), pOtherEdit) << "the other list keeps its editor";

  // With no registration left, keys move nothing on.
  Begin(1, 1);
  // Tab is still handled and the editor hides, but with no registration no next editor is shown.
  EXPECT_TRUE(Press(m_pEdit1, WXK_TAB));
  Flush();
  EXPECT_FALSE(m_pEdit1->IsShown());
  EXPECT_EQ(m_pEdit4->IsShown(), false);
  m_pEdit1->RegisterEditor(1);  // registering again makes a fresh entry
  EXPECT_EQ(map.GetEditor(m_pList, 1), m_pEdit1);
}

TEST_F(CellEditorsTest, EditorMovedToAnotherListLeavesNoRegistrationBehind) {
  wxListCtrl* pOther = new wxListCtrl(m_pPanel, wxID_ANY, wxPoint(10, 240), wxSize(200, 100),
                                      wxLC_REPORT);
  pOther->InsertColumn(0, "A", wxLIST_FORMAT_LEFT, 80);
  // Edit 4 serves column 4 of the first list, then is turned to the other list.
  m_pEdit4->SetListCtrl(pOther);
  m_pEdit4->RegisterEditor(0);
  CListCtrlMap map;
  // Deleted directly rather than through Destroy; both of its entries must go while columns 1 and
  // 2 of the first list keep theirs.
  delete m_pEdit4;
  m_pEdit4 = nullptr;
  EXPECT_EQ(map.FindNode(pOther), nullptr);
  EXPECT_EQ(map.GetEditor(m_pList, 4), nullptr) << "the first list must not keep a dead editor";
  EXPECT_EQ(map.GetEditor(m_pList, 1), m_pEdit1);
  EXPECT_EQ(map.GetEditor(m_pList, 2), m_pMask2);
}

TEST_F(CellEditorsTest, StoringIntoARowRemovedMeanwhileWritesNothing) {
  Begin(kLastRow, 1);
  m_pEdit1->ChangeValue("late");
  // The edited row is removed while its editor is still open, so the store on Tab targets a row
  // that no longer exists.
  m_pList->DeleteItem(kLastRow);
  EXPECT_TRUE(Press(m_pEdit1, WXK_TAB));
  Flush();
  EXPECT_FALSE(m_pEdit1->IsShown());
  EXPECT_EQ(m_pList->GetItemCount(), kRows - 1);
  // The remaining rows must be untouched and the editor hidden, with no new row created by the
  // late store.
  for (int row = 0; row < kRows - 1; ++row) EXPECT_EQ(Cell(row, 1), CellText(row, 1));
}

}  // namespace
