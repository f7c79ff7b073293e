/*
 * Checks the numbering of touching fingers: press() hands out the smallest id from 1 up that no
 * finger holds, find() looks it up, and lift() returns it and frees it.
 */
#include "web/FingerIds.h"

#include <gtest/gtest.h>

namespace {

TEST(FingerIds, FingersTakeTheSmallestFreeIdAboveTheMouse) {
    FingerIds ids;
    EXPECT_EQ(ids.press(70), 1);
    EXPECT_EQ(ids.press(71), 2);
    EXPECT_EQ(ids.press(70), 1) << "a finger already down keeps its id";
    EXPECT_EQ(ids.lift(70), 1);
    EXPECT_EQ(ids.press(72), 1) << "a lifted finger's id is free again";
    EXPECT_EQ(ids.find(71), 2);
}

TEST(FingerIds, AFingerNeverPressedHasNoId) {
    FingerIds ids;
    EXPECT_EQ(ids.find(5), std::nullopt);
    EXPECT_EQ(ids.lift(5), std::nullopt);
    ids.press(5);
    ids.lift(5);
    EXPECT_EQ(ids.lift(5), std::nullopt) << "lifted twice";
}

} // namespace
