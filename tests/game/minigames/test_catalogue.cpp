/*
 * Checks the minigame table against the functions that look things up in it: by index, by instance
 * and by class. Most tests walk every row and compare two routes to the same fact, so a row that
 * is moved, copied or mistyped shows up as a disagreement.
 */
#include "TestMinigame.h"
#include "minigames/MinigameCatalogue.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// TOTAL_MINIGAMES is itself the first index past the end, which catches a bound written with <=
// instead of <.
TEST(MinigameCatalogue, IndicesOutsideTheTableGiveNothing) {
    for (int index : {-1, TOTAL_MINIGAMES, 1000}) {
        EXPECT_EQ(minigameByIndex(index), nullptr) << index;
        EXPECT_EQ(minigameCatalogueEntry(index), nullptr) << index;
        EXPECT_FALSE(minigameIndexRequiresTilt(index)) << index;
    }
}

// A repeated name would leave its set smaller than the table. rfind() with position 0 matches only
// at the start, so it tests for a prefix.
TEST(MinigameCatalogue, RowsAreInIndexOrderWithDistinctNames) {
    std::set<std::string> classes;
    std::set<std::string> instructions;
    for (int i = 0; i < TOTAL_MINIGAMES; ++i) {
        const MinigameCatalogueEntry& entry = MINIGAME_CATALOGUE[static_cast<size_t>(i)];
        EXPECT_EQ(entry.index, i);
        EXPECT_EQ(std::string(entry.className).rfind("Minigame", 0), 0u) << entry.className;
        classes.insert(entry.className);
        instructions.insert(entry.instructionName);
    }
    EXPECT_EQ(classes.size(), static_cast<size_t>(TOTAL_MINIGAMES));
    EXPECT_EQ(instructions.size(), static_cast<size_t>(TOTAL_MINIGAMES));
    EXPECT_STREQ(MINIGAME_CATALOGUE[6].className, "MinigameZombies");
    EXPECT_STREQ(MINIGAME_CATALOGUE[29].className, "MinigameWreckingBall");
}

TEST(MinigameCatalogue, TutorialMinigamesHaveTheirCardNames) {
    const std::pair<int, const char*> cards[] = {{0, "invaders"},    {6, "zombies"}, {13, "flasks"},
                                                 {14, "helicopter"}, {16, "island"}, {24, "simon"}};
    for (const auto& [index, name] : cards) {
        EXPECT_STREQ(minigameCatalogueEntry(index)->instructionName, name);
    }
}

// Comparing whole sets fails on an extra tilt row as well as on a missing one.
TEST(MinigameCatalogue, ExactlyFlasksLionAndCoinRequireTilt) {
    std::set<int> tilt;
    for (int i = 0; i < TOTAL_MINIGAMES; ++i) {
        if (minigameIndexRequiresTilt(i)) {
            tilt.insert(i);
        }
    }
    EXPECT_EQ(tilt, (std::set<int>{13, 17, 32}));
}

// `first` is still held while `second` is made, so its address can't be reused and different
// pointers prove different objects.
TEST(MinigameCatalogue, EveryRowMakesANewMinigameOfItsClass) {
    for (int i = 0; i < TOTAL_MINIGAMES; ++i) {
        engine::RefPtr<Minigame> first = minigameByIndex(i);
        ASSERT_NE(first, nullptr) << i;
        engine::RefPtr<Minigame> second = minigameByIndex(i);
        EXPECT_NE(first.get(), second.get()) << i;
        EXPECT_EQ(minigameRequiresTilt(first), minigameIndexRequiresTilt(i)) << i;
        EXPECT_EQ(minigameCatalogueEntry(first.get())->index, i) << i;
        EXPECT_FALSE(first->finished);
        EXPECT_EQ(first->frameCount, 0);
    }
}

// Null and a class without a row both have to give a plain false.
TEST(MinigameCatalogue, ClassesOutsideTheCatalogueAreNotTilt) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    EXPECT_FALSE(minigameRequiresTilt(nullptr));
    EXPECT_FALSE(minigameRequiresTilt(minigame));
    EXPECT_EQ(minigameCatalogueEntry(minigame.get()), nullptr);
}

TEST(MinigameCatalogue, MinigameTypeCreatesAndRecognisesItsClass) {
    MinigameType type = minigameType<TestMinigame>();
    engine::RefPtr<Minigame> a = type.create();
    engine::RefPtr<Minigame> b = type.create();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(type.isInstance(a));
    EXPECT_FALSE(type.isInstance(nullptr));
}

} // namespace
