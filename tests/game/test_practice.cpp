/*
 * Checks practice mode, in which one chosen minigame is played round after round in a single box.
 * The tests place the box in windows of several sizes, then run the game by display frames through
 * the banner and into its rounds, reading the environment's trace lines to count starts and
 * results. The last tests cover the text side, which turns a written name or index into a
 * catalogue index and lists the whole catalogue.
 */
#include "GameTestEnvironment.h"
#include "engine/Director.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameCatalogue.h"
#include "play/MinigameContainer.h"
#include "play/PracticeChoice.h"
#include "play/PracticeMultiGame.h"
#include "play/StageHeader.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int ISLAND = 16;

struct PracticeWindow {
    int width;
    int height;
    float scale;
    engine::Point origin;
};

class PracticePlacement : public testing::TestWithParam<PracticeWindow> {};

TEST_P(PracticePlacement, TheBoxTakesTheLargestWholeScaleThatFitsCentred) {
    const PracticeWindow& window = GetParam();
    GameTestEnvironment env({.width = window.width, .height = window.height});
    engine::RefPtr<PracticeMultiGame> game = PracticeMultiGame::create(ISLAND);
    env.runLayer(game);
    EXPECT_FLOAT_EQ(game->scaleX(), window.scale);
    EXPECT_FLOAT_EQ(game->scaleY(), window.scale);
    EXPECT_EQ(game->position(), window.origin);
}

// The numbers fit a box of 77 x 90. In 480 x 800 the width allows 6 and the height 8, so the scale
// is 6 and the origin ((480 - 462) / 2, (800 - 540) / 2) = (9, 130). In 100 x 100 the spare 23
// columns give 11, rounded down to a whole pixel.
INSTANTIATE_TEST_SUITE_P(Windows, PracticePlacement,
                         testing::Values(PracticeWindow{480, 800, 6, {9, 130}},
                                         PracticeWindow{800, 1280, 10, {15, 190}},
                                         PracticeWindow{100, 100, 1, {11, 5}}));

class PracticeRun : public GameTest {
protected:
    void SetUp() override {
        game = PracticeMultiGame::create(ISLAND);
        env.runLayer(game);
    }

    // Null while no minigame is in the box, as during the banner. The game must already have its
    // entry, since front() on an empty container is undefined.
    Minigame* minigame() const { return game->entries.front().minigame; }

    // Display frames until a minigame is in the box; false if none comes.
    bool stepUntilPlaying() {
        // The limit turns a minigame that never comes into a failed assertion instead of an
        // endless loop.
        for (int frame = 0; frame < StageHeader::DURATION + 100 && !minigame(); ++frame) {
            env.stepFrames(1);
        }
        return minigame() != nullptr;
    }

    int traceCount(const std::string& words) const {
        return static_cast<int>(
            std::count_if(env.traceLines().begin(), env.traceLines().end(),
                          [&](const std::string& line) { return line.ends_with(" " + words); }));
    }

    engine::RefPtr<PracticeMultiGame> game;
};

TEST_F(PracticeRun, TheBannerNamesTheMinigameThenRoundsFollowOneAnother) {
    ASSERT_NE(game->stageHeader, nullptr);
    EXPECT_EQ(game->stageName(), "island");
    ASSERT_TRUE(stepUntilPlaying());
    ASSERT_EQ(game->entries.size(), 1u);
    // Retained so that the next minigame cannot be allocated at the same address, which would make
    // the comparison of pointers below meaningless.
    engine::RefPtr<Minigame> first(minigame());
    first->succeeded = false;
    first->terminate();
    // Waits through both states after the end of a round: the old minigame still in the box, and
    // the box empty.
    for (int frame = 0; frame < 200 && (!minigame() || minigame() == first.get()); ++frame) {
        env.stepFrames(1);
    }
    ASSERT_NE(minigame(), nullptr);
    EXPECT_NE(minigame(), first.get()) << "each round is a new minigame";
    // Two starts but one result, because the second round is still being played.
    EXPECT_EQ(traceCount("start box=0 index=16 MinigameIsland"), 2);
    EXPECT_EQ(traceCount("result box=0 failure"), 1);
}

TEST_F(PracticeRun, TiltReachesTheMinigame) {
    ASSERT_TRUE(stepUntilPlaying());
    engine::Director::shared().handleAcceleration({0.5, -0.5, -0.7, 0});
    env.stepFrames(6);
    EXPECT_FLOAT_EQ(minigame()->tilt, game->tiltX);
    // Equality alone would also hold if both values had stayed at zero.
    EXPECT_NE(minigame()->tilt, 0);
    EXPECT_TRUE(minigame()->shaken);
}

TEST_F(PracticeRun, TheBackKeyClosesTheProgram) {
    ASSERT_TRUE(stepUntilPlaying());
    EXPECT_FALSE(engine::Director::shared().exitRequested());
    // Practice has no pause menu on this key: the program is asked to exit and the game is not
    // paused.
    engine::Director::shared().handleBackKey();
    EXPECT_TRUE(engine::Director::shared().exitRequested());
    EXPECT_FALSE(game->isPaused());
}

struct ChoiceCase {
    std::string name;
    // Empty when the text must be refused; the error must then also list the choices, with zombies
    // (6) as the sample.
    std::optional<int> index;
    std::string errorContains;
};

class PracticeChoosing : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PracticeChoosing, TakesAWrittenNameOrIndexAndNamesTheWrittenOnesOtherwise) {
    const ChoiceCase& c = GetParam();
    PracticeChoice choice = PracticeChoice::choose(c.name);
    EXPECT_EQ(choice.index, c.index);
    EXPECT_NE(choice.error.find(c.errorContains), std::string::npos) << choice.error;
    if (!c.index) {
        EXPECT_NE(choice.error.find("zombies (6)"), std::string::npos) << choice.error;
    }
}

// Names are matched with their case, 6x is not read as 6, and the numbers 36 and -1 are refused
// with the same message as an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Names, PracticeChoosing,
    testing::Values(ChoiceCase{"zombies", 6, ""}, ChoiceCase{"16", 16, ""},
                    ChoiceCase{"Zombies", std::nullopt, "no minigame is called \"Zombies\""},
                    ChoiceCase{"36", std::nullopt, "no minigame is called \"36\""},
                    ChoiceCase{"-1", std::nullopt, "no minigame is called"},
                    ChoiceCase{"6x", std::nullopt, "no minigame is called"},
                    ChoiceCase{"", std::nullopt, "no minigame is called"}));

TEST(PracticeListing, ShowsEveryRowWithItsIndexAndNameAndMarksTheTiltOnes) {
    std::string listing = PracticeChoice::listing();
    // One line break per row, the last row included, so the count equals the number of minigames.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), TOTAL_MINIGAMES);
    // The leading line break ties the match to the start of a row. Indices are padded to two
    // places, as the 0 of invaders shows.
    EXPECT_NE(listing.find("\n16  island\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n13  flasks  (tilt)\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 0  invaders\n"), std::string::npos) << listing;
}

} // namespace
