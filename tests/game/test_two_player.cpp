/*
 * Drives the two-player mode from its banner to the results scene. The fixture gives each test a
 * fresh environment with a scripted game running in it as a layer; touches and frames go in
 * through the environment, and the tests read back the game's fields, its texts, the trace and the
 * sounds. Taps count only once the banner is gone, and play starts only after both halves have
 * been tapped. Boxes 0 and 1 belong to the lower player, 2 and 3 to the upper one, whose boxes and
 * texts are turned by 180 degrees.
 */
#include "GameTestEnvironment.h"
#include "ScriptedMode.h"
#include "TextReading.h"
#include "common/ScreenSizing.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"

#include <algorithm>
#include <cmath>

namespace {

// 480 x 800 pixels: 160 x 266.67 game pixels at scale 3; the rows sit 21 pixels from either end.
class TwoPlayerTest : public ::testing::Test {
protected:
    static constexpr float SCALE = 3;
    static constexpr float WINDOW_HEIGHT = 800;

    void SetUp() override {
        game = ScriptedTwoPlayer::create();
        env.runLayer(game);
    }

    // Layer coordinates to window pixels, origin top-left.
    static engine::Point toWindow(engine::Point layer) {
        // Window y grows downwards and layer y upwards, hence the subtraction: layer (80, 200)
        // becomes window (240, 200).
        return {layer.x * SCALE, WINDOW_HEIGHT - layer.y * SCALE};
    }
    void tapAt(int id, engine::Point layer) {
        engine::Point p = toWindow(layer);
        env.tap(id, p.x, p.y);
    }
    // Window y 700 is layer y 33.3 and window y 100 is layer y 233.3, on either side of the middle
    // at 133.3.
    void tapLowerHalf() { env.tap(0, 240, 700); }
    void tapUpperHalf() { env.tap(1, 240, 100); }

    // Past the banner, with both players' taps.
    void startPlay() {
        game->finishStageHeader();
        tapLowerHalf();
        tapUpperHalf();
        ASSERT_TRUE(game->started);
    }

    GameTestEnvironment env;
    // Declared after env, so the reference is released before the environment the layer runs in is
    // destroyed.
    engine::RefPtr<ScriptedTwoPlayer> game;
};

TEST_F(TwoPlayerTest, BannerReadsTwoPlayerModeAndTheUpperBoxesAreTurnedRound) {
    EXPECT_TRUE(traced(env, "scene TwoPlayerMultiGame"));
    EXPECT_EQ(game->stageHeader->title->penX, game->stageHeader->title->measureX("2-player mode"));
    env.stepFrames(StageHeader::DURATION);
    ASSERT_EQ(game->stageHeader, nullptr);
    const int rotations[] = {0, 0, 180, 180};
    // A turn by 180 degrees swaps left and right, so the upper pair expects the opposite order
    // from the lower pair.
    const bool countdownOnLeft[] = {true, false, false, true};
    for (int box = 0; box < MultiGame::BOX_COUNT; ++box) {
        const MultiGame::MinigameEntry& entry = game->entries[static_cast<size_t>(box)];
        EXPECT_EQ(entry.container->position(), ScreenSizing::getPositionOfMinigame2P(box)) << box;
        EXPECT_EQ(entry.rotation, rotations[box]) << box;
        EXPECT_EQ(entry.container->rotation(), static_cast<float>(rotations[box])) << box;
        EXPECT_EQ(entry.container->isCornerBoxOnLeftHandSide(), countdownOnLeft[box]) << box;
    }
    // The upper boxes hang down from their placement point, into the window.
    engine::Rect upperRight = game->entries[3].container->boundingBox();
    // Turned about its placement point at x 160, the box reaches left to 83 and down from 266.67 -
    // 21 = 245.67.
    EXPECT_NEAR(upperRight.minX(), 83, 1e-3);
    EXPECT_NEAR(upperRight.maxY(), 800.0f / 3 - 21, 1e-3);
}

TEST_F(TwoPlayerTest, EachPlayerGetsOneBoxSoonAndTheOtherSomeSecondsLater) {
    struct Case {
        std::deque<long> randoms;
        int cooldowns[4];
    };
    // The first two draws pick, by parity, the box of the lower and of the upper pair that waits
    // 30; the other two give the remaining boxes 150 plus the draw modulo 60. In the first row 4
    // picks box 0 and 7 picks box 3, then 10 gives box 1 160, and 65 leaves 5 and gives box 2 155.
    const Case cases[] = {
        {{4, 7, 10, 65}, {30, 160, 155, 30}},
        {{1, 2, 0, 59}, {150, 30, 30, 209}},
    };
    for (const Case& c : cases) {
        game->scriptedRandomNumbers = c.randoms;
        game->initGames();
        for (int box = 0; box < MultiGame::BOX_COUNT; ++box) {
            EXPECT_EQ(game->entries[static_cast<size_t>(box)].emptyCooldown, c.cooldowns[box])
                << "box " << box;
        }
        EXPECT_TRUE(game->scriptedRandomNumbers.empty());
    }
}

TEST_F(TwoPlayerTest, DisplaysSitBetweenTheRowsFacingTheirPlayers) {
    game->finishStageHeader();
    engine::Point lower = game->entries[0].container->position();
    engine::Point upper = game->entries[3].container->position();
    EXPECT_EQ(game->timeTexts[0]->position(), lower + engine::Point(4, 103));
    EXPECT_EQ(game->heartTexts[0]->position(), lower + engine::Point(4, 92));
    EXPECT_EQ(game->timeTexts[1]->position(), upper - engine::Point(4, 103));
    EXPECT_EQ(game->heartTexts[1]->position(), upper - engine::Point(4, 92));
    for (int player = 0; player < 2; ++player) {
        float facing = player == 0 ? 0 : 180;
        EXPECT_EQ(game->timeTexts[player]->rotation(), facing);
        EXPECT_EQ(game->heartTexts[player]->rotation(), facing);
        EXPECT_EQ(game->tapTexts[player]->rotation(), facing);
        EXPECT_EQ(drawnCharacters(*game->timeTexts[player]), "00:00");
        // Before the first frame the texts still read 10; the one step below brings in the real
        // count of 15.
        EXPECT_EQ(drawnCharacters(*game->heartTexts[player]), "^10");
    }
    // A quarter of the window from each end, in the middle.
    EXPECT_FLOAT_EQ(game->tapTexts[0]->position().x, 80);
    EXPECT_FLOAT_EQ(game->tapTexts[0]->position().y, 200.0f / 3);
    EXPECT_FLOAT_EQ(game->tapTexts[1]->position().y, 200);
    EXPECT_EQ(drawnCharacters(*game->tapTexts[1]), "taptostart");
    // With the anchor at (0, 0) the position is the button's lower-left corner, 6 game pixels left
    // of and below the window's middle at (80, 133.33).
    EXPECT_FLOAT_EQ(game->pauseButton->position().x, 74);
    EXPECT_FLOAT_EQ(game->pauseButton->position().y, 400.0f / 3 - 6);
    EXPECT_EQ(game->pauseButton->anchorPoint(), (engine::Point{0, 0}));
    EXPECT_EQ(game->pauseButton->zOrder(), 2);

    env.stepFrames(1);
    EXPECT_EQ(drawnCharacters(*game->heartTexts[1]), "^15");
}

TEST_F(TwoPlayerTest, TapTextsBobInOppositeDirections) {
    game->finishStageHeader();
    bool bobbed = false;
    for (int frame = 0; frame < 20; ++frame) {
        env.stepFrames(1);
        float lowerBob = game->tapTexts[0]->position().y - 200.0f / 3;
        float upperBob = game->tapTexts[1]->position().y - 200;
        EXPECT_NEAR(lowerBob, -upperBob, 1e-4);
        EXPECT_LE(std::fabs(lowerBob), 3);
        // Without this flag, texts that never move would pass both checks above.
        bobbed = bobbed || lowerBob != 0;
    }
    EXPECT_TRUE(bobbed);
}

TEST_F(TwoPlayerTest, OnePlayerTappingTwiceDoesNotStartTheGame) {
    tapLowerHalf();
    EXPECT_EQ(env.audio().timesPlayed("tap_to_start"), 0) << "the banner ignores taps";
    game->finishStageHeader();
    tapLowerHalf();
    tapLowerHalf();
    EXPECT_FALSE(game->started);
    // The first tap removes the lower player's text; the second still plays the sound but cannot
    // stand in for the other player.
    EXPECT_EQ(game->tapTexts[0], nullptr);
    ASSERT_NE(game->tapTexts[1], nullptr);
    EXPECT_EQ(env.audio().timesPlayed("tap_to_start"), 2);
    tapUpperHalf();
    EXPECT_TRUE(game->started);
    EXPECT_EQ(game->tapTexts[1], nullptr);
    EXPECT_TRUE(game->activeTouches.empty()) << "the starting taps reach no box";
}

TEST_F(TwoPlayerTest, TheFirstFailureFlashesBothHeartsDisplaysFor32Frames) {
    game->finishStageHeader();
    env.stepFrames(1);
    game->justFailedGame(1);
    EXPECT_EQ(game->hearts, 14);
    EXPECT_TRUE(traced(env, "hearts 14"));
    expectHeartsFlash(env, TwoPlayerMultiGame::HEART_FLASH_FRAMES,
                      {game->heartTexts.begin(), game->heartTexts.end()}, "^14");
}

TEST_F(TwoPlayerTest, TheLastHeartEndsTheGame) {
    game->finishStageHeader();
    game->hearts = 1;
    // Both failures are counted for the upper player, but the second finds no heart left and the
    // count stays at 0. The game over waits for the next frame.
    game->justFailedGame(2);
    game->justFailedGame(2);
    EXPECT_EQ(game->hearts, 0);
    EXPECT_FALSE(game->gameOver);
    env.stepFrames(1);
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(traced(env, "hearts 0"));
    EXPECT_TRUE(traced(env, "gameover"));
    EXPECT_EQ(game->results().roundsFailed, (std::array<int, 2>{0, 2}));
}

TEST_F(TwoPlayerTest, RoundsCountForThePlayerOfTheBox) {
    startPlay();
    // Minigames made from here on succeed in their setup and end on frame 1, so box 3 completes a
    // round without input.
    game->factory = [] {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        minigame->succeedsInSetup = true;
        minigame->terminateOnFrame = 1;
        return minigame;
    };
    game->startShown(3);
    // The guard turns a round that is never counted into a failed check below instead of a hang.
    for (int guard = 0; game->roundsPassed[1] == 0 && guard < 200; ++guard) {
        env.stepFrames(1);
    }
    EXPECT_EQ(game->roundsPassed, (std::array<int, 2>{0, 1}));
    game->justFailedGame(0);
    game->justFailedGame(1);
    game->justCompletedGame(2);
    GameResults results = game->results();
    EXPECT_EQ(results.kind, GameResults::Kind::twoPlayer);
    // Box 3's finished round and the call for box 2 make 2 for the upper player.
    EXPECT_EQ(results.roundsPassed, (std::array<int, 2>{0, 2}));
    EXPECT_EQ(results.roundsFailed, (std::array<int, 2>{2, 0}));
}

TEST_F(TwoPlayerTest, EmptyBoxesFillOnceCooledDownAndOnOddDraws) {
    startPlay();
    for (MultiGame::MinigameEntry& entry : game->entries) {
        entry.emptyCooldown = 0;
    }
    expectNoMinigameEarlyOrOnAnEvenDraw(*game, 30);

    game->entries[1].emptyCooldown = 5;
    game->entries[2].emptyCooldown = 1;
    game->startShown(3, 9);
    game->createdIndices.clear();
    // Box 0 uses both draws: 1 is odd and lets it fill, 7 is the index created. Box 1 counts down
    // from 5 to 4; box 2 reaches 0 in this call but is not filled in it, and box 3 is already
    // taken.
    game->scriptedRandomNumbers = {1, 7};
    game->manageGames();
    EXPECT_EQ(game->createdIndices, (std::vector<int>{7}));
    EXPECT_NE(game->entries[0].minigame, nullptr);
    EXPECT_EQ(game->entries[1].emptyCooldown, 4);
    EXPECT_EQ(game->entries[2].emptyCooldown, 0);
    EXPECT_EQ(game->entries[2].minigame, nullptr);
}

TEST_F(TwoPlayerTest, TiltFollowsTheSidewaysReadingAndTheUpperPlayerGetsItTurnedRound) {
    startPlay();
    TestMinigame* lower = game->startShown(0);
    TestMinigame* upper = game->startShown(3);
    game->onAcceleration({.x = 0.5, .y = -0.7, .z = -0.7});
    // About -59.04 degrees; the upper player, facing the other way, gets +59.04.
    float expected = static_cast<float>(std::atan2(-0.5, 0.3) * 180 / 3.1415927);
    EXPECT_FLOAT_EQ(game->tiltX, expected);
    // The core's blend still gives the other axis.
    float flat = static_cast<float>(std::atan2(0.7, 0.7));
    float upright = static_cast<float>(std::atan2(0.7, -0.5));
    // 45 degrees flat and about 125.54 upright, blended with weight 0.5 / 1.2, give about 78.56.
    EXPECT_NEAR(game->tiltY, (flat + (upright - flat) * 0.5f / 1.2f) * 180 / 3.1415927f, 1e-3);
    game->updateGame(0);
    game->updateGame(3);
    EXPECT_FLOAT_EQ(lower->tilt, expected);
    EXPECT_FLOAT_EQ(upper->tilt, -expected);
}

TEST_F(TwoPlayerTest, TouchesReachAnUpperBoxInItsTurnedSpace) {
    startPlay();
    TestMinigame* minigame = game->startShown(3);
    // Box 3 is placed at (160, 266.67 - 21) and turned by 180 degrees: box
    // point (10.5, 20.5) lies at layer (149.5, 225.17), window (448.5, 124.5).
    env.touchBegan(5, 448.5f, 124.5f);
    env.touchEnded(5, 448.5f, 124.5f);
    ASSERT_EQ(minigame->holds.size(), 1u);
    EXPECT_EQ(minigame->holds[0], (TestMinigame::TargetCall{0, 10, 20}));
    EXPECT_EQ(minigame->releases.size(), 1u);
}

TEST_F(TwoPlayerTest, ThePauseSquareOpensThePauseMenuNearItsCentre) {
    startPlay();
    engine::Size size = game->pauseButton->contentSize();
    engine::Point centre =
        game->pauseButton->position() + engine::Point(size.width / 2, size.height / 2);
    struct Case {
        engine::Point offset;
        bool opens;
    };
    // The area that reacts reaches 18 to either side of the button's centre and 14 up and down;
    // the offsets lie 0.1 inside or outside that edge.
    for (Case c : {Case{{17.9f, 13.9f}, true}, Case{{-17.9f, -13.9f}, true},
                   Case{{18.1f, 0}, false}, Case{{0, 14.1f}, false}}) {
        tapAt(2, centre + c.offset);
        EXPECT_EQ(game->isPaused(), c.opens) << c.offset.x << ", " << c.offset.y;
        game->closePauseMenu();
    }
}

TEST_F(TwoPlayerTest, EndingEarlyLeavesElevenGameFramesBeforeTheResults) {
    startPlay();
    game->endGameEarly();
    EXPECT_TRUE(game->gameOver);
    // No frame has been stepped since endGameEarly, so the counter already stands at 30 when it
    // returns.
    EXPECT_EQ(game->framesSinceGameOver, 30);
    EXPECT_TRUE(traced(env, "gameover"));
}

// The game clock only runs once both players have tapped, so ending before
// that must still start it, or the results never come.
TEST_F(TwoPlayerTest, EndingBeforeBothPlayersTappedStillReachesTheResults) {
    game->finishStageHeader();
    tapLowerHalf();
    ASSERT_FALSE(game->started);
    game->endGameEarly();
    env.stepFrames(20);
    EXPECT_TRUE(traced(env, "scene GameFinished"));
}

} // namespace
