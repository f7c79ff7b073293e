/*
 * Checks the island minigame, in which a stream of water raises the sea around a man until an
 * umbrella held in the stream stops it. Each test builds its own driver, sets the finger directly
 * on the game and steps frames to let the water, umbrella, drops and man react. The sea's level
 * follows from the number of unblocked frames, 20 plus 0.3 for each, so frame counts stand in for
 * heights throughout. The looping water sound is followed by its effect id, which stays usable for
 * queries after the game is gone.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameIsland.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int ISLAND_INDEX = 16;

class IslandTest : public GameTest {
protected:
    static MinigameIsland& island(MinigameDriver& driver) {
        return static_cast<MinigameIsland&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // Steps until the water sound has started, and returns its effect id.
    static unsigned runUntilWaterSounds(MinigameDriver& driver) {
        // There is no frame limit here, so call it only on a game whose stream is running free;
        // the sound then starts on frame 4.
        while (!driver.minigame().soundLoopPlaying) {
            driver.step();
        }
        return driver.minigame().soundLoopId;
    }
};

TEST_F(IslandTest, HoldingTheUmbrellaInTheStreamKeepsTheManDry) {
    MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
    MinigameIsland& game = island(driver);
    unsigned waterSound = runUntilWaterSounds(driver);
    EXPECT_EQ(game.frameCount, 4);
    EXPECT_TRUE(env.audio().isLooping(waterSound));
    driver.stepFrames(46);
    // Fifty rises of 0.3 fall just short of 35 in single precision; the sea stands on whole pixels.
    EXPECT_LT(game.waterLevel, 35);
    // The level is rounded down before drawing, and the free stream ends 9 pixels above it: just
    // under 35 gives a surface at 34 and a stream end at 43.
    EXPECT_FLOAT_EQ(game.streamSprite->position().y, 34 + 9);
    EXPECT_FLOAT_EQ(game.waterSurfaceSprite->position().y, 34);
    float level = game.waterLevel;

    game.fingerHold(17, 60);
    driver.step();
    // One step with the umbrella in place is enough to stop the loop and play the interruption
    // sound, which must not repeat while the finger stays.
    EXPECT_FALSE(env.audio().isPlaying(waterSound));
    EXPECT_EQ(env.audio().timesPlayed("island_interrupt"), 1);
    // The stream now ends on top of the umbrella.
    EXPECT_FLOAT_EQ(game.streamSprite->position().y, 60 + 28);
    EXPECT_EQ(game.umbrellaSprite->position(), (engine::Point{17, 78}));

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FLOAT_EQ(game.waterLevel, level);
    EXPECT_EQ(game.guySprite->displayFrame(), frame("island_guy1"));
    EXPECT_EQ(game.guySprite->position(), (engine::Point{48, 45}));
    // Two drops a frame, each gone after its sixth picture.
    EXPECT_EQ(game.particles.size(), 22u);
    EXPECT_EQ(env.audio().timesPlayed("island_waterflow"), 1);
    EXPECT_EQ(env.audio().timesPlayed("island_interrupt"), 1);
}

TEST_F(IslandTest, TheSeaRisingPast50DrownsTheManAndBlockingLaterCannotSaveHim) {
    MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
    MinigameIsland& game = island(driver);
    // A hundred rises of 0.3 take the sea from 20 to about 50, which the man still survives. The
    // next one brings it to about 50.3 and he is lost.
    driver.stepFrames(100);
    EXPECT_TRUE(game.succeeded);
    EXPECT_LE(game.waterLevel, 50);
    EXPECT_EQ(game.guySprite->displayFrame(), frame("island_guy1"));
    driver.step();
    EXPECT_GT(game.waterLevel, 50);
    EXPECT_FALSE(game.succeeded);
    EXPECT_EQ(game.guySprite->position(), (engine::Point{46, 45}));
    EXPECT_FLOAT_EQ(game.waterSurfaceSprite->position().y, 50);
    EXPECT_FLOAT_EQ(game.waterFillSprite->boundingBox().size.height, 50);

    size_t mostBubbles = 0;
    while (game.frameCount < 160) {
        driver.step();
        // Bubbles come and go, so the largest number seen is kept instead of the number at the
        // end.
        mostBubbles = std::max(mostBubbles, game.bubbles.size());
        for (engine::Sprite* bubble : game.bubbles) {
            EXPECT_LE(bubble->position().y, game.waterLevel);
        }
    }
    EXPECT_GT(mostBubbles, 0u);
    EXPECT_LT(game.guyY, game.waterLevel - 10);

    // The umbrella stops the water and the man floats up under the surface,
    // too close to it for any more bubbles.
    game.fingerHold(17, 75);
    // Nothing has stepped since the finger came down, so this is the level at which the sea has to
    // stay.
    float level = game.waterLevel;
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FLOAT_EQ(game.waterLevel, level);
    EXPECT_GT(game.guyY, level - 8);
    // He comes to rest 8 pixels under the surface, at most 0.15 above that mark.
    EXPECT_LE(game.guyY, level - 8 + 0.15f);
    EXPECT_TRUE(game.bubbles.empty());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_NE(game.guySprite->displayFrame(), frame("island_guy1"));
}

// The stream is blocked for x from 3 to 31. The umbrella's top is level at 28 above the finger
// from 8 to 26, then falls one pixel for each pixel outward, down to 23 at both ends.
struct FingerCase {
    int x;
    int y;
    bool blocks;
    // How far above the finger the stream ends on the umbrella.
    int gap;
};

TEST_F(IslandTest, OnlyAFingerInTheStreamAndAboveTheWaterStopsIt) {
    // The sea stands at 20 on the first frame.
    const FingerCase cases[] = {
        {2, 60, false, 0},  {3, 60, true, 23},  {7, 60, true, 27},  {8, 60, true, 28},
        {26, 60, true, 28}, {27, 60, true, 27}, {31, 60, true, 23}, {32, 60, false, 0},
        {17, 0, false, 0},  {17, 1, true, 28},  {50, 60, false, 0},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.x << "," << c.y);
        MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
        MinigameIsland& game = island(driver);
        // The finger is down before the first step, so the sea is still at its starting 20 when
        // the umbrella is tested. At y 1 the stream would end at 1 + 28 = 29, just where it ends
        // without an umbrella, and that already blocks.
        game.fingerHold(c.x, c.y);
        driver.step();
        EXPECT_TRUE(game.umbrellaSprite->isVisible());
        EXPECT_EQ(game.umbrellaSprite->position(),
                  (engine::Point{static_cast<float>(c.x), static_cast<float>(c.y + 18)}));
        if (c.blocks) {
            EXPECT_FLOAT_EQ(game.waterLevel, 20);
            EXPECT_FLOAT_EQ(game.streamSprite->position().y, static_cast<float>(c.y + c.gap));
            EXPECT_EQ(game.waterSurfaceSprite->displayFrame(), frame("island_water_stopped1"));
            EXPECT_EQ(game.particles.size(), 2u);
        } else {
            // One unblocked frame adds 0.3, while the drawn stream still ends at 20 + 9.
            EXPECT_FLOAT_EQ(game.waterLevel, 20.3f);
            EXPECT_FLOAT_EQ(game.streamSprite->position().y, 29);
            EXPECT_TRUE(game.particles.empty());
        }
    }
}

TEST_F(IslandTest, TheUmbrellaOpensInTwoFramesAndFoldsAwayInFive) {
    MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
    MinigameIsland& game = island(driver);
    driver.step();
    EXPECT_FALSE(game.umbrellaSprite->isVisible());

    // At x 50 the finger is outside the stream, so only the umbrella's own animation is at work.
    game.fingerHold(50, 40);
    // Picture 1 is fully open and stays while the finger is held; folding runs from 2 to 5 before
    // the sprite is hidden.
    for (int expected : {3, 2, 1, 1}) {
        driver.step();
        EXPECT_TRUE(game.umbrellaSprite->isVisible());
        EXPECT_EQ(game.umbrellaSprite->displayFrame(),
                  frame("island_umbrella" + std::to_string(expected)));
    }
    game.fingerRelease();
    for (int expected : {2, 3, 4, 5}) {
        driver.step();
        EXPECT_TRUE(game.umbrellaSprite->isVisible());
        EXPECT_EQ(game.umbrellaSprite->displayFrame(),
                  frame("island_umbrella" + std::to_string(expected)));
    }
    driver.step();
    EXPECT_FALSE(game.umbrellaSprite->isVisible());
}

TEST_F(IslandTest, SplashDropsFallAwayAndVanishAfterTwelveFrames) {
    MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
    MinigameIsland& game = island(driver);
    driver.stepFrames(10);
    size_t children = game.children().size();
    game.fingerHold(17, 40);
    driver.step();
    game.fingerRelease();
    ASSERT_EQ(game.particles.size(), 2u);
    // Each drop brings one child sprite, which has to leave the game again together with its entry
    // in the list.
    EXPECT_EQ(game.children().size(), children + 2);
    for (int age = 1; age <= 11; ++age) {
        SCOPED_TRACE(testing::Message() << "age " << age);
        ASSERT_EQ(game.particles.size(), 2u);
        for (const MinigameIsland::Particle& drop : game.particles) {
            EXPECT_EQ(drop.age, age);
            EXPECT_EQ(drop.sprite->displayFrame(),
                      frame("island_particle" + std::to_string(age / 2 + 1)));
            // Drops move in fractions of a pixel but are drawn on whole ones.
            EXPECT_FLOAT_EQ(drop.sprite->position().x, std::floor(drop.position.x));
        }
        driver.step();
    }
    EXPECT_TRUE(game.particles.empty());
    EXPECT_EQ(game.children().size(), children);
}

TEST_F(IslandTest, TheWaterSoundNeverOutlivesTheMinigame) {
    {
        SCOPED_TRACE("ended by the time limit");
        MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
        unsigned waterSound = runUntilWaterSounds(driver);
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_FALSE(env.audio().isPlaying(waterSound));
        // The box keeps advancing it while the static covers it.
        driver.stepFrames(10);
        // Steps after the end must not start the loop again.
        EXPECT_FALSE(driver.minigame().soundLoopPlaying);
        EXPECT_TRUE(env.audio().soundingEffects().empty());
    }
    {
        SCOPED_TRACE("removed from the screen mid-game");
        MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
        engine::RefPtr<engine::Layer> layer = engine::Layer::create();
        layer->addChild(&driver.minigame());
        env.runLayer(layer);
        env.stepFrames(1);
        unsigned waterSound = runUntilWaterSounds(driver);
        // The driver still exists at the check below, so it is the removal that has to silence the
        // loop.
        driver.minigame().removeFromParent(true);
        EXPECT_FALSE(env.audio().isPlaying(waterSound));
    }
    {
        SCOPED_TRACE("released without ever being shown");
        // The id is kept outside the inner block because it is queried after the driver has been
        // destroyed.
        unsigned waterSound = 0;
        {
            MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
            waterSound = runUntilWaterSounds(driver);
        }
        EXPECT_FALSE(env.audio().isPlaying(waterSound));
    }
}

TEST_F(IslandTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameDriver driver(minigameByIndex(ISLAND_INDEX));
    MinigameIsland& game = island(driver);
    driver.stepFrames(30);
    game.fingerHold(19, 50);
    driver.stepFrames(6);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "island_blocked.png"));
    game.fingerRelease();
    // Thirty frames before the umbrella and 120 after it put the sea at about 65, well over the 50
    // that drowns the man.
    driver.stepFrames(120);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "island_drowning.png"));
}

} // namespace
