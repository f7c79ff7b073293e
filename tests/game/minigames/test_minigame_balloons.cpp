/*
 * Plays the balloon minigame through its driver, tapping where balloons are and checking when they
 * pop, escape and end the game. Each step moves the balloons and then their touch areas, so a test
 * that changes a balloon's position has to step once before tapping it. Frame numbers are worked
 * out from the random start heights, which lets most tests run on whatever the generator gives.
 * Winning and losing both pass through an `ending` stage before the minigame is finished.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameBalloons.h"
#include "minigames/MinigameCatalogue.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int BALLOONS_INDEX = 8;
constexpr int BALLOONS = MinigameBalloons::BALLOONS;
// Where a balloon's body is, below the top centre its sprite stands at.
constexpr int BODY_BELOW_TOP = 10;

class BalloonsTest : public GameTest {
protected:
    MinigameBalloons& game() { return static_cast<MinigameBalloons&>(driver->minigame()); }
    MinigameBalloons::Balloon& balloon(int i) { return game().balloons[static_cast<size_t>(i)]; }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // A finger coming down on the middle of balloon i's body, and lifted.
    void tapBody(int i) {
        // The x comes from the touch area because that follows the sway, which baseX alone does
        // not. The tap goes to whichever active target is first at that point, so it may pop a
        // lower-numbered balloon instead.
        const ClickTarget& target = game().targets[static_cast<size_t>(i)];
        game().fingerHold((target.left + target.right) / 2, balloon(i).y - BODY_BELOW_TOP);
        game().fingerRelease();
    }

    bool bodyIsInTheBox(int i) {
        int bodyY = balloon(i).y - BODY_BELOW_TOP;
        return bodyY >= 0 && bodyY < 90;
    }

    // Each frame taps the lowest-numbered balloon left as soon as its body shows.
    void popBalloonsAsTheyCome(int count) {
        // `next` moves on only after a pop, so the balloons go in index order. The test on
        // `finished` ends the loop if the game is lost before `count` is reached.
        int next = 0;
        while (next < count && !game().finished) {
            driver->step();
            if (bodyIsInTheBox(next)) {
                tapBody(next);
                ASSERT_TRUE(balloon(next).popped) << "balloon " << next;
                ++next;
            }
        }
    }

    // The frame on which balloon i's touch area first lies wholly above 100.
    int escapeFrame(int i) { return 125 - balloon(i).y + 1; }

    std::unique_ptr<MinigameDriver> driver =
        std::make_unique<MinigameDriver>(minigameByIndex(BALLOONS_INDEX));
};

// The last pop only sets `succeeded`. The next frame turns `ending` on and 40 more follow, which
// makes the finish 41 frames after the pop.
TEST_F(BalloonsTest, PoppingAllEightAsTheyRiseWins) {
    popBalloonsAsTheyCome(BALLOONS);
    EXPECT_TRUE(game().succeeded);
    EXPECT_FALSE(game().ending) << "the last tap sets the verdict, the next frame ends";
    EXPECT_EQ(env.audio().timesPlayed("balloons_pop"), BALLOONS);
    int lastPop = game().frameCount;
    driver->step();
    EXPECT_TRUE(game().ending);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, lastPop + 41);
    for (const MinigameBalloons::Balloon& b : game().balloons) {
        EXPECT_EQ(b.sprite, nullptr);
    }
}

// Balloon 0 starts between 26 and 45, hence an escape between frames 81 and 100. One frame earlier
// nothing has been decided, which pins the loss to the exact frame.
TEST_F(BalloonsTest, TheFirstBalloonFloatingAwayLosesAtOnce) {
    int escape = escapeFrame(0);
    EXPECT_GE(escape, 81);
    EXPECT_LE(escape, 100);
    driver->stepFrames(escape - 1);
    EXPECT_FALSE(game().ending);
    driver->step();
    EXPECT_TRUE(game().ending);
    EXPECT_FALSE(game().succeeded);

    // Every balloon left is popped, but the one that got away is out of reach.
    for (int i = 1; i < BALLOONS; ++i) {
        // Brings the waiting balloons up to where they can be tapped. They climb a pixel a step,
        // so balloon 7 is at 57 when its turn comes, with its body still in the box.
        balloon(i).y = 50;
    }
    // Going upwards in index matters as the balloons may overlap: by the time i is tapped, the
    // lower ones are popped and can't take the tap.
    for (int i = 1; i < BALLOONS; ++i) {
        driver->step();
        tapBody(i);
    }
    driver->step();
    // A touch area is 40 wide and 50 high, so a grid of 5 can't step over one that lies in the
    // box.
    for (int y = 0; y < 90; y += 5) {
        for (int x = 0; x < 77; x += 5) {
            game().fingerHold(x, y);
            game().fingerRelease();
        }
    }
    EXPECT_FALSE(balloon(0).popped);
    EXPECT_EQ(env.audio().timesPlayed("balloons_pop"), BALLOONS - 1);
    EXPECT_FALSE(game().succeeded);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, escape + 40);
}

// Balloon 7 starts between -149 and -130. The lowest start gives 125 + 149 + 1 = 275, the latest
// frame on which the game can be lost this way.
TEST_F(BalloonsTest, TheLowestBalloonLeftAloneEscapesBeforeTheTimeLimit) {
    int escape = escapeFrame(BALLOONS - 1);
    EXPECT_LE(escape, 275);
    popBalloonsAsTheyCome(BALLOONS - 1);
    while (!game().ending) {
        driver->step();
    }
    EXPECT_EQ(game().frameCount, escape);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game().succeededWhenFinished());
}

TEST_F(BalloonsTest, BalloonsStartBelowOneAnotherInRandomColoursAndSways) {
    const std::set<std::string> colours = {"balloons_red", "balloons_orange", "balloons_yellow",
                                           "balloons_blue", "balloons_purple"};
    std::set<std::string> seen;
    for (long seed : {1L, 2L, 3L, 4L, 5L}) {
        // Seeding has to come before the driver is built, because the balloons are drawn during
        // set-up.
        srand48(seed);
        driver = std::make_unique<MinigameDriver>(minigameByIndex(BALLOONS_INDEX));
        for (int i = 0; i < BALLOONS; ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", balloon " << i);
            const MinigameBalloons::Balloon& b = balloon(i);
            EXPECT_TRUE(colours.contains(b.colour)) << b.colour;
            seen.insert(b.colour);
            // Each balloon has a band of 20 heights, 25 below the one before: balloon 2 starts
            // from -24 to -5. The bands don't meet, so the order never changes.
            EXPECT_LE(b.y, 45 - 25 * i);
            EXPECT_GT(b.y, 45 - 25 * i - 20);
            EXPECT_GE(b.baseX, 10);
            EXPECT_LE(b.baseX, 66);
            EXPECT_EQ(b.baseX, std::floor(b.baseX));
            // Turns the speed back into a whole number of steps from 0.06: 0.08 gives 2. The
            // tolerance takes up float rounding.
            float steps = (b.swaySpeed - 0.06f) / 0.01f;
            EXPECT_NEAR(steps, std::round(steps), 1e-3);
            EXPECT_GE(std::round(steps), 0);
            EXPECT_LE(std::round(steps), 3);
            EXPECT_GE(b.swayPhase, 0);
            EXPECT_LT(b.swayPhase, 6.2831855f);
            EXPECT_GE(b.animationOffset, 0);
            EXPECT_LT(b.animationOffset, 8);
            EXPECT_EQ(b.sprite->displayFrame(), frame(b.colour + "1"));
            EXPECT_EQ(b.sprite->anchorPoint(), (engine::Point{0.5f, 1}));
        }
    }
    // Forty balloons over the five seeds are enough for each colour to turn up.
    EXPECT_EQ(seen, colours);
}

TEST_F(BalloonsTest, ARisingBalloonClimbsAPixelAFrameAndCarriesItsTouchArea) {
    for (int frames = 1; frames <= 40; ++frames) {
        driver->step();
        const MinigameBalloons::Balloon& b = balloon(0);
        // The expected x is cut to a whole pixel before comparing, up to 7 either side of baseX.
        // The picture changes every fourth frame: on frame 5 with offset 6, 11 / 4 is 2, so
        // picture 3 shows.
        SCOPED_TRACE(testing::Message() << "frame " << frames);
        float sway = std::sin(static_cast<float>(frames) * b.swaySpeed + b.swayPhase);
        int x = static_cast<int>(b.baseX + sway * 7);
        int startY = b.y - frames;
        EXPECT_EQ(b.sprite->position(),
                  (engine::Point{static_cast<float>(x), static_cast<float>(startY + frames)}));
        const ClickTarget& target = game().targets[0];
        EXPECT_EQ(target.left, x - 20);
        EXPECT_EQ(target.right, x + 20);
        EXPECT_EQ(target.bottom, b.y - 25);
        EXPECT_EQ(target.top, b.y + 25);
        int wobble = (frames + b.animationOffset) / 4 % 4;
        EXPECT_EQ(b.sprite->displayFrame(), frame(b.colour + std::to_string(wobble + 1)));
    }
}

// The tap lifts the sprite 2 pixels at once, and the burst then runs by frames: 1 to 3 show
// picture 5, 4 to 7 show 6, 8 to 11 show 7, and on 12 the sprite goes. After that burstFrames must
// stay at 12.
TEST_F(BalloonsTest, APoppedBalloonBurstsThroughThreePicturesAndGoes) {
    driver->step();
    MinigameBalloons::Balloon& b = balloon(0);
    engine::Point before = b.sprite->position();
    size_t children = game().children().size();
    tapBody(0);
    EXPECT_EQ(env.audio().timesPlayed("balloons_pop"), 1);
    EXPECT_EQ(b.sprite->position(), (before + engine::Point{0, 2}));
    const int pictures[] = {5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7};
    for (int picture : pictures) {
        driver->step();
        ASSERT_NE(b.sprite, nullptr);
        EXPECT_EQ(b.sprite->displayFrame(), frame(b.colour + std::to_string(picture)));
        EXPECT_EQ(b.sprite->position(), (before + engine::Point{0, 2})) << "a burst stays put";
        EXPECT_FALSE(game().targets[0].isActive());
    }
    driver->step();
    EXPECT_EQ(b.sprite, nullptr);
    EXPECT_EQ(b.burstFrames, 12);
    EXPECT_EQ(game().children().size(), children - 1);
    driver->stepFrames(3);
    EXPECT_EQ(b.burstFrames, 12);
}

TEST_F(BalloonsTest, TappingAPoppedBalloonOrWhereItWasDoesNothing) {
    driver->step();
    ClickTarget was = game().targets[0];
    tapBody(0);
    engine::Point popped = balloon(0).sprite->position();
    // This second tap comes before any step, so a pop that could repeat would lift the sprite
    // another 2 pixels.
    tapBody(0);
    EXPECT_EQ(balloon(0).sprite->position(), popped) << "lifted once only";
    driver->step();
    // The old centre line, 5 pixels below where the top was, well inside the area the balloon had.
    game().fingerHold(was.left + 20, was.bottom + 20);
    game().fingerRelease();
    EXPECT_EQ(env.audio().timesPlayed("balloons_pop"), 1);
    for (int i = 1; i < BALLOONS; ++i) {
        EXPECT_FALSE(balloon(i).popped);
    }
}

TEST_F(BalloonsTest, WhereTwoTouchAreasOverlapTheLowerNumberedBalloonPops) {
    for (int i : {0, 1}) {
        balloon(i).baseX = 40;
        balloon(i).y = 40;
    }
    // With equal phase and speed as well as position, both balloons sway alike and their areas
    // coincide exactly.
    balloon(1).swayPhase = balloon(0).swayPhase;
    balloon(1).swaySpeed = balloon(0).swaySpeed;
    driver->step();
    tapBody(1);
    EXPECT_TRUE(balloon(0).popped);
    EXPECT_FALSE(balloon(1).popped);
    driver->step();
    // The same tap now reaches balloon 1, since balloon 0 no longer has an active target.
    tapBody(1);
    EXPECT_TRUE(balloon(1).popped);
    // The lower-numbered one is drawn in front, so the tap pops the balloon the player sees.
    EXPECT_GT(balloon(0).sprite->zOrder(), balloon(1).sprite->zOrder());
}

TEST_F(BalloonsTest, TwoFingersDownTogetherPopTwoBalloons) {
    // Sets balloon 1 level with balloon 0 and across the box from it: a baseX of 30 puts it at 60,
    // one of 50 at 15. The second hold comes with no release or step between, as two fingers
    // would.
    balloon(1).y = balloon(0).y;
    balloon(1).baseX = balloon(0).baseX < 38 ? 60 : 15;
    driver->step();
    const ClickTarget& first = game().targets[0];
    const ClickTarget& second = game().targets[1];
    game().fingerHold((first.left + first.right) / 2, balloon(0).y - BODY_BELOW_TOP);
    game().fingerHold((second.left + second.right) / 2, balloon(1).y - BODY_BELOW_TOP);
    EXPECT_TRUE(balloon(0).popped);
    EXPECT_TRUE(balloon(1).popped);
    EXPECT_EQ(env.audio().timesPlayed("balloons_pop"), 2);
}

TEST_F(BalloonsTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    // Sixty frames is short of the earliest escape on frame 81, so the game is still in play.
    driver->stepFrames(60);
    EXPECT_TRUE(writeMinigamePicture(env, &game(), 4, "balloons_rising.png"));
    tapBody(0);
    driver->stepFrames(2);
    EXPECT_TRUE(writeMinigamePicture(env, &game(), 4, "balloons_pop.png"));
}

} // namespace
