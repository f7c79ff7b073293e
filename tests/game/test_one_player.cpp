/*
 * Drives the one-player challenge mode frame by frame and checks what the player sees, hears and
 * loses. ScriptedOnePlayer takes queued random numbers and a minigame factory from the test, which
 * makes arrivals predictable. The fixtures step display frames through env, while game->gameFrames
 * is a separate count that stays at zero until play starts and that tests also set directly to
 * jump ahead. Outcomes are read from the game's fields, the drawn characters, the sound counts and
 * the trace lines.
 */
#include "GameTestEnvironment.h"
#include "OneScreenModeTest.h"
#include "TestMinigame.h"
#include "TextReading.h"
#include "common/Helpers.h"
#include "common/SavedData.h"
#include "common/ScreenSizing.h"
#include "play/MinigameContainer.h"
#include "play/OnePlayerMultiGame.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace {

// The challenge run with minigames made by the test (none unless it gives a
// factory) and, when the test scripts some, its random numbers.
class ScriptedOnePlayer : public OnePlayerMultiGame {
public:
    // Setup runs once the constructor has finished, because virtual calls made inside a base
    // constructor would not reach the overrides below. The constructor is private so that outside
    // code cannot get an instance that skipped initOnePlayer.
    static engine::RefPtr<ScriptedOnePlayer> create() {
        engine::RefPtr<ScriptedOnePlayer> game(new ScriptedOnePlayer());
        game->initOnePlayer();
        return game;
    }

    std::function<engine::RefPtr<Minigame>()> factory;
    std::deque<long> scriptedRandomNumbers;
    int minigamesAsked = 0;

protected:
    // The count goes up before the factory runs, so a test can tell that the game asked for a
    // minigame even when it gets null back. The index is ignored: whatever the game picks, the
    // factory decides what arrives.
    engine::RefPtr<Minigame> createMinigame(int) override {
        ++minigamesAsked;
        return factory ? factory() : nullptr;
    }
    // Scripted numbers are used from the front, then the base class's generator takes over. A
    // script that is too short therefore does not fail; it makes the remaining choices random.
    long randomNumber() override {
        if (scriptedRandomNumbers.empty()) {
            return OnePlayerMultiGame::randomNumber();
        }
        long next = scriptedRandomNumbers.front();
        scriptedRandomNumbers.pop_front();
        return next;
    }

private:
    ScriptedOnePlayer() = default;
};

// Used as a factory, this gives a new minigame per request, set to end on its first frame, so
// lives are lost as fast as minigames arrive.
engine::RefPtr<Minigame> failingAtOnce() {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    minigame->terminateOnFrame = 1;
    return minigame;
}

class OnePlayerTest : public OneScreenModeTest<ScriptedOnePlayer> {
protected:
    // Steps display frames until the game frame count reaches the wanted value. The guard allows
    // 10 * frame + 10 steps, 4010 for frame 400, so a stalled game fails the test instead of
    // hanging it. A count already past the target fails too, since nothing is stepped back.
    void stepUntilGameFrame(int frame) {
        for (int guard = 0; game->gameFrames < frame && guard < 10 * frame + 10; ++guard) {
            env.stepFrames(1);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(game->gameFrames, frame);
    }

    // The text must be the end of a trace line and follow a space, so "lives 1" is not found in a
    // line ending in "lives 10".
    bool traced(const std::string& text) const {
        return std::any_of(env.traceLines().begin(), env.traceLines().end(),
                           [&](const std::string& line) { return line.ends_with(" " + text); });
    }

    std::vector<std::string> tracedWords() const {
        std::vector<std::string> words;
        for (const std::string& line : env.traceLines()) {
            // Drops the first word of the line. Without a space, find gives npos, and npos + 1
            // wraps to 0, which keeps the whole line.
            words.push_back(line.substr(line.find(' ') + 1));
        }
        return words;
    }
};

TEST_F(OnePlayerTest, BannerReadsChallengeModeAndTheFirstTapAfterItStartsPlay) {
    EXPECT_TRUE(traced("scene OnePlayerMultiGame"));
    EXPECT_EQ(game->stageHeader->title->penX, game->stageHeader->title->measureX("challenge mode"));
    env.stepFrames(100);
    // The banner is still up after 100 frames, so this tap must neither start play nor be
    // remembered for later.
    tapAt(80, 100);
    EXPECT_FALSE(game->started);

    // Together with the first 100 frames this makes exactly DURATION, the moment when the banner
    // gives way to the prompt.
    env.stepFrames(StageHeader::DURATION - 100);
    ASSERT_EQ(game->stageHeader, nullptr);
    ASSERT_NE(game->tapToStartText, nullptr);
    EXPECT_EQ(drawnCharacters(*game->tapToStartText), "taptostart");
    tapAt(80, 100);
    EXPECT_TRUE(game->started);
    EXPECT_EQ(game->tapToStartText, nullptr);
    EXPECT_EQ(env.audio().timesPlayed("tap_to_start"), 1);
    // The tap that starts play is used up by it and must not linger as a touch on the boxes.
    EXPECT_TRUE(game->activeTouches.empty());
}

// 480 x 800 points at scale 3: the centre of the window is (80, 133.33) in the layer.
TEST_F(OnePlayerTest, TapToStartBobsAtTheCentreWhileTheFrameClockRuns) {
    game->finishStageHeader();
    for (int frame = 0; frame < 12; ++frame) {
        // Read before the step, because the text is placed from the clock value that the frame
        // begins with.
        int clock = getMegaglobalFrameNumber();
        env.stepFrames(1);
        EXPECT_EQ(getMegaglobalFrameNumber(), clock + 1) << "one tick per display frame";
        // The int cast cuts toward zero, so the text moves in whole units: at clock 8, sin(1.6) *
        // 3 is about 2.999 and gives an offset of 2.
        float bob =
            static_cast<float>(static_cast<int>(std::sin(static_cast<float>(clock) * 0.2f) * 3));
        EXPECT_FLOAT_EQ(game->tapToStartText->position().x, 80);
        EXPECT_FLOAT_EQ(game->tapToStartText->position().y, 800.0f / 6 + bob) << clock;
    }
    // The display clock ran for 12 frames, but the game clock waits for the tap.
    EXPECT_EQ(game->gameFrames, 0);
}

TEST_F(OnePlayerTest, InterfaceSitsOnTheScoreboard) {
    game->finishStageHeader();
    // An ASSERT, since the heights below are worked out from it: the texts sit at 230 and the
    // panel 7 lower, at 223.
    ASSERT_EQ(ScreenSizing::getHeightOfScoreboard1P(), 230);
    EXPECT_EQ(game->clockText->position(), (engine::Point{16, 230}));
    EXPECT_EQ(drawnCharacters(*game->clockText), "00:00");
    EXPECT_EQ(game->livesText->position(), (engine::Point{151, 230}));
    EXPECT_EQ(drawnCharacters(*game->livesText), "^10");
    EXPECT_EQ(game->announcementPanel->position(), (engine::Point{0, 223}));
    EXPECT_FALSE(game->announcementPanel->isVisible());
    EXPECT_EQ(game->pauseTriangle->position(), (engine::Point{0, 800.0f / 3}));
    // Anchored by its top left corner, the triangle hangs from the top of the layer, which is 800
    // / 3 high.
    EXPECT_EQ(game->pauseTriangle->anchorPoint(), (engine::Point{0, 1}));
    for (int box = 0; box < MultiGame::BOX_COUNT; ++box) {
        const MinigameContainer* container = game->entries[box].container;
        EXPECT_EQ(container->position(), ScreenSizing::getPositionOfMinigame1P(box));
        EXPECT_EQ(container->isCornerBoxOnLeftHandSide(), box % 2 == 0);
    }
}

TEST_F(OnePlayerTest, NoMinigameIsConsideredBeforeGameFrameThirty) {
    startPlay();
    for (int frame : {0, 15, 29}) {
        game->gameFrames = frame;
        // The leading 1 is an odd draw, which would let a minigame in, so only the frame limit can
        // hold it back. Refilling the queue on each pass removes leftovers of the last one.
        game->scriptedRandomNumbers = {1, 0, 0};
        game->manageGames();
        EXPECT_EQ(game->minigamesAsked, 0) << frame;
    }
    game->gameFrames = 30;
    game->scriptedRandomNumbers = {0};
    game->manageGames();
    EXPECT_EQ(game->minigamesAsked, 0) << "an even draw adds nothing";
    game->scriptedRandomNumbers = {1, 0, 0};
    game->manageGames();
    // No factory is set, so the request yields null, yet it is counted.
    EXPECT_EQ(game->minigamesAsked, 1);
}

// Below 900 frames the target is frames / 900, so 450 gives 0.5. From 900 on the expected values
// fit 4 - 3 * 0.8^(frames / 5400): at 10800 that is 4 - 3 * 0.64 = 2.08. The step from 0.999 to
// 1.109 at frame 900 is part of the curve.
TEST(OnePlayerTarget, RisesToOneThenCreepsTowardFour) {
    struct Case {
        int frames;
        float target;
    };
    for (Case c : {Case{0, 0}, Case{450, 0.5f}, Case{899, 899.0f / 900}, Case{900, 1.1094f},
                   Case{5400, 1.6f}, Case{10800, 2.08f}}) {
        EXPECT_NEAR(OnePlayerMultiGame::targetLoad(c.frames), c.target, 1e-3) << c.frames;
    }
}

// A new minigame weighs 1, and the weight falls with its age to 0.6 at frame 150 and 0.2 at frame
// 300. The frame counts are set directly, so no frames have to be played.
TEST_F(OnePlayerTest, LoadCountsMinigamesByTheirAgeAndCoolingBoxes) {
    startPlay();
    game->factory = [] { return TestMinigame::make(); };
    EXPECT_FLOAT_EQ(game->currentLoad(), 0);
    game->addNewGame(0, 0);
    EXPECT_FLOAT_EQ(game->currentLoad(), 1);
    game->entries[0].minigame->frameCount = 150;
    EXPECT_FLOAT_EQ(game->currentLoad(), 0.6f);
    game->entries[0].minigame->frameCount = 300;
    game->addNewGame(1, 1);
    game->entries[3].emptyCooldown = 5;
    // Box 0 is old and gives 0.2, box 1 is new and gives 1, and box 3 is empty but cooling and
    // gives 0.2, in total 1.4.
    EXPECT_FLOAT_EQ(game->currentLoad(), 0.2f + 1 + 0.2f);
}

TEST_F(OnePlayerTest, MinigamesArriveWhileTheLoadIsBelowTheTarget) {
    startPlay();
    game->factory = [] { return TestMinigame::make(); };
    // The target here is 100 / 900, about 0.11, so the empty board with load 0 is below it.
    game->gameFrames = 100;
    game->scriptedRandomNumbers = {1, 0, 0};
    game->manageGames();
    EXPECT_EQ(game->minigamesAsked, 1);
    EXPECT_FLOAT_EQ(game->currentLoad(), 1);
    // Another odd draw, so that the load is the only thing left to refuse the minigame.
    game->scriptedRandomNumbers = {1};
    game->manageGames();
    EXPECT_EQ(game->minigamesAsked, 1) << "load 1 is above the target 0.11";
}

TEST_F(OnePlayerTest, TenFailuresEndTheRunAndTheResultsFollow) {
    startPlay();
    game->factory = failingAtOnce;
    for (int guard = 0; !game->gameOver && guard < 20000; ++guard) {
        env.stepFrames(1);
    }
    ASSERT_TRUE(game->gameOver);
    EXPECT_EQ(game->lives, 0);
    std::vector<std::string> lives;
    // Other trace lines are left out, which lets the comparison check the order as well: one step
    // per lost life, with the end of the game after "lives 0".
    for (const std::string& words : tracedWords()) {
        if (words.starts_with("lives ") || words == "gameover") {
            lives.push_back(words);
        }
    }
    EXPECT_EQ(lives, (std::vector<std::string>{"lives 9", "lives 8", "lives 7", "lives 6",
                                               "lives 5", "lives 4", "lives 3", "lives 2",
                                               "lives 1", "lives 0", "gameover"}));
    game->justFailedGame(0);
    EXPECT_EQ(game->lives, 0) << "lives never go below zero";

    // The 60 display frames leave time for the results scene to open, while the game frame count
    // may move by only two.
    int over = game->gameFrames;
    env.stepFrames(60);
    EXPECT_EQ(game->gameFrames, over + 2) << "the boxes freeze two game frames after the end";
    EXPECT_TRUE(traced("scene GameFinished"));
}

TEST_F(OnePlayerTest, FailureFlashesTheLivesRed) {
    startPlay();
    game->justFailedGame(0);
    EXPECT_EQ(game->lives, 9);
    // The flash lasts 32 frames, one off the timer per display frame. The colour alternates:
    // orange at 31, red at 30, and white again after 30 more frames, when the timer has run out.
    env.stepFrames(1);
    EXPECT_EQ(game->livesFlashTimer, 31);
    EXPECT_EQ(game->livesText->colour, (engine::Color3B{255, 128, 0}));
    EXPECT_EQ(drawnCharacters(*game->livesText), "^9");
    env.stepFrames(1);
    EXPECT_EQ(game->livesText->colour, (engine::Color3B{255, 0, 0}));
    env.stepFrames(30);
    EXPECT_EQ(game->livesText->colour, (engine::Color3B{255, 255, 255}));
}

struct HeartCase {
    int livesBefore;
    int livesAfter;
    int pickupSounds;
};

class FlyingHeartTest : public OnePlayerTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(FlyingHeartTest, ArrivesAfterThirtyDisplayFramesUnlessTheLastLifeIsGone) {
    startPlay();
    game->lives = GetParam().livesBefore;
    game->justCollectedHeart({40, 100});
    ASSERT_EQ(game->flyingHearts.size(), 1u);
    EXPECT_EQ(env.audio().timesPlayed("heart_fly"), 1);
    // This pointer is good only while the heart is flying. It is not used after the 30th frame,
    // when the list is empty.
    engine::Sprite* heart = game->flyingHearts[0].sprite;
    EXPECT_EQ(heart->position(), (engine::Point{40, 100}));
    env.stepFrames(15);
    ASSERT_EQ(game->flyingHearts.size(), 1u);
    EXPECT_GT(heart->position().y, 100);
    // 15 + 14 makes 29 frames, the last one in flight; the next single frame is the arrival.
    env.stepFrames(14);
    EXPECT_EQ(game->flyingHearts.size(), 1u);
    env.stepFrames(1);
    EXPECT_TRUE(game->flyingHearts.empty());
    EXPECT_EQ(game->lives, GetParam().livesAfter);
    EXPECT_EQ(env.audio().timesPlayed("heart_pickup"), GetParam().pickupSounds);
}

// With 3 lives the heart adds one and plays the pickup sound. With 0 it still flies its full
// course but brings neither life nor sound.
INSTANTIATE_TEST_SUITE_P(Lives, FlyingHeartTest,
                         ::testing::Values(HeartCase{3, 4, 1}, HeartCase{0, 0, 0}));

TEST_F(OnePlayerTest, ArrivingHeartFlashesGreenAndBouncesTheLives) {
    startPlay();
    game->lives = 5;
    game->justCollectedHeart({40, 100});
    env.stepFrames(30);
    EXPECT_TRUE(traced("lives 6"));
    // The arrival falls in the 30th frame and sets the timer to 32; the countdown, the green and
    // the bounce of 2 units show from the next frame.
    EXPECT_EQ(game->livesFlashTimer, 32);
    EXPECT_TRUE(game->livesFlashGain);
    env.stepFrames(1);
    EXPECT_EQ(game->livesText->colour, (engine::Color3B{0, 192, 128}));
    EXPECT_EQ(game->livesText->position().y, 232);
    env.stepFrames(2);
    EXPECT_EQ(game->livesText->position().y, 230);
}

struct Announcement {
    int gameFrame;
    std::string words;
    bool operator==(const Announcement&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Announcement;
// otherwise a failure would print raw bytes.
void PrintTo(const Announcement& a, std::ostream* os) {
    *os << a.gameFrame << " \"" << a.words << '"';
}

// The stored record is in seconds and the frames are game frames, 30 to a second.
struct RecordCase {
    int storedRecord;
    int fromFrame;
    int toFrame;
    std::vector<Announcement> expected;
};

class RecordTest : public OnePlayerTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, AnnouncesTheRecordAsTheRunNearsAndPassesIt) {
    const RecordCase& c = GetParam();
    SavedData::sharedSavedData().setChallengeModeRecord(c.storedRecord);
    startPlay();
    game->gameFrames = c.fromFrame;
    std::vector<Announcement> seen;
    while (game->gameFrames < c.toFrame) {
        env.stepFrames(1);
        // The timer holds its full value only when an announcement has just begun. Two display
        // frames can see the same start, so an entry equal to the last one is dropped.
        if (game->announcementTimer == OnePlayerMultiGame::ANNOUNCEMENT_FRAMES) {
            Announcement now{game->gameFrames, drawnCharacters(*game->announcementText)};
            if (seen.empty() || !(seen.back() == now)) {
                seen.push_back(now);
            }
        }
    }
    EXPECT_EQ(seen, c.expected);
}

// A record of 100 is beaten at second 101, frame 3030, and announced 10 frames later at 3040. The
// countdown comes at second 80, frame 2400 + 10, with 20 seconds to go. A record of 25 gets no
// countdown, and one of 5 gets no announcement whatsoever.
INSTANTIATE_TEST_SUITE_P(
    StoredRecords, RecordTest,
    ::testing::Values(RecordCase{25, 100, 800, {{790, "newrecord!"}}},
                      RecordCase{
                          100, 2380, 3060, {{2410, "newrecordin:20..."}, {3040, "newrecord!"}}},
                      RecordCase{5, 0, 400, {}}));

TEST_F(OnePlayerTest, RecordIsRaisedWithEverySecondBeyondIt) {
    SavedData::sharedSavedData().setChallengeModeRecord(100);
    startPlay();
    game->gameFrames = 3020;
    stepUntilGameFrame(3029);
    EXPECT_FALSE(game->newRecord);
    stepUntilGameFrame(3030);
    EXPECT_TRUE(game->newRecord);
    EXPECT_TRUE(traced("record 101"));
    EXPECT_EQ(SavedData::sharedSavedData().getChallengeModeRecord(), 101);
    // Configuring again with the same file makes the next read come from disk, not from the value
    // held in memory.
    SavedData::configure(env.saveFile().string());
    EXPECT_EQ(SavedData::sharedSavedData().getChallengeModeRecord(), 101) << "saved at once";
}

TEST_F(OnePlayerTest, AnnouncementRisesIntoPlaceFromBelowTheScoreboard) {
    startPlay();
    game->gameFrames = 380;
    // Setting the flag directly spares playing past a stored record. The announcement then starts
    // at frame 400, which is 13 * 30 + 10.
    game->newRecord = true;
    stepUntilGameFrame(399);
    EXPECT_EQ(game->announcementText->position().y, 207);
    stepUntilGameFrame(400);
    ASSERT_TRUE(game->announcementPanel->isVisible());
    EXPECT_EQ(game->announcementText->colour, (engine::Color3B{255, 192, 0}));
    EXPECT_EQ(game->announcementText->shadowColour, (engine::Color3B{128, 0, 0}));
    EXPECT_TRUE(game->announcementText->hasShadow);
    EXPECT_EQ(game->announcementText->position().y, 217);
    env.stepFrames(2);
    EXPECT_EQ(game->announcementText->position().y, 231);
}

// A touch in window pixels, with y counted downward. At scale 3, x 104 is 34.67 and opens the
// menu, while 105 is 35 and does not. For y 106, (800 - 106) / 3 is 231.33, just under the limit
// of 266.67 - 35 = 231.67.
struct CornerCase {
    float windowX;
    float windowY;
    bool opens;
};

class PauseCornerTest : public OnePlayerTest, public ::testing::WithParamInterface<CornerCase> {};

// In this layout no box reaches the corner, so box 2 is moved up under it.
TEST_P(PauseCornerTest, TopLeftCornerOpensThePauseMenuAndTheTouchStillReachesTheBox) {
    startPlay();
    game->factory = [] { return TestMinigame::make(); };
    game->entries[2].container->setPosition(0, 800.0f / 3 - 90);
    game->addNewGame(2, 0);
    auto* minigame = dynamic_cast<TestMinigame*>(game->entries[2].minigame);
    // Advances this one box directly, so the game itself takes no frame before the touch.
    for (int i = 0; i < 7; ++i) {
        game->entries[2].container->advance();
    }
    env.touchBegan(1, GetParam().windowX, GetParam().windowY);
    EXPECT_EQ(game->isPaused(), GetParam().opens);
    // Expected in every case: opening the menu must not swallow the touch.
    EXPECT_EQ(minigame->holds.size(), 1u);
}

// x < 35 and y > H - 35 in game pixels: window x < 105 and window y below about 105.
INSTANTIATE_TEST_SUITE_P(Edges, PauseCornerTest,
                         ::testing::Values(CornerCase{30, 30, true}, CornerCase{104, 104, true},
                                           CornerCase{105, 30, false}, CornerCase{30, 106, false}));

TEST_F(OnePlayerTest, EndingEarlyShowsTheResultsElevenGameFramesLater) {
    startPlay();
    game->endGameEarly();
    EXPECT_TRUE(traced("gameover"));
    // The count starts at 30 instead of 0, so the results, due at 41, are 11 frames away.
    EXPECT_EQ(game->framesSinceGameOver, 30);
    int frames = game->gameFrames;
    while (!game->resultsShown) {
        env.stepFrames(1);
        ASSERT_EQ(game->gameFrames, frames) << "play stops at once";
    }
    EXPECT_EQ(game->framesSinceGameOver, 41);
}

// Game frames do not run before the first tap, so the countdown to the results must not depend on
// play having started.
TEST_F(OnePlayerTest, EndingBeforeTheFirstTapStillReachesTheResults) {
    game->finishStageHeader();
    ASSERT_FALSE(game->started);
    game->endGameEarly();
    env.stepFrames(20);
    EXPECT_TRUE(game->resultsShown);
}

} // namespace
