/*
 * Plays the unscrewing box through a test driver and checks the nut's turning, height, picture,
 * fall and sounds. Sideways finger moves become spin at 1.8 units a pixel, the spin adds to
 * `turned`, and `turned` sets the nut's height and frame until it passes 520 and the nut drops
 * off. The helpers keep one order: a touch first, then for each frame a finger move followed by a
 * driver step. Touch and release take no frame of their own, so swipes can follow each other
 * without the spin running down between them.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameUnscrew.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int UNSCREW_INDEX = 19;
constexpr engine::Point NUT_START{17, 65};

class UnscrewTest : public GameTest {
protected:
    void SetUp() override { srand48(19); }

    void touch(int x) {
        // Kept so that a later drag() carries on from where the finger is; one touch may be
        // followed by several drags.
        fingerX = x;
        game.fingerHold(x, 45);
    }

    // The finger goes down at x and then moves `step` pixels each frame
    // (negative is to the left) for `frames` frames, staying down.
    void swipe(int x, int step, int frames) {
        touch(x);
        drag(step, frames);
    }

    void drag(int step, int frames) {
        for (int i = 0; i < frames; ++i) {
            fingerX += step;
            // The move comes before the step, because the step turns the distance moved since the
            // last frame into spin: 5 pixels make 9 units.
            game.fingerMove(fingerX, 45);
            driver.step();
        }
    }

    // Left swipes across the box, one after another, stopping on the frame
    // the nut comes off.
    void unscrewCompletely() {
        // The time limit ends the loop if the nut stays on, and the caller's check of `succeeded`
        // then fails instead of the test hanging.
        while (!game.succeeded && game.frameCount < Minigame::TIME_LIMIT) {
            touch(76);
            // Ten moves of 7 pixels take the finger from 76 to 6 and give 12.6 units each, 126 a
            // swipe, so the nut comes off during the fifth swipe. Testing for success before each
            // move leaves the nut where it came off, before it has fallen at all.
            for (int i = 0; i < 10 && !game.succeeded; ++i) {
                drag(-7, 1);
            }
            game.fingerRelease();
        }
    }

    // Compares the shown frame with the four nut frames in the shared cache. The fallback text
    // matches no nut name, so an unexpected frame fails a test with a readable message.
    std::string nutFrameName() {
        auto& cache = engine::SpriteFrameCache::shared();
        for (int i = 1; i <= 4; ++i) {
            std::string name = "unscrew_nut" + std::to_string(i);
            if (game.nut->displayFrame() == cache.spriteFrameByName(name)) {
                return name;
            }
        }
        return "another frame";
    }

    // Declared before `game`, which refers to the minigame held here: members are initialised in
    // the order they are declared. The cast below is unchecked, so the index has to be the one for
    // MinigameUnscrew.
    MinigameDriver driver{minigameByIndex(UNSCREW_INDEX)};
    MinigameUnscrew& game = static_cast<MinigameUnscrew&>(driver.minigame());
    int fingerX = 0;
};

TEST_F(UnscrewTest, TheNutWaitsAtTheTopOfTheBoltAndIsLostUntouched) {
    EXPECT_EQ(game.nut->position(), NUT_START);
    EXPECT_EQ(nutFrameName(), "unscrew_nut1");
    EXPECT_TRUE(game.drawsOffscreen);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    // A box that nothing decides early finishes on the frame after the limit, hence the + 1.
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(game.nut->position(), NUT_START);
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 0);
    EXPECT_EQ(env.audio().timesPlayed("unscrew_land"), 0);
}

TEST_F(UnscrewTest, LeftSwipesScrewTheNutOffTheEndAndItDropsSpinningForTheWin) {
    unscrewCompletely();
    ASSERT_TRUE(game.succeeded);
    EXPECT_GT(game.turned, 520);
    float offAt = game.nut->position().y;
    // The nut drops a whole pixel for every ten units. After 42 frames at 12.6 units `turned` is
    // about 529.2, which gives 52 pixels and a height of 65 - 52 = 13.
    EXPECT_EQ(offAt, NUT_START.y - static_cast<float>(static_cast<int>(game.turned * 0.1f)));
    EXPECT_LE(offAt, NUT_START.y - 52);

    // It falls 1, 2, 3 ... pixels a frame, turning twice as many degrees.
    float fallen = 0;
    for (int speed = 1; speed <= 10; ++speed) {
        driver.step();
        fallen += static_cast<float>(speed);
        EXPECT_FLOAT_EQ(game.nut->position().y, offAt - fallen);
        EXPECT_FLOAT_EQ(game.nut->rotation(), 2 * fallen);
    }
    EXPECT_EQ(env.audio().timesPlayed("unscrew_land"), 0);
    // Ten frames of falling have taken the nut 55 pixels down. The landing sounds on the eleventh,
    // and the ending starts ten frames later; stepping 9 and then 1 pins the exact frame.
    driver.step();
    EXPECT_EQ(env.audio().timesPlayed("unscrew_land"), 1);
    driver.stepFrames(9);
    EXPECT_FALSE(game.ending);
    driver.step();
    EXPECT_TRUE(game.ending);

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(env.audio().timesPlayed("unscrew_land"), 1);
}

TEST_F(UnscrewTest, RightSwipesLiftTheNutSixPixelsAtMostAndLose) {
    for (int round = 0; round < 10; ++round) {
        // Each move of 8 pixels gives -14.4 units, so the first round meets the stop at -60 on its
        // fifth frame and the later rounds only push against it.
        swipe(0, 8, 9);
        game.fingerRelease();
        EXPECT_GE(game.turned, -60);
        EXPECT_LE(game.nut->position().y, NUT_START.y + 6);
    }
    EXPECT_FLOAT_EQ(game.turned, -60);
    EXPECT_EQ(game.nut->position(), (engine::Point{17, 71}));
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
}

// The nut's frame is floor(turned / 10) taken round four frames, so below
// zero it keeps counting down 4, 3, 2, 1, 4 ... and back up the same way.
// A finger moving 5 pixels a frame spins it 9 units a frame.
TEST_F(UnscrewTest, TheNutKeepsTurningThroughItsFramesPastZeroBothWays) {
    struct Shown {
        float turned;
        const char* frame;
        float y;
    };
    // The height is cut toward zero while the frame number is rounded down, so they part below
    // zero: at -9 the nut is still at 65 but has already gone from frame 1 back to frame 4. The
    // seventh move would reach -63 and is held at -60.
    const std::vector<Shown> upTheThread = {
        {-9, "unscrew_nut4", 65},  {-18, "unscrew_nut3", 66}, {-27, "unscrew_nut2", 67},
        {-36, "unscrew_nut1", 68}, {-45, "unscrew_nut4", 69}, {-54, "unscrew_nut3", 70},
        {-60, "unscrew_nut3", 71},
    };
    touch(10);
    for (const Shown& shown : upTheThread) {
        drag(5, 1);
        EXPECT_FLOAT_EQ(game.turned, shown.turned);
        EXPECT_EQ(nutFrameName(), shown.frame) << "turned " << shown.turned;
        EXPECT_FLOAT_EQ(game.nut->position().y, shown.y) << "turned " << shown.turned;
    }
    game.fingerRelease();
    // The spin runs down from 9 units a frame while the nut stays at the top.
    driver.stepFrames(18);
    // The 18 frames are 9 / 0.5. The stop holds `turned` at -60 even while there is spin left.
    EXPECT_FLOAT_EQ(game.spinSpeed, 0);
    EXPECT_FLOAT_EQ(game.turned, -60);

    // This way starts from -60, which is no multiple of 9, so the values are not the first list
    // reversed. Both -6 and 3 give a height of 65, as neither makes a whole pixel.
    const std::vector<Shown> downTheThread = {
        {-51, "unscrew_nut3", 70}, {-42, "unscrew_nut4", 69}, {-33, "unscrew_nut1", 68},
        {-24, "unscrew_nut2", 67}, {-15, "unscrew_nut3", 66}, {-6, "unscrew_nut4", 65},
        {3, "unscrew_nut1", 65},   {12, "unscrew_nut2", 64},  {21, "unscrew_nut3", 63},
        {30, "unscrew_nut4", 62},  {39, "unscrew_nut4", 62},  {48, "unscrew_nut1", 61},
    };
    touch(70);
    for (const Shown& shown : downTheThread) {
        drag(-5, 1);
        EXPECT_FLOAT_EQ(game.turned, shown.turned);
        EXPECT_EQ(nutFrameName(), shown.frame) << "turned " << shown.turned;
        EXPECT_FLOAT_EQ(game.nut->position().y, shown.y) << "turned " << shown.turned;
    }
}

TEST_F(UnscrewTest, AFastSpinCarriesOnAfterTheFingerLiftsAndCanTakeTheNutOff) {
    // 10 pixels a frame is past the fastest spin: 15 units a frame.
    swipe(76, -10, 7);
    // 10 * 1.8 would be 18, but the spin is capped at 15; seven frames of it make 105.
    EXPECT_FLOAT_EQ(game.spinSpeed, 15);
    EXPECT_FLOAT_EQ(game.turned, 105);
    game.fingerRelease();
    swipe(76, -10, 7);
    game.fingerRelease();
    // No frame ran between the release and the second touch, so this is 2 * 105 with nothing added
    // by coasting.
    ASSERT_FLOAT_EQ(game.turned, 210);

    // Coasting from 15 covers 14.5 + 14 + ... + 0.5 = 217.5 units: not enough.
    driver.stepFrames(40);
    EXPECT_FLOAT_EQ(game.spinSpeed, 0);
    EXPECT_FLOAT_EQ(game.turned, 427.5f);
    EXPECT_FALSE(game.succeeded);

    // Four frames add 60 and leave 487.5. Coasting then adds 14.5, 14 and 13.5, so the third frame
    // passes 520 at 529.5.
    swipe(76, -10, 4);
    game.fingerRelease();
    float released = game.turned;
    ASSERT_LT(released, 520);
    for (int frame = 1; !game.succeeded; ++frame) {
        // A spin of 15 is used up after 30 frames; a nut still on by then would stay on, and the
        // loop has to stop.
        ASSERT_LE(frame, 30);
        driver.step();
        EXPECT_FLOAT_EQ(game.spinSpeed, 15 - 0.5f * static_cast<float>(frame));
    }
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
}

// A finger slower than the spin brakes it by 2 whole units a frame, and the
// fraction goes at the first step; a faster finger takes over at once.
TEST_F(UnscrewTest, TheSpinFollowsAFasterFingerAtOnceAndASlowerOneInWholeSteps) {
    struct Case {
        int step;
        float spinSpeed;
    };
    // The finger's speed is the step times 1.8. A still finger takes 5.4 to 3, then 1, then 0 and
    // not -1. Against a step of -2, worth 3.6, the braking goes from 5 to 3, which is below the
    // finger, so the next frame jumps up to 3.6. The other direction is a mirror image: -7.2
    // brakes to -5.
    const std::vector<Case> cases = {
        {-3, 5.4f}, {0, 3},  {0, 1},  {0, 0},     {-10, 15},  {-2, 13}, {-2, 11}, {-2, 9},
        {-2, 7},    {-2, 5}, {-2, 3}, {-2, 3.6f}, {4, -7.2f}, {1, -5},  {0, -3},
    };
    touch(60);
    for (const Case& next : cases) {
        drag(next.step, 1);
        EXPECT_FLOAT_EQ(game.spinSpeed, next.spinSpeed) << "after a step of " << next.step;
    }
}

TEST_F(UnscrewTest, TheWhirrPlaysOncePerTouchWhenTheSpinPassesTen) {
    swipe(70, -5, 6); // 9 units a frame: too slow
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 0);
    drag(-6, 1); // 10.8
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 1);
    drag(-8, 3);
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 1);
    game.fingerRelease();
    // A spin of 14.4 runs out in 29 frames, so the next touch starts with the nut at rest.
    driver.stepFrames(30);
    ASSERT_FLOAT_EQ(game.spinSpeed, 0);

    swipe(0, 8, 1); // either way round
    EXPECT_FLOAT_EQ(game.spinSpeed, -14.4f);
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 2);
}

TEST_F(UnscrewTest, OnceTheNutIsOffSwipesChangeNothing) {
    unscrewCompletely();
    ASSERT_TRUE(game.succeeded);
    float offAt = game.nut->position().y;
    float turned = game.turned;
    float spin = game.spinSpeed;
    int whirrs = env.audio().timesPlayed("unscrew_whirr");

    // The two swipes step the driver ten times while the nut falls, so it has to be 1 + 2 + ... +
    // 10 = 55 pixels down and turned twice as many degrees, just as with no finger there.
    swipe(0, 8, 5);
    game.fingerRelease();
    swipe(76, -10, 5);
    EXPECT_FLOAT_EQ(game.turned, turned);
    EXPECT_FLOAT_EQ(game.spinSpeed, spin);
    EXPECT_FLOAT_EQ(game.fallSpeed, 10);
    EXPECT_EQ(game.nut->position(), (engine::Point{17, offAt - 55}));
    EXPECT_FLOAT_EQ(game.nut->rotation(), 2 * 55);
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), whirrs);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
}

} // namespace
