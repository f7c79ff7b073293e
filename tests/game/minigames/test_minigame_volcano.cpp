/*
 * Checks a box about keeping a falling figure out of the lava: it counts as won from the start and
 * is lost when he sinks in. Catching, settling and falling are worked out in driver steps, so
 * tests step after a finger call before they look at him. Once caught he follows the finger
 * through an offset that shrinks to zero, and his sprite sits 6 to the left of and 3 above the
 * finger plus that offset.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameVolcano.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int VOLCANO_INDEX = 20;

class VolcanoTest : public GameTest {
protected:
    void SetUp() override { srand48(21); }

    engine::Point guy() const { return volcano.guySprite->position(); }

    MinigameDriver driver{minigameByIndex(VOLCANO_INDEX)};
    MinigameVolcano& volcano = static_cast<MinigameVolcano&>(driver.minigame());
};

TEST_F(VolcanoTest, LeftAloneHeFallsFasterAndFasterIntoTheLavaAndTheBoxIsLost) {
    driver.stepFrames(20);
    EXPECT_FLOAT_EQ(volcano.fallSpeed, -0.6f);
    EXPECT_TRUE(volcano.succeeded);
    // The loop stops on the very frame he starts to die, so frameCount below is that frame;
    // anything from 60 to 70 is accepted.
    while (!volcano.dying) {
        driver.step();
    }
    EXPECT_FALSE(volcano.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("volcano_die"), 1);
    int diedOn = volcano.frameCount;
    EXPECT_NEAR(diedOn, 65, 5);
    // Sunk into the lava, he burns for ten frames and the box is lost at once.
    EXPECT_LT(guy().y, 57 - 12 + 1);
    driver.stepFrames(9);
    EXPECT_FALSE(volcano.finished);
    driver.step();
    EXPECT_TRUE(volcano.finished);
    EXPECT_FALSE(volcano.succeededWhenFinished());
    EXPECT_FALSE(volcano.guySprite->isVisible());
    EXPECT_EQ(volcano.frameCount, diedOn + 10);
}

TEST_F(VolcanoTest, CaughtByTheEndOfHisRopeHeIsHeldUpAndTheBoxIsWonAtTheTimeLimit) {
    // Ten frames of falling come first, so the catch has to stop a fall already under way.
    driver.stepFrames(10);
    volcano.fingerHold(30, 70);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(volcano.succeededWhenFinished());
    EXPECT_EQ(volcano.frameCount, Minigame::TIME_LIMIT + 1);
    // Settled onto the finger: its rope's end under the fingertip.
    EXPECT_EQ(guy(), (engine::Point{30 - 6, 70 + 3}));
    EXPECT_EQ(env.audio().timesPlayed("volcano_die"), 0);
}

TEST_F(VolcanoTest, HeSettlesOntoTheFingerTwoPixelsAFrameAndARisingFingerClosesTheGapAtOnce) {
    volcano.fingerHold(30, 60);
    driver.step();
    // Caught at his top-left corner (18, 90): 12 to the left of the finger and 30 above it.
    EXPECT_EQ(volcano.grabOffsetX, -10);
    EXPECT_EQ(volcano.grabOffsetY, 28);
    EXPECT_EQ(guy(), (engine::Point{30 - 10 - 6, 60 + 28 + 3}));
    // The finger rises by 5. Settling takes the offset from 28 to 26 and the rise takes it on to
    // 21, so he still comes down to the finger instead of being lifted along with it.
    volcano.fingerMove(30, 65);
    driver.step();
    EXPECT_EQ(volcano.grabOffsetY, 26 - 5);
}

struct ReachCase {
    int x, y;
    bool catches;
};

// He starts with his top-left corner at (18, 90): the catch point is (28, 75).
TEST_F(VolcanoTest, OnlyAFingerWithinReachOfTheRopesEndCatchesHim) {
    // A finger at 58 is 30 to the right of the catch point and catches, 59 is one too far, and 0
    // is 28 away on the left. The reach is longer downwards: 21 is 54 below the point and still
    // catches.
    const ReachCase cases[] = {
        {58, 75, true}, {59, 75, false}, {28, 30, true}, {28, 21, true}, {0, 75, true},
    };
    for (const ReachCase& c : cases) {
        // Each case gets a new box, as a catch or a frame of falling would move the catch point
        // for the next one.
        MinigameDriver fresh(minigameByIndex(VOLCANO_INDEX));
        auto& game = static_cast<MinigameVolcano&>(fresh.minigame());
        game.fingerHold(c.x, c.y);
        fresh.step();
        EXPECT_EQ(game.grabbed, c.catches) << c.x << ", " << c.y;
    }
}

TEST_F(VolcanoTest, TouchesInTheLavaBandAreIgnored) {
    // A touch at height 19 is not even recorded as held, so there is no finger to test for a
    // catch. Height 21, among the reach cases, does count.
    volcano.fingerHold(30, 19);
    driver.step();
    EXPECT_FALSE(volcano.targets[0].held);
    EXPECT_FALSE(volcano.grabbed);
}

TEST_F(VolcanoTest, AMissedFingerCatchesHimOnceItComesWithinReachAndEachNewTouchTestsAgain) {
    // This is 48 to the right of the catch point, beyond the 30 allowed.
    volcano.fingerHold(76, 89);
    driver.step();
    EXPECT_FALSE(volcano.grabbed);
    volcano.fingerMove(28, 75);
    driver.step();
    EXPECT_TRUE(volcano.grabbed) << "the test is made every frame while the finger is down";
    volcano.fingerRelease();
    // No step follows, so the old catch is gone and the new touch has not been tested yet.
    volcano.fingerHold(28, 75);
    EXPECT_FALSE(volcano.grabbed);
}

TEST_F(VolcanoTest, HeCannotBeDraggedOffTheSidesButCanBeDraggedIntoTheLava) {
    volcano.fingerHold(30, 70);
    // He starts about 20 above the finger and closes 2 a frame, so twenty frames settle him and
    // the places below follow from the finger alone.
    driver.stepFrames(20);
    volcano.fingerMove(76, 70);
    driver.step();
    // The stored finger position itself is held at 67, and he follows that instead of the real 76.
    EXPECT_EQ(volcano.targets[0].lastX, 67);
    EXPECT_FLOAT_EQ(guy().x, 67 - 6);
    // With the finger at 40 he would hang at 43, lower than the 46 he is under when he dies in the
    // first test.
    volcano.fingerMove(30, 40);
    driver.step();
    EXPECT_TRUE(volcano.dying);
    EXPECT_FALSE(volcano.succeeded);
}

TEST_F(VolcanoTest, TheHeartBobsUpOutOfTheLava) {
    MinigameDriver withHeart(minigameByIndex(VOLCANO_INDEX), false, true);
    Minigame& game = withHeart.minigame();
    // This has to stop the test on failure, since the lines below read through the pointer.
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().y, -10);
    // The heart is still at its starting height after 80 frames; the next 16 lift it by more than
    // 10 pixels and at most 16.
    withHeart.stepFrames(80);
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().y, -10);
    withHeart.stepFrames(16);
    EXPECT_GT(game.oneUpSprite->position().y, 0);
    EXPECT_LE(game.oneUpSprite->position().y, 6);
}

TEST_F(VolcanoTest, TheLavaScrollsAndWrapsEveryTwentyPixels) {
    // The lava moves one pixel left a frame: -19 is the last place before the wrap, and the
    // twentieth frame shows 0 instead of -20.
    driver.stepFrames(19);
    EXPECT_FLOAT_EQ(volcano.lava->position().x, -19);
    driver.step();
    EXPECT_FLOAT_EQ(volcano.lava->position().x, 0);
}

} // namespace
