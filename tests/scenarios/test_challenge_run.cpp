// The built game, run headless at 480 x 800 (scale 3: design y is window
// y = 800 - 3 y) from boot through the menu into a challenge run and back,
// read through its trace.

#include "ScenarioRun.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// "1-player" is the main menu's first row, at design y 122; "challenge mode"
// is the one-player menu's row 67..113.
std::string intoTheChallenge() {
    return tapEvents(240, 240, 434) + tapEvents(300, 240, 530);
}

// Below the boxes: it starts play and touches no minigame.
constexpr float BELOW_BOXES_Y = 790;

TEST(ChallengeScenario, RunEndedFromThePauseMenuShowsTheResultsAndReturnsToTheMenu) {
    // The back key pauses; "end game" sits at design y 123.3 + 7.
    std::string events = intoTheChallenge() + tapEvents(500, 240, BELOW_BOXES_Y) + "700 back\n" +
                         tapEvents(720, 240, 409) + tapEvents(900, 240, 400);
    ScenarioOptions options;
    options.screenshots = {{"challenge_menu.png", 250},
                           {"challenge_running.png", 650},
                           {"challenge_paused.png", 715},
                           {"challenge_results.png", 880},
                           {"challenge_menu_again.png", 959}};
    ScenarioRun run = runScenario("pause_run", events, 960, options);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{"NameScreen", "MenuScreen", "OnePlayerMultiGame",
                                        "PauseMenu", "GameFinished", "MenuScreen"}));
    EXPECT_EQ(run.frameOf("scene PauseMenu"), 700);
    long over = run.frameOf("gameover");
    EXPECT_EQ(over, 740) << "the touch comes before frame 720, the blink lasts 20 frames";
    EXPECT_LT(over, run.frameOf("scene GameFinished"));
    EXPECT_EQ(run.frameOf("scene MenuScreen", over), 900);
    for (const auto& [shot, frame] : options.screenshots) {
        EXPECT_TRUE(std::filesystem::exists(scenarioOutput(shot))) << shot;
    }
}

// With no input every minigame that needs the player fails; ten failures end
// the run, and a touch on the results returns to the menu.
TEST(ChallengeScenario, RunPlayedWithoutInputEndsAfterTenLostLives) {
    constexpr int FRAMES = 6000;
    std::string events =
        intoTheChallenge() + repeatedTapEvents(500, FRAMES, 150, 240, BELOW_BOXES_Y);
    ScenarioOptions options;
    options.screenshots = {{"challenge_minigames.png", 1300}};
    ScenarioRun run = runScenario("no_input_run", events, FRAMES, options);
    ASSERT_EQ(run.exitCode, 0);
    if (run.count("start box=") == 0) {
        GTEST_SKIP() << "no minigame is written yet, so none can fail";
    }
    EXPECT_EQ(run.scenes(),
              (std::vector<std::string>{"NameScreen", "MenuScreen", "OnePlayerMultiGame",
                                        "GameFinished", "MenuScreen"}));
    long livesGone = run.frameOf("lives 0");
    ASSERT_GT(livesGone, 0);
    int failures = static_cast<int>(
        std::count_if(run.trace.begin(), run.trace.end(), [](const ScenarioTraceLine& line) {
            return line.words.starts_with("result ") && line.words.ends_with(" failure");
        }));
    EXPECT_GE(failures, 10);
    EXPECT_GE(run.count("lives "), 10);
    EXPECT_EQ(run.frameOf("gameover"), livesGone);
    EXPECT_LT(livesGone, run.frameOf("scene GameFinished"));
}

} // namespace
