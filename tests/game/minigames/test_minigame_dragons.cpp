/*
 * Checks a minigame in which one of two dragons breathes on a knight, who must be turned towards
 * it by taps before the breath hurts. After a delay the attack follows a fixed timetable in steps
 * of two frames: jaw, roar, breath, aftermath, end. The tests therefore count frames from
 * attackTime and compare sprites, hits and sounds at each point. They either seed the generator
 * and replay its draws or use start() to choose the attack outright. The round begins as won, and
 * the first hit turns it into a loss.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameDragons.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int DRAGONS_INDEX = 12;
// Frames after attackTime: the roar sounds on the first two, the breath
// first hurts on the third, taps stop turning the knight after the fourth.
constexpr int ROAR = 30;
// The breath is first seen at 32, but its first two-frame step does no harm; the hits begin with
// the second.
constexpr int FIRST_HURT = 34;
constexpr int LAST_TURN = 35;
// When the minigame asks to end; it then runs another 40 frames.
constexpr int ENDING = 152;

struct Attack {
    bool blueAttacks;
    // The knight faces the blue dragon at the start.
    bool facing;
    int attackTime;
};

class DragonsTest : public GameTest {
protected:
    // A minigame set up with the attack and the knight's first stance chosen.
    static std::unique_ptr<MinigameDriver> start(const Attack& attack) {
        // The attacker and stance are set before the driver is built, so that set-up works from
        // them. The delay is set afterwards, because set-up draws its own and would replace an
        // earlier value. Callers must keep the driver for as long as they use the game.
        engine::RefPtr<MinigameDragons> game = MinigameDragons::make();
        game->blueAttacks = attack.blueAttacks;
        game->facing = attack.facing;
        auto driver = std::make_unique<MinigameDriver>(game);
        game->attackTime = attack.attackTime;
        return driver;
    }

    static MinigameDragons& dragons(MinigameDriver& driver) {
        return static_cast<MinigameDragons&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    static void runUntil(MinigameDriver& driver, int frameCount) {
        while (driver.minigame().frameCount < frameCount) {
            driver.step();
        }
    }

    // Press and release without a step between; the knight has turned by the time this returns.
    static void tap(Minigame& game) {
        game.fingerHold(38, 45);
        game.fingerRelease();
    }
};

// Takes three draws and seeds again, so the minigame meets the same three in the same order. An
// even number means true for the attacker and the stance, and the delay falls between 40 and 99.
TEST_F(DragonsTest, TheConstructorDrawsTheAttackerThenTheStanceAndSetupTheDelay) {
    for (long seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        long attacker = lrand48();
        long stance = lrand48();
        long delay = lrand48();
        srand48(seed);
        MinigameDriver driver(minigameByIndex(DRAGONS_INDEX));
        MinigameDragons& game = dragons(driver);
        EXPECT_EQ(game.blueAttacks, attacker % 2 == 0);
        EXPECT_EQ(game.facing, stance % 2 == 0);
        EXPECT_EQ(game.attackTime, delay % 60 + 40);
        EXPECT_EQ(game.knight->isFlipX(), game.facing);
        EXPECT_TRUE(game.succeeded);
        EXPECT_FALSE(game.iceBreath->isVisible());
        EXPECT_FALSE(game.fireBreath->isVisible());
    }
}

TEST_F(DragonsTest, TurningToTheAttackerInTimeWinsOnAFixedSeed) {
    srand48(11);
    MinigameDriver driver(minigameByIndex(DRAGONS_INDEX));
    MinigameDragons& game = dragons(driver);
    runUntil(driver, game.attackTime + 10);
    // The attacker's jaw is open long before the breath comes.
    engine::Sprite* attacker = game.blueAttacks ? game.blueHead : game.redHead;
    EXPECT_EQ(attacker->displayFrame(),
              frame(game.blueAttacks ? "dragon_bluehead3" : "dragon_redhead3"));
    // `facing` means towards blue, so the knight looks at his attacker exactly when the two flags
    // are equal. At attackTime + 10 there is plenty of time left to turn.
    if (game.facing != game.blueAttacks) {
        tap(driver.minigame());
    }
    EXPECT_EQ(game.knight->isFlipX(), game.blueAttacks);

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.hitFrames, 0);
    EXPECT_EQ(game.knight->displayFrame(), frame("dragons_knight_normal"));
    // Ended by its own request, 40 frames after the aftermath.
    EXPECT_EQ(game.frameCount, game.attackTime + ENDING + 40);
}

TEST_F(DragonsTest, FacingAwayFromTheBreathLosesAndTheKnightIsHitFrameByFrame) {
    for (bool blueAttacks : {true, false}) {
        SCOPED_TRACE(blueAttacks ? "ice" : "fire");
        // The stance is the opposite of the attacker, so he faces away in both rounds.
        std::unique_ptr<MinigameDriver> driver = start({blueAttacks, !blueAttacks, 60});
        MinigameDragons& game = dragons(*driver);
        std::string hit = blueAttacks ? "dragons_knight_freeze" : "dragons_knight_soot";
        runUntil(*driver, 60 + FIRST_HURT - 1);
        EXPECT_TRUE(game.succeeded);
        EXPECT_EQ(game.knight->displayFrame(), frame("dragons_knight_normal"));
        for (int hitFrames = 1; hitFrames <= 14; ++hitFrames) {
            driver->step();
            EXPECT_FALSE(game.succeeded);
            EXPECT_EQ(game.hitFrames, hitFrames);
            // The picture changes every four hits: hits 1 to 3 show picture 1, 4 to 7 picture 2, 8
            // to 11 picture 3, and from 12 on it is picture 4.
            int picture = std::min(hitFrames / 4, 3) + 1;
            EXPECT_EQ(game.knight->displayFrame(), frame(hit + std::to_string(picture)));
        }
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_FALSE(game.succeededWhenFinished());
        // Hit on every frame from the third breath step to the end of the breath.
        EXPECT_EQ(game.hitFrames, 2 * 47 + 2 - FIRST_HURT);
    }
}

// The roar belongs to step 15, frames 30 and 31 after attackTime, and is started anew in each of
// them.
TEST_F(DragonsTest, TheRoarSoundsInBothFramesOfItsStepAndNeverAgain) {
    std::unique_ptr<MinigameDriver> driver = start({false, false, 40});
    runUntil(*driver, 40 + ROAR - 1);
    EXPECT_EQ(env.audio().timesPlayed("dragons_attack"), 0);
    driver->step();
    EXPECT_EQ(env.audio().timesPlayed("dragons_attack"), 1);
    driver->step();
    EXPECT_EQ(env.audio().timesPlayed("dragons_attack"), 2);
    ASSERT_TRUE(driver->runToEnd());
    driver->stepFrames(10);
    EXPECT_EQ(env.audio().timesPlayed("dragons_attack"), 2);
}

struct TapCase {
    // The tap comes after the advance of attackTime + this frame.
    int afterFrame;
    bool turns;
    bool wins;
};

// Separates two limits. A tap after frame 33 is the last that saves him, since the hit on 34
// already decides the loss. Taps after 34 and 35 still turn him without changing the result, and
// after 36 they no longer turn him at all.
TEST_F(DragonsTest, ATurnMustComeBeforeTheBreathHurtsAndTapsStopSoonAfter) {
    // The knight starts with his back to the blue dragon; one tap turns him round.
    const TapCase cases[] = {
        {0, true, true},
        {ROAR, true, true},
        // The first breath picture is out while he still faces away, and spares him.
        {FIRST_HURT - 1, true, true},
        {FIRST_HURT, true, false},
        {LAST_TURN, true, false},
        {LAST_TURN + 1, false, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap after frame attackTime + " << c.afterFrame);
        std::unique_ptr<MinigameDriver> driver = start({true, false, 50});
        MinigameDragons& game = dragons(*driver);
        runUntil(*driver, 50 + c.afterFrame);
        tap(game);
        // He starts with `facing` false, so it is true afterwards exactly when the tap was
        // accepted.
        EXPECT_EQ(game.facing, c.turns);
        EXPECT_EQ(game.knight->isFlipX(), c.turns);
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_EQ(game.succeededWhenFinished(), c.wins);
    }
}

TEST_F(DragonsTest, TheBreathGrowsCyclesAndDiesAwayWithTheAttackersMouth) {
    for (bool blueAttacks : {true, false}) {
        SCOPED_TRACE(blueAttacks ? "ice" : "fire");
        std::unique_ptr<MinigameDriver> driver = start({blueAttacks, blueAttacks, 40});
        // The knight faces the attacker in both rounds, so no hit interferes and the round is
        // still won at the end.
        MinigameDragons& game = dragons(*driver);
        engine::Sprite* breath = blueAttacks ? game.iceBreath : game.fireBreath;
        engine::Sprite* quiet = blueAttacks ? game.fireBreath : game.iceBreath;
        engine::Sprite* head = blueAttacks ? game.blueHead : game.redHead;
        engine::Sprite* other = blueAttacks ? game.redHead : game.blueHead;
        std::string breathName = blueAttacks ? "dragon_ice" : "dragon_fire";
        std::string headName = blueAttacks ? "dragon_bluehead" : "dragon_redhead";
        std::string otherName = blueAttacks ? "dragon_redhead1" : "dragon_bluehead1";

        // Step 1 of the attack opens the jaw, one picture a frame.
        runUntil(*driver, 41);
        EXPECT_EQ(game.mouthFrame, 0);
        // The jaw moves on each of the two frames of step 1 and then stays open; the third value
        // shows that it stops at 2.
        for (int mouth : {1, 2, 2}) {
            driver->step();
            EXPECT_EQ(game.mouthFrame, mouth);
            EXPECT_EQ(head->displayFrame(), frame(headName + std::to_string(mouth + 1)));
        }
        runUntil(*driver, 40 + 2 * 16 - 1);
        EXPECT_FALSE(breath->isVisible());
        // Breath pictures (from 0) for each two-frame step from 16 to 47.
        const int pictures[] = {1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4,
                                2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 5, 6};
        // Picture 1 starts the breath, 2, 3 and 4 then repeat from step 17, and 5 and 6 end it on
        // steps 46 and 47. The cycle is cut off wherever it stands: step 45 shows 3, and 5 follows
        // directly.
        int step = 16;
        for (int picture : pictures) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            for (int half = 0; half < 2; ++half) {
                driver->step();
                EXPECT_TRUE(breath->isVisible());
                EXPECT_EQ(breath->displayFrame(), frame(breathName + std::to_string(picture + 1)));
                EXPECT_FALSE(quiet->isVisible());
            }
            ++step;
        }
        EXPECT_EQ(game.mouthFrame, 2);
        // Step 48 closes the jaw the way step 1 opened it, one picture a frame, and the breath is
        // gone from its first frame.
        for (int mouth : {1, 0, 0}) {
            driver->step();
            EXPECT_FALSE(breath->isVisible());
            EXPECT_EQ(game.mouthFrame, mouth);
            EXPECT_EQ(head->displayFrame(), frame(headName + std::to_string(mouth + 1)));
        }
        EXPECT_EQ(other->displayFrame(), frame(otherName));
        EXPECT_TRUE(game.succeeded);
    }
}

// 40 and 99 are the ends of the range the delay is drawn from. The longest round lasts 99 + 152 +
// 40 = 291 frames, which must still fit within the time limit.
TEST_F(DragonsTest, EveryDelayEndsTheMinigameBeforeItsTimeLimit) {
    for (int attackTime : {40, 99}) {
        SCOPED_TRACE(testing::Message() << "attackTime " << attackTime);
        std::unique_ptr<MinigameDriver> driver = start({true, true, attackTime});
        MinigameDragons& game = dragons(*driver);
        runUntil(*driver, attackTime + ENDING - 1);
        EXPECT_FALSE(game.ending);
        driver->step();
        EXPECT_TRUE(game.ending);
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_EQ(game.frameCount, attackTime + ENDING + 40);
        EXPECT_LE(game.frameCount, Minigame::TIME_LIMIT);
        EXPECT_TRUE(game.succeededWhenFinished());
    }
}

// With a delay of 99 the attack does not begin within these 40 frames, so only the bobbing moves
// the heads. The breaths must follow even while hidden, or they would appear away from the mouth.
// Blue is checked along x and red along y, each within a span of 4 pixels.
TEST_F(DragonsTest, EachBreathKeepsToItsHeadAsTheHeadsBob) {
    std::unique_ptr<MinigameDriver> driver = start({true, true, 99});
    MinigameDragons& game = dragons(*driver);
    for (int i = 0; i < 40; ++i) {
        driver->step();
        EXPECT_EQ(game.iceBreath->position() - game.blueHead->position(), (engine::Point{0, 7}));
        EXPECT_EQ(game.fireBreath->position() - game.redHead->position(), (engine::Point{0, -6}));
        EXPECT_GE(game.blueHead->position().x, -3);
        EXPECT_LE(game.blueHead->position().x, 1);
        EXPECT_GE(game.redHead->position().y, 34);
        EXPECT_LE(game.redHead->position().y, 38);
    }
}

} // namespace
