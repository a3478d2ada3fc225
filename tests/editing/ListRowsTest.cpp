/*
 * Checks how the list dialog's OK is decided and how its no-show check box moves the flag. With
 * the flag at 0 the prompt's answer picks the step; with 1 the rows are written back without
 * asking; and the box only ever sets the flag, never clears it.
 */
#include "editing/ListRows.h"

#include <gtest/gtest.h>

using namespace editing;

TEST(ListRowsTest, OkWithThePromptOnFollowsTheAnswer) {
  int asked = 0;
  // answer(a) builds a callback that counts each call in asked and returns a, so the final count
  // shows every OK with flag 0 asked exactly once.
  auto answer = [&](PromptAnswer a) { return [&asked, a] { ++asked; return a; }; };
  EXPECT_EQ(DecideListOk(0, answer(PromptAnswer::Ok)), ListOkStep::WriteBackAndClose);
  EXPECT_EQ(DecideListOk(0, answer(PromptAnswer::Cancel)), ListOkStep::StayOpen);
  EXPECT_EQ(DecideListOk(0, answer(PromptAnswer::Failed)), ListOkStep::Close);
  EXPECT_EQ(asked, 3);
}

TEST(ListRowsTest, OkWithThePromptOffWritesBackWithoutAsking) {
  bool asked = false;
  EXPECT_EQ(DecideListOk(1, [&] { asked = true; return PromptAnswer::Cancel; }),
            ListOkStep::WriteBackAndClose);
  EXPECT_FALSE(asked);
}

TEST(ListRowsTest, CheckBoxOnlyEverSwitchesThePromptOff) {
  uint8_t flag = 0;
  OnCheckNoShow(false, flag);
  EXPECT_EQ(flag, 0);
  OnCheckNoShow(true, flag);
  EXPECT_EQ(flag, 1);
  OnCheckNoShow(false, flag);  // unticking again
  EXPECT_EQ(flag, 1);
}
