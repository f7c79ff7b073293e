/*
 * Checks the helicopter minigame: holding the finger climbs, letting go sinks, and touching the
 * rock before the time limit loses. The helpers read the cave's ceiling and floor at the
 * helicopter's place, and a simple autopilot uses them to fly whole games one frame at a time,
 * while other tests crash on purpose. A fixture test has to call start() before it touches heli(),
 * because the driver is empty until then. The first test builds its caves without a driver.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/Layer.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameHelicopter.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int HELICOPTER_INDEX = 14;

struct RockLines {
    float ceiling;
    float floor;
};

// The heights of ceiling and floor at x, interpolated between column edges
// as the crash test reads them.
RockLines rockLinesAt(MinigameHelicopter& game, float x) {
    float column = x / MinigameHelicopter::COLUMN_WIDTH;
    // Negative values are raised to 0 before the cast, since converting them to an unsigned type
    // is undefined. The lower limit of 1 keeps t - 1 inside the array.
    auto t = std::clamp(static_cast<size_t>(std::max(column, 0.f)), size_t{1},
                        size_t{MinigameHelicopter::COLUMNS - 1});
    // A column value of 2.5 gives t 2 and f 0.5, halfway between heights 1 and 2. Left of column 1
    // f is negative, and the line is carried on beyond the first two heights.
    float f = column - static_cast<float>(t);
    auto edge = [f, t](const auto& heights) {
        return std::lerp(static_cast<float>(heights[t - 1]), static_cast<float>(heights[t]), f);
    };
    return {edge(game.ceilingHeights), edge(game.floorHeights)};
}

float tunnelMiddle(MinigameHelicopter& game) {
    RockLines lines = rockLinesAt(game, game.heliPosition.x);
    return (lines.ceiling + lines.floor) / 2;
}

// A careful pilot: holds while below the middle of the tunnel, lets go above it.
void flyOneFrame(MinigameDriver& driver) {
    auto& game = static_cast<MinigameHelicopter&>(driver.minigame());
    // The margin of 2 holds off the press: with the middle at 45 the finger goes down only under
    // 43.
    bool low = game.heliPosition.y < tunnelMiddle(game) - 2;
    bool holding = game.targets[0].held;
    // The finger is moved only on a change, so one press lasts over many frames and starts one
    // chopping sound.
    if (low && !holding) {
        game.fingerHold(40, 45);
    } else if (!low && holding) {
        game.fingerRelease();
    }
    driver.step();
}

class HelicopterTest : public GameTest {
protected:
    MinigameHelicopter& heli() { return static_cast<MinigameHelicopter&>(driver->minigame()); }

    // emplace destroys the game of an earlier start() first, so references to it end here. A test
    // that needs a given cave seeds the random stream before calling.
    void start(bool countdownOnLeft = false, bool offerHeart = false) {
        driver.emplace(minigameByIndex(HELICOPTER_INDEX), countdownOnLeft, offerHeart);
    }

    bool chopping() {
        for (const std::string& path : env.audio().soundingEffects()) {
            if (path.ends_with("helicopter_chopping.wav")) {
                return true;
            }
        }
        return false;
    }

    std::optional<MinigameDriver> driver;
};

TEST_F(HelicopterTest, CaveStaysOpenAndInsideTheBoxOverManySeeds) {
    for (long seed = 1; seed <= 1000; ++seed) {
        srand48(seed);
        engine::RefPtr<MinigameHelicopter> game = MinigameHelicopter::make();
        game->setup();
        ASSERT_EQ(game->tunnelSprites.size(), 3u * MinigameHelicopter::COLUMNS);
        EXPECT_EQ(game->ceilingHeights[0], 74);
        EXPECT_EQ(game->floorHeights[0], 16);
        for (size_t i = 0; i < MinigameHelicopter::COLUMNS; ++i) {
            int ceiling = game->ceilingHeights[i];
            int floor = game->floorHeights[i];
            // The heights begin at 74 and 16 and move by 4, so the limits are values they can
            // reach: 74 + 12 is 86 and 16 - 12 is 4. The gap begins at 58 and changes by 8 or not
            // at all, so 26 is the last step before 18 would be too narrow.
            ASSERT_TRUE(ceiling >= 34 && ceiling <= 86) << "seed " << seed << " column " << i;
            ASSERT_TRUE(floor >= 4 && floor <= 56) << "seed " << seed << " column " << i;
            ASSERT_GE(ceiling - floor, 26) << "seed " << seed << " column " << i;
            if (i > 0) {
                ASSERT_EQ(std::abs(ceiling - game->ceilingHeights[i - 1]), 4);
                ASSERT_EQ(std::abs(floor - game->floorHeights[i - 1]), 4);
            }
        }
    }
}

TEST_F(HelicopterTest, FlyingThroughTheCaveUntilTheTimeLimitWins) {
    start(false, true);
    ASSERT_EQ(heli().helicopter->blendMode(), engine::BlendMode::Additive);
    int holds = 0;
    while (!heli().finished) {
        bool wasHeld = heli().targets[0].held;
        flyOneFrame(*driver);
        holds += !wasHeld && heli().targets[0].held ? 1 : 0;
        // The cave moves; the helicopter stays put in the box.
        ASSERT_FLOAT_EQ(heli().helicopter->convertToWorldSpace({0, 0}).x +
                            heli().helicopter->contentSize().width / 2,
                        20);
        EXPECT_EQ(heli().cover->isVisible(), heli().targets[0].held);
        EXPECT_EQ(chopping(), heli().targets[0].held && !heli().finished);
    }
    EXPECT_TRUE(heli().succeededWhenFinished());
    EXPECT_EQ(heli().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_GT(holds, 3);
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chopping"), holds);
    EXPECT_EQ(env.audio().timesPlayed("helicopter_explode"), 0);
    // The time limit silenced the loop although the finger may still be down.
    EXPECT_FALSE(chopping());
    EXPECT_TRUE(heli().oneUpCollected);

    // Only the columns in the box are drawn; dots gone past the left edge are hidden.
    for (engine::Sprite* sprite : heli().tunnelSprites) {
        // The sprites sit in the scrolling node, so their boxes are brought into box coordinates
        // before they are compared with its 77 pixel width.
        engine::Rect onScreen =
            heli().scrollNode->nodeToParentTransform().apply(sprite->boundingBox());
        EXPECT_EQ(sprite->isVisible(), onScreen.maxX() >= 0 && onScreen.minX() <= 77);
    }
    EXPECT_EQ(heli().trailDots.size(), 50u);
    for (engine::Sprite* dot : heli().trailDots) {
        float x = heli().scrollNode->convertToWorldSpace(dot->position()).x;
        EXPECT_EQ(dot->isVisible(), x >= -2) << x;
    }
}

TEST_F(HelicopterTest, LettingGoCrashesIntoTheFloorAndBlinksUntilTheEnd) {
    start();
    while (heli().succeeded) {
        driver->step();
        ASSERT_LT(heli().frameCount, Minigame::TIME_LIMIT);
    }
    int crashFrame = heli().frameCount;
    EXPECT_LT(heli().heliPosition.y, tunnelMiddle(heli())) << "hit the floor";
    EXPECT_EQ(env.audio().timesPlayed("helicopter_explode"), 1);

    engine::Point cave = heli().scrollNode->position();
    std::vector<bool> shown;
    while (!heli().finished) {
        driver->step();
        shown.push_back(heli().helicopter->isVisible());
    }
    EXPECT_EQ(heli().frameCount, crashFrame + 41);
    EXPECT_FALSE(heli().succeededWhenFinished());
    EXPECT_EQ(heli().scrollNode->position(), cave);
    EXPECT_EQ(env.audio().timesPlayed("helicopter_explode"), 1);
    ASSERT_EQ(shown.size(), 41u);
    for (size_t i = 0; i < shown.size(); ++i) {
        // Two frames hidden, then two shown: frames 0 and 1 are dark, 2 and 3 visible, and the
        // last one, 40, is hidden again.
        EXPECT_EQ(shown[i], i % 4 >= 2) << "blink frame " << i;
    }
}

TEST_F(HelicopterTest, HoldingOnClimbsIntoTheCeilingAndTheCrashIgnoresTheFinger) {
    start(true);
    EXPECT_TRUE(heli().cover->isFlipX());
    EXPECT_FALSE(heli().cover->isVisible());
    heli().fingerHold(10, 80);
    // A negative sink speed means climbing. The press acts at once, without waiting for a step.
    EXPECT_FLOAT_EQ(heli().sinkSpeed, -1.4f - 0.6f);
    EXPECT_TRUE(heli().cover->isVisible());
    while (heli().succeeded) {
        driver->step();
        ASSERT_LT(heli().frameCount, Minigame::TIME_LIMIT);
    }
    EXPECT_GT(heli().heliPosition.y, tunnelMiddle(heli())) << "hit the ceiling";
    EXPECT_TRUE(chopping()) << "the blades turn on until the finger is lifted";

    heli().fingerRelease();
    EXPECT_FALSE(chopping());
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chop_end"), 1);
    EXPECT_FALSE(heli().cover->isVisible());

    float sinkSpeed = heli().sinkSpeed;
    heli().fingerHold(10, 80);
    EXPECT_FLOAT_EQ(heli().sinkSpeed, sinkSpeed);
    EXPECT_FALSE(chopping());
    EXPECT_FALSE(heli().cover->isVisible());
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chopping"), 1);

    heli().fingerRelease();
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chop_end"), 1) << "no loop was playing";
}

TEST_F(HelicopterTest, RemovingTheMinigameSilencesTheBlades) {
    start();
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    layer->addChild(&heli());
    env.runLayer(layer);
    env.stepFrames(1);
    ASSERT_TRUE(heli().isRunning());
    heli().fingerHold(40, 40);
    driver->step();
    ASSERT_TRUE(chopping());

    // Removal cuts the loop without the closing sound that a lifted finger plays.
    heli().removeFromParent(true);
    EXPECT_FALSE(chopping());
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chop_end"), 0);
}

struct CollisionCase {
    float x;
    // Above the ceiling line (> 0) or below the floor line (< 0).
    float beyondCeiling;
    // Both distances count outwards from the tunnel and at most one is set; with both 0 the
    // helicopter is put exactly on the ceiling line.
    float belowFloor;
    bool crashes;
};

// The helicopter is put just short of a spot and steps onto it with no
// vertical speed.
TEST_F(HelicopterTest, RockLinesAreTestedBetweenColumnEdges) {
    // At x 84 the ceiling line itself is still free and 0.25 above it crashes, while the floor
    // allows 3 pixels and crashes at 3.25. At x 7 even 200 pixels beyond either line does no harm.
    const CollisionCase cases[] = {
        {84, 0, 0, false},    {84, 0.25f, 0, true},    {84, 0, 3, false},  {84, 0, 3.25f, true},
        {80, 0.25f, 0, true}, {87.5f, 0, 3.25f, true}, {7, 200, 0, false}, {7, 0, 200, false},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "x " << c.x << " above " << c.beyondCeiling << " below " << c.belowFloor);
        srand48(3);
        start();
        auto [ceiling, floor] = rockLinesAt(heli(), c.x);
        float y = c.beyondCeiling > 0 ? ceiling + c.beyondCeiling
                  : c.belowFloor > 0  ? floor - c.belowFloor
                                      : ceiling;
        heli().heliPosition = {c.x - 1, y};
        heli().sinkSpeedFloor = -1;
        // One frame's pull cancels this speed, so the step moves x by 1 to c.x and leaves y alone,
        // as the assertion below confirms.
        heli().sinkSpeed = -0.07f;
        driver->step();
        ASSERT_FLOAT_EQ(heli().heliPosition.y, y);
        EXPECT_EQ(!heli().succeeded, c.crashes);
        EXPECT_EQ(env.audio().timesPlayed("helicopter_explode"), c.crashes ? 1 : 0);
        env.audio().clearCalls();
    }
}

TEST_F(HelicopterTest, WithoutAHeartNothingIsCollected) {
    start();
    EXPECT_EQ(heli().oneUpSprite, nullptr);
    // Stops one frame before the game would finish, which happens at TIME_LIMIT + 1.
    for (int i = 0; i < Minigame::TIME_LIMIT; ++i) {
        flyOneFrame(*driver);
    }
    EXPECT_FALSE(heli().oneUpCollected);
    EXPECT_EQ(heli().scrollNode->children().size(),
              heli().tunnelSprites.size() + heli().trailDots.size() + 1);
}

// A picture to look at: the helicopter climbing through the cave towards the heart.
TEST(HelicopterPicture, FliesThroughTheCave) {
    // Made before the driver, so it also outlives it. The size is the 77 by 90 box at 4 pixels a
    // unit.
    GameTestEnvironment env({.width = 77 * 4, .height = 90 * 4});
    MinigameDriver driver(minigameByIndex(HELICOPTER_INDEX), false, true);
    Minigame& game = driver.minigame();
    for (int frame = 0; frame < 120; ++frame) {
        flyOneFrame(driver);
    }
    ASSERT_TRUE(game.succeeded);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "helicopter.png"));
}

} // namespace
