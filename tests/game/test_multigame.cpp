/*
 * Drives a game mode of four boxes frame by frame and checks how minigames are drawn, placed,
 * played and ended in them, along with hearts, touches, tilt, the clock, pausing and the hand-over
 * to the results. Cases either step one box by hand with runBox or let the director run whole
 * display frames, of which five in six are game frames. Random choices come from
 * scriptedRandomNumbers, taken in order, the minigame before the box. Where a loop reuses a game,
 * it resets the state that the previous round left behind, since entries, stamps and hearts all
 * live on the one game object.
 */
#include "MultiGameTest.h"
#include "common/Helpers.h"
#include "minigames/Minigame.h"
#include "play/CornerRenderer.h"
#include "play/ModeLauncher.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Works on one box directly, so a case can count box frames exactly, without the five-in-six
// pacing that env.stepFrames brings in.
class MultiGameCore : public MultiGameTest {
protected:
    // Game frames of one box, its display animation stepped alongside.
    void runBox(int index, int frames) {
        // The display is stepped first, so updateGame sees the state the animation reached in this
        // same frame.
        for (int i = 0; i < frames; ++i) {
            box(index)->advance();
            game->updateGame(index);
        }
    }
    engine::Point boxOrigin(int index) const { return box(index)->position(); }
    // Matches the text anywhere in a line, so callers can leave out whatever comes before or after
    // the part they care about.
    int traceCount(const std::string& text) const {
        return static_cast<int>(std::count_if(
            env.traceLines().begin(), env.traceLines().end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
};

TEST(MultiGameBanner, ShowsTheModeNameThenBuildsTheBoxes) {
    GameTestEnvironment env;
    engine::RefPtr<TestMultiGame> game = TestMultiGame::create();
    env.runLayer(game);
    ASSERT_NE(game->stageHeader, nullptr);
    // Glyphs are expected only where the resources can be loaded, which lets the case run in both
    // setups.
    EXPECT_EQ(game->stageHeader->title->glyphs.empty(), !GameTestEnvironment::resourcesAvailable());
    // Stops one frame short of the end: the banner must still be there and no box built. The next
    // single frame has to do both, remove the banner and build the boxes.
    env.stepFrames(StageHeader::DURATION - 1);
    EXPECT_NE(game->stageHeader, nullptr);
    EXPECT_EQ(game->entries[0].container, nullptr);
    env.stepFrames(1);
    EXPECT_EQ(game->stageHeader, nullptr);
    ASSERT_NE(game->entries[3].container, nullptr);
    ASSERT_NE(game->cornerRenderer, nullptr);
    EXPECT_EQ(game->cornerRenderer->zOrder(), 1);
    // The one-player layout on a 160-pixel screen: the outer corners stay square.
    EXPECT_EQ(game->cornerRenderer->vertices.size(), 4u * 2 * 4);
    EXPECT_EQ(game->gameFrames, 0) << "play waits for the mode to start it";
}

TEST_F(MultiGameCore, TimeLimitOutrunsALateEndingRequest) {
    struct Case {
        int endingOnFrame;
        int finishedOnFrame;
    };
    // With no request (-1) the minigame ends on frame 301. A request ends it 40 frames later, so
    // 10 gives 50 and 1 gives 41. For 280 that would be 320, which is past the limit, so 301 wins.
    for (const Case& c : {Case{-1, 301}, Case{10, 50}, Case{1, 41}, Case{280, 301}}) {
        TestMinigame* minigame = game->startShown(0);
        minigame->endingOnFrame = c.endingOnFrame;
        while (!minigame->finished) {
            runBox(0, 1);
        }
        EXPECT_EQ(minigame->frameCount, c.finishedOnFrame) << "ending on " << c.endingOnFrame;
        // The container and the entry each refer to the minigame, so both are cleared together to
        // give the next round an empty box. Clearing only one would leave the two disagreeing
        // about what the box holds.
        game->entries[0].container->setMinigame(nullptr);
        game->entries[0].minigame = nullptr;
    }
}

TEST_F(MultiGameCore, AMinigameDoesNotRunWhileFlickeringIn) {
    // The arguments are the box and the catalogue index. Passing -1 for the box picks a free one,
    // and -1 for the index draws one at random.
    game->addNewGame(0, 0);
    TestMinigame* minigame = game->minigameIn(0);
    EXPECT_EQ(minigame->setupCalls, 1);
    // Setup has already happened when the minigame is placed, but its first advance comes on the
    // fourth box frame and carries the number 1, so the flicker uses up none of its playing time.
    runBox(0, 3);
    EXPECT_EQ(minigame->advanceCalls, 0);
    runBox(0, 1);
    EXPECT_EQ(minigame->framesAdvanced, (std::vector<int>{1}));
}

TEST_F(MultiGameCore, FinishedBoxEmptiesOnceTheStaticCoversIt) {
    TestMinigame* minigame = game->startShown(0);
    minigame->succeeded = true;
    minigame->terminate();
    // The count is taken after terminate, so the three advances checked below can only come from
    // frames run after the end.
    int advanced = minigame->advanceCalls;
    runBox(0, 3);
    EXPECT_NE(game->entries[0].minigame, nullptr);
    EXPECT_EQ(minigame->advanceCalls, advanced + 3) << "advanced on while the static comes in";
    // The fourth frame is the one that empties the box. The entry has given the minigame up by
    // then, so nothing below may read through the local pointer.
    runBox(0, 1);
    EXPECT_EQ(game->entries[0].minigame, nullptr);
    // No draw is scripted for the wait in this case, so it is only checked to lie between 10 and
    // 39, both included.
    EXPECT_GE(game->entries[0].emptyCooldown, 10);
    EXPECT_LE(game->entries[0].emptyCooldown, 39);
    EXPECT_EQ(game->completed, (std::vector<int>{0}));
    EXPECT_EQ(env.audio().timesPlayed("multigame_roundfinish"), 1);
}

// A tap can end a minigame before it is shown: its verdict is still reported, once.
TEST_F(MultiGameCore, AMinigameFinishedWhileFlickeringInIsReportedOnce) {
    for (bool success : {true, false}) {
        game->completed.clear();
        game->failed.clear();
        // The verdict is captured by value because the factory stays stored in the game after this
        // round of the loop, when a reference to the loop variable would dangle.
        game->factory = [success](int) {
            engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
            minigame->terminateOnHoldWith = success;
            return minigame;
        };
        game->addNewGame(1, 0);
        // One display step leaves the box still flickering, since play begins on the fourth, so
        // the touch below ends a minigame that has not advanced yet.
        box(1)->advance();
        touchBegan(1, boxOrigin(1) + engine::Point(30, 30));
        touchEnded(1, boxOrigin(1) + engine::Point(30, 30));
        ASSERT_TRUE(game->minigameIn(1)->finished);
        // Sixty frames go far beyond the four needed to empty a box, so a verdict reported a
        // second time would show up as an extra element in the lists.
        for (int i = 0; i < 60; ++i) {
            runBox(1, 1);
        }
        EXPECT_EQ(game->entries[1].minigame, nullptr);
        EXPECT_EQ(game->completed, success ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(game->failed, success ? std::vector<int>{} : std::vector<int>{1});
        game->entries[1].emptyCooldown = 0;
    }
}

TEST_F(MultiGameCore, AVerdictFlippedAfterTheEndIsIgnored) {
    for (bool verdict : {true, false}) {
        game->completed.clear();
        game->failed.clear();
        TestMinigame* minigame = game->startShown(2);
        minigame->succeeded = verdict;
        // Once finished, the minigame gives the opposite verdict. The mode has to keep the one
        // that held at the end, so exactly one list grows, and it is the one for the first
        // verdict.
        minigame->verdictAfterFinish = !verdict;
        minigame->terminate();
        for (int i = 0; i < 60; ++i) {
            runBox(2, 1);
        }
        EXPECT_EQ(game->completed.size(), verdict ? 1u : 0u);
        EXPECT_EQ(game->failed.size(), verdict ? 0u : 1u);
        game->entries[2].emptyCooldown = 0;
    }
}

TEST_F(MultiGameCore, StartsAreTracedWithBoxIndexAndClass) {
    game->addNewGame(2, 6);
    EXPECT_EQ(traceCount("start box=2 index=6 MinigameZombies"), 1);
    TestMinigame* minigame = game->minigameIn(2);
    // Only the display is stepped here and this case never calls updateGame itself, so the trace
    // lines are checked without the box logic being run by hand.
    for (int i = 0; i < 7; ++i) {
        box(2)->advance();
    }
    minigame->succeeded = true;
    minigame->terminate();
    box(2)->advance();
    EXPECT_EQ(traceCount("result box=2 success"), 1);
}

TEST_F(MultiGameCore, RecentlyPlayedMinigamesAreRedrawn) {
    struct Case {
        int gameFrames;
        int expected;
    };
    // Index 5 was started at game frame 1000; the draws are 5, then 7.
    for (const Case& c : {Case{1000, 7}, Case{1360, 7}, Case{1361, 5}}) {
        // A stamp of -1000 puts every index more than 360 frames in the past even at game frame 0,
        // so only index 5, stamped next, can be refused.
        game->lastPlayedFrame.fill(-1000);
        game->lastPlayedFrame[5] = 1000;
        game->gameFrames = c.gameFrames;
        game->scriptedRandomNumbers = {5, 7};
        game->addNewGame(0, -1);
        EXPECT_EQ(game->entries[0].catalogueIndex, c.expected) << c.gameFrames;
        // The chosen index is stamped with the current game frame, which is why the stamps have to
        // be refilled at the top of each round.
        EXPECT_EQ(game->lastPlayedFrame[static_cast<size_t>(c.expected)], c.gameFrames);
    }
}

// After ten redraws the last draw is taken even if recently played, but a
// tilt minigame drawn then gives way to one drawn from the others.
TEST_F(MultiGameCore, ASecondTiltMinigameNeverJoinsARunningOne) {
    // Puts a tilt minigame in box 0 for the whole case, so that 13, 17 and 32 are to be avoided in
    // the draws below.
    game->addNewGame(0, 13);
    struct Case {
        std::vector<long> draws;
        int expected;
    };
    // In the first row 17, 32 and 13 are refused and 4 is accepted. In the second, ten refusals
    // are followed by an eleventh draw that needs no replacing. In the third the eleventh draw is
    // itself a tilt minigame, so one more number, 15, picks from the others: leaving out 13 moves
    // 14, 15 and 16 down to places 13, 14 and 15.
    const Case cases[] = {
        {{17, 32, 13, 4}, 4},
        {{17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 4}, 4},
        // 15 among the 33 minigames that need no tilt is index 16.
        {{17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 32, 15}, 16},
    };
    for (const Case& c : cases) {
        game->scriptedRandomNumbers.assign(c.draws.begin(), c.draws.end());
        // The box is drawn after the minigame. Box 0 is busy, so the candidates are 1, 2 and 3,
        // and the number 2 picks the last of them.
        game->scriptedRandomNumbers.push_back(2);
        game->addNewGame(-1, -1);
        // An empty script shows that the number of draws was exactly right, which the chosen index
        // alone would not.
        EXPECT_TRUE(game->scriptedRandomNumbers.empty()) << "every draw used, the box last";
        EXPECT_EQ(game->entries[3].catalogueIndex, c.expected);
        game->entries[3].container->setMinigame(nullptr);
        game->entries[3].minigame = nullptr;
        // Clears the stamps so that draws in the next row are refused for needing tilt and not for
        // having been played in the row before.
        game->lastPlayedFrame.fill(-1000);
    }
}

TEST_F(MultiGameCore, ADrawIsTheRandomNumberOverTheWholeCatalogue) {
    // Numbers past the catalogue wrap round: 43 gives 7, 71 gives 35 and 36020 gives 20.
    for (long draw : {0L, 35L, 36L + 7, 71L, 36L * 1000 + 20}) {
        // Both 35 and 71 lead to index 35, so without this reset the second would be refused as
        // recently played.
        game->lastPlayedFrame.fill(-1000);
        game->scriptedRandomNumbers = {draw};
        game->addNewGame(0, -1);
        EXPECT_EQ(game->entries[0].catalogueIndex, static_cast<int>(draw % TOTAL_MINIGAMES))
            << draw;
        game->entries[0].container->setMinigame(nullptr);
        game->entries[0].minigame = nullptr;
    }
}

TEST_F(MultiGameCore, WithoutARunningTiltMinigameTiltIsNotAvoided) {
    game->lastPlayedFrame.fill(-1000);
    // Index 17 needs tilt but no other minigame is running, so it is accepted at once. The 0 then
    // picks the first free box.
    game->scriptedRandomNumbers = {17, 0};
    game->addNewGame(-1, -1);
    EXPECT_EQ(game->entries[0].catalogueIndex, 17);
}

TEST_F(MultiGameCore, FreeBoxIsChosenAmongEmptyBoxesThatHaveCooledDown) {
    game->addNewGame(0, 1);
    // Box 2 holds nothing but is still waiting, and box 0 is busy, so neither can be chosen.
    game->entries[2].emptyCooldown = 5;
    // Candidates are boxes 1 and 3.
    game->scriptedRandomNumbers = {3, 1};
    // The scripted 3 is the catalogue index and the 1 picks the second candidate, which is box 3.
    // That both come out as 3 is a coincidence of the numbers chosen.
    game->addNewGame(-1, -1);
    EXPECT_EQ(game->entries[3].catalogueIndex, 3);
    EXPECT_NE(game->entries[3].minigame, nullptr);
    EXPECT_EQ(game->entries[1].minigame, nullptr);
}

TEST_F(MultiGameCore, WithEveryBoxBusyTheNewMinigameIsDropped) {
    game->addNewGame(0, 1);
    game->addNewGame(1, 2);
    game->addNewGame(2, 3);
    // Three boxes hold a minigame and the fourth is one frame short of ready, which is enough to
    // leave no box free.
    game->entries[3].emptyCooldown = 1;
    std::vector<Minigame*> before;
    for (const auto& entry : game->entries) {
        before.push_back(entry.minigame);
    }
    game->addNewGame(-1, 9);
    EXPECT_EQ(game->createdIndices.back(), 9) << "created, then dropped";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(game->entries[i].minigame, before[i]);
    }
    // A dropped minigame is neither stamped nor traced, so it does not count as played and can
    // still be drawn soon after.
    EXPECT_EQ(game->lastPlayedFrame[9], -1000);
    EXPECT_EQ(traceCount("index=9"), 0);
}

TEST_F(MultiGameCore, AGivenBoxIsUsedEvenWhenBusy) {
    game->addNewGame(0, 1);
    // Naming the box skips the search for a free one, so the second minigame replaces the first,
    // in the container as well as in the entry. With no frame between the two placements, one
    // start sound is expected.
    game->addNewGame(0, 2);
    EXPECT_EQ(game->entries[0].catalogueIndex, 2);
    EXPECT_EQ(box(0)->minigame, game->entries[0].minigame);
    EXPECT_EQ(env.audio().timesPlayed("multigame_roundstart"), 1);
}

TEST_F(MultiGameCore, HeartsAreOfferedOnlyWhenDueAndEnabled) {
    game->factory = [](int) {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        minigame->offersHeart = true;
        return minigame;
    };
    struct Case {
        bool enabled;
        int countdown;
        bool offered;
    };
    // An offer needs both conditions, hearts enabled and a countdown of 0. Each of the first two
    // rows breaks one of them.
    for (const Case& c : {Case{false, 0, false}, Case{true, 1, false}, Case{true, 0, true}}) {
        game->heartsEnabled = c.enabled;
        game->heartCountdown = c.countdown;
        game->addNewGame(0, 0);
        EXPECT_EQ(game->minigameIn(0)->add1UpCalls, c.offered ? 1 : 0);
        // An offer sets the countdown back to 1000, and it falls by one per game frame. Without an
        // offer, placing a minigame leaves it alone.
        EXPECT_EQ(game->heartCountdown, c.offered ? 1000 : c.countdown);
        EXPECT_EQ(game->minigameIn(0)->countdownOnLeft, true);
    }
}

// Sets up box 1 with a minigame that offers a heart, for the cases about collecting it.
class MultiGameHeart : public MultiGameCore {
protected:
    TestMinigame* startWithHeart() {
        game->factory = [](int) {
            engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
            minigame->offersHeart = true;
            return minigame;
        };
        // Both values have to be set before startShown, because the offer is decided while the
        // minigame is being placed.
        game->heartsEnabled = true;
        game->heartCountdown = 0;
        return game->startShown(1);
    }
    // The heart is 8 x 8 at (30, 40) of the box.
    engine::Point heartCentre() const { return boxOrigin(1) + engine::Point(34, 44); }
};

TEST_F(MultiGameHeart, AVisibleTouchHeartIgnoresOneUpCollected) {
    TestMinigame* minigame = startWithHeart();
    // For a heart that is collected by touch, the flag alone does nothing. It is the sprite being
    // hidden that makes the next frame collect it.
    minigame->oneUpCollected = true;
    runBox(1, 3);
    EXPECT_NE(minigame->oneUpSprite, nullptr);
    EXPECT_TRUE(game->hearts.empty());

    minigame->oneUpSprite->setVisible(false);
    runBox(1, 1);
    EXPECT_EQ(minigame->oneUpSprite, nullptr);
    ASSERT_EQ(game->hearts.size(), 1u);
    // The recorded place is the centre of the heart on the screen, the box's position plus 30 + 4
    // and 40 + 4, and not its corner.
    EXPECT_FLOAT_EQ(game->hearts[0].x, heartCentre().x);
    EXPECT_FLOAT_EQ(game->hearts[0].y, heartCentre().y);
    EXPECT_EQ(traceCount("heart box=1"), 1);
}

TEST_F(MultiGameHeart, AFingerWithinTenPixelsCollectsIt) {
    struct Case {
        float dx;
        bool collected;
    };
    // The heart spans x 30..38 of the box, so a finger counts from x 20 to 48.
    for (const Case& c :
         {Case{-13.5f, true}, Case{-14.5f, false}, Case{13.5f, true}, Case{14.5f, false}}) {
        game->hearts.clear();
        TestMinigame* minigame = startWithHeart();
        // The centre is at x 34 of the box, so the offsets put the finger at 20.5, 19.5, 47.5 and
        // 48.5: the first and third are inside the range, the others just outside.
        touchBegan(1, heartCentre() + engine::Point(c.dx, 0));
        runBox(1, 1);
        EXPECT_EQ(game->hearts.size(), c.collected ? 1u : 0u) << c.dx;
        EXPECT_EQ(minigame->oneUpSprite == nullptr, c.collected) << c.dx;
        // Lifts the finger so that it is not still active when the next round puts a new heart in
        // the box.
        touchEnded(1, heartCentre());
    }
}

TEST_F(MultiGameHeart, AFingerFromOutsideEveryBoxStillCollects) {
    TestMinigame* minigame = startWithHeart();
    // No box lies under this point, so no minigame gets a hold, yet the finger is still kept in
    // activeTouches. Hearts are checked against that list, which is how the later move can collect
    // one.
    engine::Point outside(160, 5);
    touchBegan(7, outside);
    ASSERT_EQ(game->activeTouches.size(), 1u);
    EXPECT_TRUE(minigame->holds.empty());
    runBox(1, 1);
    EXPECT_TRUE(game->hearts.empty());
    touchMoved(7, heartCentre());
    runBox(1, 1);
    EXPECT_EQ(game->hearts.size(), 1u);
    touchEnded(7, heartCentre());
    EXPECT_TRUE(game->activeTouches.empty());
}

TEST_F(MultiGameHeart, AFinishedMinigameKeepsItsHeart) {
    TestMinigame* minigame = startWithHeart();
    minigame->oneUpSprite->setVisible(false);
    minigame->oneUpCollected = true;
    // Both signs of collecting, the hidden sprite and the flag, are set before the end, so only
    // the finished state can be what keeps the heart from being counted.
    minigame->terminate();
    runBox(1, 1);
    EXPECT_TRUE(game->hearts.empty());
}

TEST_F(MultiGameCore, TouchesReachRotatedBoxesInTheirOwnSpace) {
    struct Case {
        int rotation;
        // Where box point (10.5, 20.5) lies, relative to the box's position.
        engine::Point offset;
    };
    // A quarter turn takes box point (x, y) to (y, -x), so (10.5, 20.5) lands at (20.5, -10.5),
    // and each further turn repeats the step. The halves keep the point in the middle of a pixel,
    // so small rounding errors in the rotation cannot change the 10 and 20 expected below.
    const Case cases[] = {
        {0, {10.5f, 20.5f}},
        {90, {20.5f, -10.5f}},
        {180, {-10.5f, -20.5f}},
        {270, {-20.5f, 10.5f}},
    };
    for (const Case& c : cases) {
        game->rotateBox(0, c.rotation);
        // The position is set after the rotation, so the offsets are measured from a known point
        // whatever rotateBox did to it.
        box(0)->setPosition(80, 130);
        TestMinigame* minigame = game->startShown(0);
        engine::Point at = engine::Point(80, 130) + c.offset;
        touchBegan(1, at);
        touchMoved(1, at + engine::Point(0, 3));
        touchEnded(1, at);
        ASSERT_EQ(minigame->holds.size(), 1u) << c.rotation;
        EXPECT_EQ(minigame->holds[0], (TestMinigame::TargetCall{0, 10, 20})) << c.rotation;
        EXPECT_EQ(minigame->releases.size(), 1u);
        EXPECT_EQ(game->entries[0].touch.get(), nullptr);
    }
}

TEST_F(MultiGameCore, TouchesGoToTheFirstBoxHoldingAMinigameUnderThem) {
    TestMinigame* minigame = game->startShown(3);
    touchBegan(1, boxOrigin(2) + engine::Point(5, 5));
    EXPECT_EQ(game->entries[2].touch.get(), nullptr) << "an empty box takes no touch";
    // Fractions are cut off and not rounded, so 76.9 and 89.9 arrive as 76 and 89.
    touchBegan(2, boxOrigin(3) + engine::Point(76.9f, 89.9f));
    ASSERT_EQ(minigame->holds.size(), 1u);
    EXPECT_EQ(minigame->holds[0], (TestMinigame::TargetCall{0, 76, 89}));
    // The finger on the empty box is counted too: being tracked does not depend on a box having
    // taken the touch.
    EXPECT_EQ(game->activeTouches.size(), 2u);
}

TEST_F(MultiGameCore, ASecondFingerInTheSameBoxTakesItOver) {
    TestMinigame* minigame = game->startShown(0);
    touchBegan(1, boxOrigin(0) + engine::Point(10, 10));
    touchBegan(2, boxOrigin(0) + engine::Point(50, 50));
    touchMoved(1, boxOrigin(0) + engine::Point(12, 12));
    EXPECT_TRUE(minigame->moves.empty()) << "the first finger no longer moves anything";
    // Only the finger that owns the box can release it. The first one lost it to the second, so
    // lifting it must not end the hold.
    touchEnded(1, boxOrigin(0) + engine::Point(12, 12));
    EXPECT_TRUE(minigame->releases.empty());
    // A finger that leaves the box keeps control of it, with its position held to the edge: x -20
    // becomes 0 while y 60 is unchanged.
    touchMoved(2, boxOrigin(0) + engine::Point(-20, 60));
    EXPECT_EQ(minigame->moves, (std::vector<TestMinigame::TargetCall>{{0, 0, 60}}));
    touchEnded(2, boxOrigin(0));
    EXPECT_EQ(minigame->releases, (std::vector<int>{0}));
    EXPECT_TRUE(game->activeTouches.empty());
}

// The box's position of a finger far off the screen would not fit an int.
TEST_F(MultiGameCore, AFingerDraggedFarPastTheWindowMovesToItsEdge) {
    TestMinigame* minigame = game->startShown(0);
    touchBegan(1, boxOrigin(0) + engine::Point(10, 10));
    // This goes to the director in window coordinates, where y grows downwards. The position has
    // to be limited before it becomes an int, as C++ leaves converting a float outside the int
    // range undefined.
    engine::Director::shared().handleTouchMoved(1, {1e30f, 1e30f});
    EXPECT_EQ(minigame->moves, (std::vector<TestMinigame::TargetCall>{{0, 77, 0}}))
        << "the window's bottom-right corner, right of and below the box";
}

TEST_F(MultiGameCore, ACancelledTouchIsLetGoLikeAnEndedOne) {
    TestMinigame* minigame = game->startShown(0);
    touchBegan(1, boxOrigin(0) + engine::Point(10, 10));
    // The position given with a cancel is outside the box, and the hold is still released.
    engine::Director::shared().handleTouchCancelled(1, {0, 0});
    EXPECT_EQ(minigame->releases, (std::vector<int>{0}));
    EXPECT_EQ(game->entries[0].touch.get(), nullptr);
    EXPECT_TRUE(game->activeTouches.empty());
}

TEST_F(MultiGameCore, TouchesAreIgnoredBeforeTheStartAndWhilePaused) {
    TestMinigame* minigame = game->startShown(0);
    game->started = false;
    touchBegan(1, boxOrigin(0) + engine::Point(10, 10));
    game->started = true;
    game->openPauseMenu();
    touchBegan(2, boxOrigin(0) + engine::Point(10, 10));
    EXPECT_TRUE(minigame->holds.empty());
    EXPECT_TRUE(game->activeTouches.empty());
    game->closePauseMenu();

    // This touch starts during play and the pause comes while it is held. Its move is lost, but
    // its release must arrive, or the minigame would go on believing it is held.
    touchBegan(3, boxOrigin(0) + engine::Point(10, 10));
    game->openPauseMenu();
    touchMoved(3, boxOrigin(0) + engine::Point(20, 20));
    EXPECT_TRUE(minigame->moves.empty());
    touchEnded(3, boxOrigin(0));
    EXPECT_EQ(minigame->releases.size(), 1u) << "a release always gets through";
}

TEST_F(MultiGameCore, TiltFollowsTheBoxRotation) {
    struct Case {
        int rotation;
        float tilt;
    };
    // The two angles differ in size and sign, so a mixed-up axis or a missing minus shows in the
    // result.
    game->tiltX = 30;
    game->tiltY = -10;
    for (const Case& c : {Case{0, 30}, Case{90, -10}, Case{180, -30}, Case{270, 10}, Case{45, 7}}) {
        game->rotateBox(1, c.rotation);
        TestMinigame* minigame = game->startShown(1);
        // The 7 is a marker. At 45 degrees, which is no quarter turn, nothing is written and the
        // marker must survive.
        minigame->tilt = 7;
        runBox(1, 1);
        EXPECT_FLOAT_EQ(minigame->tilt, c.tilt) << c.rotation;
    }
}

TEST_F(MultiGameCore, AccelerationGivesTiltAngles) {
    struct Case {
        engine::Acceleration reading;
        float tiltX;
        float tiltY;
    };
    // These are the sine and cosine of 30 degrees, so each reading built from them has length 1
    // (0.25 + 0.75).
    const double s = 0.5;
    const double c = std::sqrt(0.75);
    const Case cases[] = {
        {{0, 0, -1, 0}, 0, 0},
        {{-s, 0, -c, 0}, 30, 0},  // lying flat, tipped to the right
        {{0, -s, -c, 0}, 0, 30},  // lying flat, tipped forward
        {{-s, -c, 0, 0}, 30, 60}, // upright, turned
    };
    for (const Case& k : cases) {
        // The rows share one game with no reset between them, so each angle must follow from the
        // latest reading alone.
        game->onAcceleration(k.reading);
        EXPECT_NEAR(game->tiltX, k.tiltX, 1e-3) << k.reading.x << "," << k.reading.y;
        EXPECT_NEAR(game->tiltY, k.tiltY, 1e-3) << k.reading.x << "," << k.reading.y;
    }
}

// With no weight either way the first (flat) angle is taken, never a NaN.
TEST_F(MultiGameCore, AReadingWithNoBlendWeightTakesTheFlatAngle) {
    game->onAcceleration({1, 0, 0, 0});
    EXPECT_NEAR(game->tiltX, -90, 1e-3);
    EXPECT_TRUE(std::isfinite(game->tiltY));
    game->onAcceleration({0, 1, 0, 0});
    EXPECT_NEAR(game->tiltY, -90, 1e-3);
    EXPECT_TRUE(std::isfinite(game->tiltX));
    // With all three axes at zero there is no direction to measure, so the angles only have to be
    // finite.
    game->onAcceleration({0, 0, 0, 0});
    EXPECT_TRUE(std::isfinite(game->tiltX));
    EXPECT_TRUE(std::isfinite(game->tiltY));
}

TEST_F(MultiGameCore, ShakeNeedsAChangeAboveTheThreshold) {
    struct Case {
        engine::Acceleration reading;
        bool shakes;
    };
    const Case cases[] = {
        {{0.19, 0, 0, 0}, false},
        {{0.19, 0.1, 0.1, 0}, false}, // 0.02 from the last reading
        {{0.19, 0.1, 0.31, 0}, true}, // 0.0441
    };
    // The change is measured as a sum of squares against the previous reading, so the order of the
    // rows matters: 0.1 on two axes gives 0.02, and 0.21 on one axis gives 0.0441.
    for (const Case& c : cases) {
        // Any value but 0 would do here. It makes sure that a 0 found afterwards was set by this
        // very reading.
        game->framesSinceShake = 100;
        game->onAcceleration(c.reading);
        EXPECT_EQ(game->framesSinceShake == 0, c.shakes) << c.reading.z;
    }
}

TEST_F(MultiGameCore, ShakenLastsFiveGameFrames) {
    TestMinigame* minigame = game->startShown(0);
    game->onAcceleration({0.5, 0, 0, 0});
    std::vector<bool> shaken;
    for (int i = 0; i < 6; ++i) {
        stepGameFrames(1);
        shaken.push_back(minigame->shaken);
    }
    EXPECT_EQ(shaken, (std::vector<bool>{true, true, true, true, true, false}));
}

TEST(MultiGameClock, TimeStringReadsMinutesAndSecondsAndStopsAt9859) {
    GameTestEnvironment env;
    engine::RefPtr<TestMultiGame> game = TestMultiGame::create();
    struct Case {
        int frames;
        const char* text;
    };
    // Thirty game frames make a second: 1950 / 30 = 65 s, or 01:05. The last second shown is 98 *
    // 60 + 59 = 5939, and anything later keeps that text.
    const Case cases[] = {
        {0, "00:00"},        {29, "00:00"},        {1950, "01:05"},      {599 * 30, "09:59"},
        {600 * 30, "10:00"}, {5939 * 30, "98:59"}, {5940 * 30, "98:59"}, {7000 * 30, "98:59"},
    };
    for (const Case& c : cases) {
        game->gameFrames = c.frames;
        EXPECT_EQ(game->timeString(), c.text) << c.frames;
    }
}

TEST_F(MultiGameCore, OneGameFrameOnFiveOfSixDisplayFrames) {
    env.stepFrames(60);
    EXPECT_EQ(game->gameFrames, 50);
    EXPECT_EQ(game->manageGamesCalls, 50);
    EXPECT_EQ(game->heartCountdown, 950);
}

TEST_F(MultiGameCore, PauseStopsTheClockAndTheBoxes) {
    TestMinigame* minigame = game->startShown(0);
    engine::Director::shared().handleBackKey();
    ASSERT_TRUE(game->isPaused());
    PauseMenu* menu = game->pauseMenu;
    EXPECT_EQ(menu->zOrder(), 3);
    game->openPauseMenu();
    EXPECT_EQ(game->pauseMenu, menu) << "a second request is ignored";
    int frames = game->gameFrames;
    int advanced = minigame->advanceCalls;
    engine::SpriteFrame* staticFrame = box(0)->staticSprite->displayFrame();
    env.stepFrames(30);
    EXPECT_EQ(game->gameFrames, frames);
    EXPECT_EQ(minigame->advanceCalls, advanced);
    EXPECT_EQ(box(0)->staticSprite->displayFrame(), staticFrame);
    game->closePauseMenu();
    EXPECT_FALSE(game->isPaused());
    // Any six display frames in a row contain exactly one that is skipped, so five game frames
    // pass wherever in the cycle the pause ended.
    env.stepFrames(6);
    EXPECT_EQ(game->gameFrames, frames + 5);
}

TEST_F(MultiGameCore, PauseMenuChoicesActAfterBlinking) {
    struct Case {
        float aboveChoice;
        bool endGame;
    };
    // Continue comes first because endGameEarlyCalls is never reset: its row expects 0 calls and
    // the next expects 1.
    for (const Case& c : {Case{7, false}, Case{7, true}}) {
        game->openPauseMenu();
        PauseMenu* menu = game->pauseMenu;
        Text* choice = c.endGame ? menu->endGameText : menu->continueText;
        touchBegan(1, {80, choice->position().y + c.aboveChoice});
        // The finger is lifted away from the choice, which stays chosen all the same. It then
        // takes 21 frames to act, so the game is still paused after 20.
        touchEnded(1, {80, 0});
        ASSERT_EQ(menu->chosen, choice);
        env.stepFrames(20);
        EXPECT_TRUE(game->isPaused());
        env.stepFrames(1);
        EXPECT_FALSE(game->isPaused());
        EXPECT_EQ(game->endGameEarlyCalls, c.endGame ? 1 : 0);
    }
}

TEST_F(MultiGameCore, GameOverFreezesTheBoxesAndHandsOverToTheResults) {
    TestMinigame* minigame = game->startShown(0);
    minigame->startSoundLoop("helicopter_chopping");
    unsigned loop = minigame->soundLoopId;
    int frameCount = minigame->frameCount;
    game->gameOver = true;
    // The minigame plays on for two more game frames after the game is over, though its sound loop
    // has already stopped.
    stepGameFrames(2);
    EXPECT_FALSE(env.audio().isPlaying(loop));
    EXPECT_EQ(minigame->frameCount, frameCount + 2);
    // Steps until the counter itself reads 40, because a display frame does not always bring a
    // game frame. The results must appear when it reaches 41, not before.
    while (game->framesSinceGameOver < 40) {
        env.stepFrames(1);
    }
    EXPECT_EQ(minigame->frameCount, frameCount + 2) << "frozen from the third frame";
    EXPECT_FALSE(game->resultsShown);
    while (game->framesSinceGameOver < 41) {
        env.stepFrames(1);
    }
    EXPECT_TRUE(game->resultsShown);
    EXPECT_EQ(traceCount("scene GameFinished"), 1);
    // The counter passing 41 must not open the results again, so the trace still holds one line.
    env.stepFrames(30);
    EXPECT_EQ(traceCount("scene GameFinished"), 1);
    EXPECT_NE(env.scene()->children().front().get(), game.get());
}

TEST_F(MultiGameCore, EndGameEarlyShortensTheWait) {
    game->endGameEarly();
    int displayFrames = 0;
    // The bound of 100 makes the case fail instead of looping for ever if the results never come.
    while (!game->resultsShown && displayFrames < 100) {
        env.stepFrames(1);
        ++displayFrames;
    }
    EXPECT_EQ(game->framesSinceGameOver, 41);
    // Fourteen display frames hold at most twelve game frames, so a counter that reads 41 by then
    // cannot have started from 0.
    EXPECT_LE(displayFrames, 14);
}

// Leaving the layer (as "end game" from the tutorial does) silences every minigame.
TEST_F(MultiGameCore, NoSoundLoopOutlivesTheLayer) {
    TestMinigame* minigame = game->startShown(1);
    minigame->startSoundLoop("island_waterflow");
    unsigned loop = minigame->soundLoopId;
    game->startShown(2)->startSoundLoop("unscrew_whirr");
    unsigned other = game->minigameIn(2)->soundLoopId;
    // Taking a minigame out of its container stops its own loop at once and leaves the one in box
    // 2 playing.
    game->entries[1].container->setMinigame(nullptr);
    game->entries[1].minigame = nullptr;
    EXPECT_FALSE(env.audio().isPlaying(loop));
    EXPECT_TRUE(env.audio().isPlaying(other));
    engine::RefPtr<engine::Scene> next = engine::Scene::create();
    engine::Director::shared().replaceScene(next, 0);
    env.stepFrames(1);
    EXPECT_FALSE(env.audio().isPlaying(other));
}

} // namespace

namespace {

// The waiting modes count every display frame on the frame clock from the
// one on which the banner ends, so idle frames fall alike in every mode.
TEST(MultiGameFrameClock, EveryWaitingModeCountsFromTheFrameTheBannerEnds) {
    for (auto create : {createChallengeMode, createTutorialMode, createTwoPlayerMode}) {
        GameTestEnvironment env;
        engine::RefPtr<engine::Layer> mode = create();
        env.runLayer(mode);
        // The clock is compared with its value at this point and not with a fixed number, so the
        // case does not depend on where it stood when the mode was created.
        int before = getMegaglobalFrameNumber();
        env.stepFrames(StageHeader::DURATION - 1);
        EXPECT_EQ(getMegaglobalFrameNumber(), before) << "the banner keeps the clock still";
        env.stepFrames(1);
        EXPECT_EQ(getMegaglobalFrameNumber(), before + 1);
        env.stepFrames(10);
        EXPECT_EQ(getMegaglobalFrameNumber(), before + 11);
    }
}

} // namespace
