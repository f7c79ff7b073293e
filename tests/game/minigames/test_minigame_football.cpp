/*
 * Plays the keep-the-ball-up minigame frame by frame and checks the kick rule, the loss when the
 * ball lands, and the pictures and sounds that go with both. The game counts as won from the start
 * and a landing takes that away, so the tests watch succeeded as well as the final result. A tap
 * acts on the ball at once, but sprites are checked after the next step. Most of the frame numbers
 * depend on the ball's fixed opening flight, which lands on FIRST_LANDING if nobody kicks.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameFootball.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int FOOTBALL_INDEX = 3;
// Left alone, the ball comes down for the first time on this frame.
constexpr int FIRST_LANDING = 55;

class FootballTest : public GameTest {
protected:
    static MinigameFootball& football(MinigameDriver& driver) {
        return static_cast<MinigameFootball&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // Repeats the game's own kick rule, so it must change together with it;
    // OnlyAFallingBallBelow40CanBeKicked tests that rule without this helper.
    static bool kickable(const MinigameFootball& game) {
        return game.ballY < 40 && game.ballVY < 0;
    }

    static void stepUntilKickable(MinigameDriver& driver) {
        // Takes no step if the ball can be kicked already. From a fresh game it stops on frame 45.
        while (!kickable(football(driver))) {
            driver.step();
        }
    }

    static void tap(MinigameDriver& driver) {
        // The finger is not on the ball, which is at x 43 and below 40 when it can be kicked:
        // where the tap falls is not what makes a kick count.
        driver.minigame().fingerHold(30, 50);
        driver.minigame().fingerRelease();
    }
};

TEST_F(FootballTest, KickingEveryLowFallingBallKeepsItUpToTheTimeLimit) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    EXPECT_TRUE(game.drawsOffscreen);
    int kicks = 0;
    while (!game.finished) {
        if (kickable(game)) {
            tap(driver);
            ++kicks;
            EXPECT_FLOAT_EQ(game.ballY, 20);
            EXPECT_FLOAT_EQ(game.ballVY, 4);
            EXPECT_EQ(env.audio().timesPlayed("football_kick"), kicks);
        }
        driver.step();
        EXPECT_TRUE(game.succeeded);
    }
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    // A kick sends the ball up from 20 at speed 4. Losing 0.15 of speed a frame, it is back below
    // 40 after 47 frames, so kicks from frame 45 on come at 92, 139, 186 and 233.
    EXPECT_GE(kicks, 5);
    EXPECT_EQ(env.audio().timesPlayed("football_miss"), 0);
}

TEST_F(FootballTest, ABallLeftToFallIsLostAndTheBoyRunsOffWhileItRollsAway) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    driver.stepFrames(FIRST_LANDING - 1);
    EXPECT_TRUE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("football_miss"), 0);

    driver.step();
    EXPECT_FALSE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("football_miss"), 1);
    // The landing frame already starts the bounce.
    EXPECT_EQ(game.framesSinceMiss, 1);
    EXPECT_FLOAT_EQ(game.ballX, 43.5f);
    EXPECT_FLOAT_EQ(game.ballY, 9);
    // The sprite is placed at whole pixels, rounded down: 43.5 is drawn at 43.
    EXPECT_EQ(game.ballSprite->position(), (engine::Point{43, 9}));

    driver.stepFrames(6);
    EXPECT_EQ(game.guySprite->position(), (engine::Point{31, 2}));
    EXPECT_TRUE(game.legSprite->isVisible());
    driver.step();
    // The boy starts running on the 8th frame after the landing. The leg is a sprite of its own
    // and is hidden from then on.
    EXPECT_EQ(game.framesSinceMiss, 8);
    EXPECT_EQ(game.guySprite->position(), (engine::Point{25, 3}));
    EXPECT_FALSE(game.legSprite->isVisible());
    driver.step();
    EXPECT_EQ(game.guySprite->position(), (engine::Point{23, 3}));

    float lowest = game.ballY;
    while (!game.ending) {
        driver.step();
        lowest = std::min(lowest, game.ballY);
    }
    EXPECT_FLOAT_EQ(lowest, 7);
    // 34 frames bring the ball to 43 + 17 = 60, which is not yet past 60; the 35th brings it to
    // 60.5.
    EXPECT_GT(game.ballX, 60);
    // Half a pixel a frame from 43 passes 60 on the 35th frame on the ground.
    EXPECT_EQ(game.framesSinceMiss, 35);
    int endingFrame = game.frameCount;
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, endingFrame + 40);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(env.audio().timesPlayed("football_miss"), 1);
    EXPECT_EQ(env.audio().timesPlayed("football_kick"), 0);
}

TEST_F(FootballTest, OnlyAFallingBallBelow40CanBeKicked) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    int firstKickable = 0;
    while (game.frameCount < FIRST_LANDING - 1) {
        // Both values are copied before the tap, because a kick that counts overwrites them.
        float y = game.ballY;
        float speed = game.ballVY;
        tap(driver);
        // The leg swings on every tap, even when the ball is out of reach.
        EXPECT_FLOAT_EQ(game.legSprite->rotation(), -100);
        if (y < 40 && speed < 0) {
            firstKickable = game.frameCount;
            break;
        }
        SCOPED_TRACE(testing::Message() << "frame " << game.frameCount);
        EXPECT_FLOAT_EQ(game.ballY, y);
        EXPECT_FLOAT_EQ(game.ballVY, speed);
        EXPECT_EQ(env.audio().timesPlayed("football_kick"), 0);
        driver.step();
    }
    // Rising from 15 it passes 40 on the way up and comes back below it on frame 45.
    EXPECT_EQ(firstKickable, 45);
    EXPECT_FLOAT_EQ(game.ballY, 20);
    EXPECT_EQ(env.audio().timesPlayed("football_kick"), 1);
}

TEST_F(FootballTest, AKickWithinFiveFramesOfLandingSavesTheBall) {
    struct Case {
        int framesOnGround;
        bool saves;
    };
    // The fifth frame on the ground is the last that saves; from the sixth on a tap changes
    // nothing and the count of frames runs on.
    for (Case c : {Case{1, true}, Case{5, true}, Case{6, false}, Case{7, false}}) {
        SCOPED_TRACE(testing::Message() << c.framesOnGround << " frames on the ground");
        MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
        MinigameFootball& game = football(driver);
        // The sound log is shared by all the cases, so an earlier kick would spoil the counts.
        env.audio().clearCalls();
        while (game.framesSinceMiss < c.framesOnGround) {
            driver.step();
        }
        tap(driver);
        EXPECT_EQ(game.succeeded, c.saves);
        EXPECT_EQ(env.audio().timesPlayed("football_kick"), c.saves ? 1 : 0);
        driver.step();
        if (c.saves) {
            EXPECT_EQ(game.framesSinceMiss, 0);
            // The ball has rolled half a pixel for each frame on the ground, up to 45.5 in the
            // fifth; the save puts it back at 43.
            EXPECT_FLOAT_EQ(game.ballX, 43);
            EXPECT_FLOAT_EQ(game.ballY, 20 + 4 - 0.15f);
            EXPECT_EQ(game.ballSprite->position(), (engine::Point{43, 23}));
            EXPECT_EQ(game.guySprite->displayFrame(), frame("football_guy_kick"));
        } else {
            EXPECT_EQ(game.framesSinceMiss, c.framesOnGround + 1);
        }
    }
}

TEST_F(FootballTest, TheFlashTrailsTheBallForNineFramesAfterAKick) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    stepUntilKickable(driver);
    driver.step();
    EXPECT_FALSE(game.strokeSprite->isVisible());
    tap(driver);
    // One entry for each frame after the kick: five of the first picture, then two each of the
    // second and third.
    for (int picture : {1, 1, 1, 1, 1, 2, 2, 3, 3}) {
        driver.step();
        ASSERT_TRUE(game.strokeSprite->isVisible());
        EXPECT_EQ(game.strokeSprite->displayFrame(),
                  frame("football_stroke" + std::to_string(picture)));
        EXPECT_EQ(game.strokeSprite->position(),
                  (engine::Point{39, game.ballSprite->position().y - 18}));
    }
    driver.step();
    EXPECT_FALSE(game.strokeSprite->isVisible());
}

TEST_F(FootballTest, TheLegSwingsBackAndTheBoyHoldsHisKickForFourFrames) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    driver.stepFrames(3);
    EXPECT_EQ(game.guySprite->displayFrame(), frame("football_guy_stand"));
    // On frame 3 the ball is still rising, so this tap misses it, yet the boy takes his kicking
    // pose all the same.
    tap(driver);
    float rotation = -100;
    for (int step = 0; step < 4; ++step) {
        driver.step();
        // From -100 the leg goes to -89, -79.1, -70.19 and so on. The added 1 carries it past zero
        // after about 23 frames, where the cap holds it.
        rotation = std::min(rotation * 0.9f + 1, 0.0f);
        EXPECT_FLOAT_EQ(game.legSprite->rotation(), rotation);
        EXPECT_EQ(game.guySprite->displayFrame(), frame("football_guy_kick"));
    }
    driver.step();
    EXPECT_EQ(game.guySprite->displayFrame(), frame("football_guy_stand"));
    // This ends on frame 48, before the ball lands, so the boy has not yet run off.
    driver.stepFrames(40);
    EXPECT_FLOAT_EQ(game.legSprite->rotation(), 0);
}

TEST_F(FootballTest, TheHeartFlickersIntoViewAfterFrame150) {
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX), false, true);
    MinigameFootball& game = football(driver);
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_TRUE(game.oneUpByTouch);
    EXPECT_EQ(game.oneUpSprite->position(), (engine::Point{17, 66}));
    EXPECT_EQ(game.oneUpSprite->zOrder(), 1);
    // Nobody kicks, so the ball lands on 55, the ending starts on 89 and the round is over by 129.
    // The loop relies on frameCount still advancing with each step after that.
    while (game.frameCount < 200) {
        // The ball's fate does not matter to the heart.
        driver.step();
        int f = game.frameCount;
        // Between 151 and 169 the heart shows on every third frame, 152, 155 and so on to 167;
        // from 170 it stays.
        bool expected = f >= 170 || (f > 150 && f % 3 == 2);
        ASSERT_EQ(game.oneUpSprite->isVisible(), expected) << "frame " << f;
    }
}

TEST_F(FootballTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameDriver driver(minigameByIndex(FOOTBALL_INDEX));
    MinigameFootball& game = football(driver);
    driver.step();
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "football_start.png"));
    stepUntilKickable(driver);
    tap(driver);
    driver.stepFrames(2);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "football_kick.png"));
    // Frame 14 on the ground falls after the boy has started to run and well before the ending on
    // the 35th.
    while (game.framesSinceMiss < 14) {
        driver.step();
    }
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "football_lost.png"));
}

} // namespace
