// The built game, run headless on a 768 x 1024 tablet at 132 dpi (scale 4;
// the party layer at scale 2 fills the window), from the menu into a party
// game played to its end and back, read through its trace.

#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace {

// "party" is the third row of the tablet's menu, at design y 69.5.
constexpr float PARTY_ROW_Y = 746;
// The empty grid place at the top of the second column, clear of the pause
// square; above the menu's rows.
constexpr float QUIET_X = 210;
constexpr float QUIET_Y = 144;

std::string partyGameEvents(int frames) {
    return tapEvents(240, 384, PARTY_ROW_Y) + repeatedTapEvents(600, frames, 100, QUIET_X, QUIET_Y);
}

// No tap to start: minigames arrive once the banner has gone, more and more
// of them; unplayed, they fail until the 50 shared hearts are gone.
TEST(PartyScenario, PlayedWithoutInputToTheResultsAndBackToTheMenu) {
    constexpr int FRAMES = 6000;
    ScenarioOptions options;
    options.size = "768x1024";
    options.dpi = "132";
    std::string events = partyGameEvents(FRAMES);
    ScenarioRun run = runScenario("party_run", events, FRAMES, options);
    ASSERT_EQ(run.exitCode, 0);
    if (run.count("start box=") == 0) {
        GTEST_SKIP() << "no minigame is written yet, so none can fail";
    }
    expectUnplayedGameToResultsAndBack(run, "IPadMeleeMultiGame");
    EXPECT_GE(run.frameOf("menu menuMainWithParty"), 0);

    long banner = run.frameOf("scene IPadMeleeMultiGame");
    long first = run.frameOf("start box=");
    EXPECT_GT(first - banner, 135 + 30) << "the banner, then 30 game frames";
    EXPECT_LT(first - banner, 135 + 60);
    EXPECT_EQ(run.count("hearts "), 50);
    pictureGameAndResults("party", events, options, run);
}

} // namespace
