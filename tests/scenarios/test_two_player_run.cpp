// The built game, run headless at 480 x 800 (scale 3: design y is window
// y = 800 - 3 y), from the menu into a two-player game played to its end and
// back, read through its trace.

#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace {

// "2-player" is the menu's second row, at design y 89.
constexpr float TWO_PLAYER_ROW_Y = 533;
// Between the rows of boxes, clear of the pause square; above the menu's rows.
constexpr float QUIET_X = 50;
constexpr float QUIET_Y = 360;

std::string twoPlayerGameEvents(int frames) {
    std::string events = tapEvents(240, 240, TWO_PLAYER_ROW_Y);
    // Once the banner has gone, the lower player taps, then the upper one.
    events += tapEvents(450, 240, 700);
    events += tapEvents(455, 240, 100);
    return events + repeatedTapEvents(600, frames, 100, QUIET_X, QUIET_Y);
}

// With no play every minigame that needs the players fails: the 15 shared
// hearts run out, the results follow and a touch returns to the menu.
TEST(TwoPlayerScenario, PlayedWithoutInputToTheResultsAndBackToTheMenu) {
    constexpr int FRAMES = 6000;
    ScenarioOptions options;
    std::string events = twoPlayerGameEvents(FRAMES);
    ScenarioRun run = runScenario("two_player_run", events, FRAMES, options);
    ASSERT_EQ(run.exitCode, 0);
    if (run.count("start box=") == 0) {
        GTEST_SKIP() << "no minigame is written yet, so none can fail";
    }
    expectUnplayedGameToResultsAndBack(run, "TwoPlayerMultiGame");

    long started = run.frameOf("scene TwoPlayerMultiGame");
    EXPECT_GT(run.frameOf("start box="), 455) << "no minigame before both players tapped";
    long heart = started;
    for (int hearts = 14; hearts >= 0; --hearts) {
        long next = run.frameOf("hearts " + std::to_string(hearts), heart - 1);
        ASSERT_GE(next, heart) << "hearts " << hearts;
        heart = next;
    }
    EXPECT_EQ(run.count("hearts "), 15);
    EXPECT_EQ(run.frameOf("gameover"), heart);
    pictureGameAndResults("two_player", events, options, run);
}

} // namespace
