// The editor registry on its own: lists and editors are stand-in addresses that the registry
// only compares, so no window is needed.
#include "editing/cells/ListCtrlMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Distinct addresses standing for list controls and editor windows. They are never dereferenced.
char g_objects[16];
wxListCtrl* List(int i) { return reinterpret_cast<wxListCtrl*>(&g_objects[i]); }
wxWindow* Editor(int i) { return reinterpret_cast<wxWindow*>(&g_objects[8 + i]); }

int EntryCount() {
  int n = 0;
  for (EDITOR_MAP_NODE* p = g_pEditorMap; p != nullptr; p = p->pNext) ++n;
  return n;
}

class ListCtrlMapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(g_pEditorMap, nullptr); }
  void TearDown() override {
    for (int i = 0; i < 8; ++i) map.Remove(List(i), nullptr, 0);
    EXPECT_EQ(g_pEditorMap, nullptr);
  }
  CListCtrlMap map;
};

TEST_F(ListCtrlMapTest, FirstRegistrationCreatesOneZeroFilledEntry) {
  map.SetEditor(List(0), Editor(0), 3);
  ASSERT_NE(map.FindNode(List(0)), nullptr);
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_EQ(map.GetEditor(List(0), 3), Editor(0));
  for (int col : {0, 2, 4, 255}) EXPECT_EQ(map.GetEditor(List(0), col), nullptr) << col;
  EXPECT_EQ(map.GetEditor(List(1), 3), nullptr);

  map.SetEditor(List(0), Editor(1), 4);  // same list: same entry
  EXPECT_EQ(EntryCount(), 1);
  EXPECT_EQ(map.GetEditor(List(0), 4), Editor(1));
}

TEST_F(ListCtrlMapTest, SecondEditorForAColumnReplacesTheFirst) {
  map.SetEditor(List(0), Editor(0), 1);
  map.SetEditor(List(0), Editor(1), 1);
  EXPECT_EQ(map.GetEditor(List(0), 1), Editor(1));
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(ListCtrlMapTest, RemoveWithAnEditorClearsOnlyThatColumn) {
  map.SetEditor(List(0), Editor(0), 1);
  map.SetEditor(List(0), Editor(1), 2);
  map.Remove(List(0), Editor(0), 1);
  EXPECT_EQ(map.GetEditor(List(0), 1), nullptr);
  EXPECT_EQ(map.GetEditor(List(0), 2), Editor(1));
  EXPECT_NE(map.FindNode(List(0)), nullptr);  // the entry stays registered

  map.Remove(List(0), Editor(1), 2);
  EXPECT_NE(map.FindNode(List(0)), nullptr);  // even with no column left
}

TEST_F(ListCtrlMapTest, RemovingAListsEntryKeepsTheOthersLinked) {
  // Pushed at the head: the list reads 2, 1, 0. Remove the middle, the head and the tail in turn.
  for (int i = 0; i < 3; ++i) map.SetEditor(List(i), Editor(i), i);
  ASSERT_EQ(g_pEditorMap->pList, List(2));

  struct Step {
    int list;
    std::vector<int> left;
  };
  for (const Step& step : {Step{1, {2, 0}}, Step{2, {0}}, Step{0, {}}}) {
    map.Remove(List(step.list), nullptr, 0);
    EXPECT_EQ(map.FindNode(List(step.list)), nullptr) << step.list;
    EXPECT_EQ(map.GetEditor(List(step.list), step.list), nullptr);
    std::vector<int> left;
    for (EDITOR_MAP_NODE* p = g_pEditorMap; p != nullptr; p = p->pNext) {
      left.push_back(static_cast<int>(reinterpret_cast<char*>(p->pList) - g_objects));
    }
    EXPECT_EQ(left, step.left) << "after removing list " << step.list;
    for (int other : step.left) EXPECT_EQ(map.GetEditor(List(other), other), Editor(other));
  }
  map.Remove(List(5), nullptr, 0);  // no entry: nothing happens
  EXPECT_EQ(g_pEditorMap, nullptr);
}

TEST_F(ListCtrlMapTest, ColumnsOutsideTheRangeAreIgnoredEverywhere) {
  for (int col : {256, 1000, -1}) {
    map.SetEditor(List(0), Editor(0), col);
    EXPECT_EQ(map.FindNode(List(0)), nullptr) << col;  // nothing registered, no entry made
    EXPECT_EQ(map.GetEditor(List(0), col), nullptr) << col;
  }
  map.SetEditor(List(0), Editor(0), 255);  // the last column that can have one
  EXPECT_EQ(map.GetEditor(List(0), 255), Editor(0));
  EDITOR_MAP_NODE* node = map.FindNode(List(0));
  map.SetSlot(node, Editor(1), 256);
  map.ClearSlot(node, 256);
  map.Remove(List(0), Editor(0), 256);
  EXPECT_EQ(map.GetEditor(List(0), 255), Editor(0));
  EXPECT_EQ(node->pNext, nullptr);  // the slot past the last column was not written
  map.SetSlot(nullptr, Editor(0), 1);  // null entries are ignored
  map.ClearSlot(nullptr, 1);
}

TEST_F(ListCtrlMapTest, NullListHasNoEntry) {
  map.SetEditor(nullptr, Editor(0), 1);
  EXPECT_EQ(g_pEditorMap, nullptr);
  EXPECT_EQ(map.FindNode(nullptr), nullptr);
  EXPECT_EQ(map.GetEditor(nullptr, 1), nullptr);
}

TEST_F(ListCtrlMapTest, ForgettingAnEditorClearsItEverywhere) {
  // Editor 0 serves columns of two lists; list 1's entry has another editor too.
  map.SetEditor(List(0), Editor(0), 1);
  map.SetEditor(List(0), Editor(0), 7);
  map.SetEditor(List(1), Editor(0), 2);
  map.SetEditor(List(1), Editor(1), 3);
  map.SetEditor(List(2), Editor(2), 0);
  map.Remove(List(2), Editor(2), 0);  // an entry already empty before

  map.ForgetEditor(Editor(0));
  EXPECT_EQ(map.FindNode(List(0)), nullptr);  // nothing left in it: freed
  EXPECT_EQ(map.GetEditor(List(1), 2), nullptr);
  EXPECT_EQ(map.GetEditor(List(1), 3), Editor(1));
  EXPECT_NE(map.FindNode(List(2)), nullptr);  // not touched
  for (EDITOR_MAP_NODE* p = g_pEditorMap; p != nullptr; p = p->pNext) {
    for (wxWindow* e : p->pEditors) EXPECT_NE(e, Editor(0));
  }
}

}  // namespace
