/*
 * Steps the crusher minigame frame by frame and checks the fate of robots that a belt carries
 * under a press, which the player lowers by holding a finger down. The press squashes a robot in
 * stages, topples it if it is too low when the robot arrives, and loses the game if the robot
 * leaves hardly dented. Tests set the press, the robots or the finger directly, step the driver,
 * then read the minigame's own fields and the recorded audio. A robot moves one pixel a step,
 * which ties the frame counts to positions.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameCrusher.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int CRUSHER_INDEX = 11;
// A robot is under the press from x 30 to x 70; the first one starts at 10.
constexpr float REACH_START = 30;
constexpr float REACH_END = 70;
// From x 10 at one pixel a frame, the first robot stands at exactly 30 on frame 20.
constexpr int FIRST_ARRIVAL = 20;
// Frame 60 leaves it at 70, still in reach; frame 61 puts it at 71, the first place past the
// press.
constexpr int FIRST_THROUGH = 61;

class CrusherTest : public GameTest {
protected:
    static MinigameCrusher& crusher(MinigameDriver& driver) {
        return static_cast<MinigameCrusher&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    static float pressHeight(const MinigameCrusher& game) {
        return game.crusherSprite->position().y;
    }

    // Keeps x at 45, where the press starts. The next step moves the press on from this height.
    static void setPressHeight(MinigameCrusher& game, float height) {
        game.crusherSprite->setPosition(45, height);
    }

    // Does nothing if the count is already reached, and relies on step() advancing frameCount to
    // leave the loop.
    static void runUntil(MinigameDriver& driver, int frameCount) {
        while (driver.minigame().frameCount < frameCount) {
            driver.step();
        }
    }

    // Puts the first robot at `x` and every other one far behind it.
    static void placeOneRobot(MinigameCrusher& game, float x) {
        // At one pixel a frame a robot at -1000 needs 1030 frames to reach the press, so it cannot
        // disturb the few steps these tests take.
        for (MinigameCrusher::Robot& robot : game.robots) {
            robot.sprite->setPosition(-1000, 27);
        }
        game.robots[0].sprite->setPosition(x, 27);
    }

    // Holds the finger, moved by `dy` since it came down.
    static void hold(Minigame& game, int dy) {
        game.fingerHold(38, 50);
        game.fingerMove(38, 50 + dy);
    }

    int soundsStarted() {
        int started = 0;
        for (const engine::RecordingAudioDevice::Call& call : env.audio().calls()) {
            started += call.kind == engine::RecordingAudioDevice::Kind::PlayEffect ? 1 : 0;
        }
        return started;
    }

    // A robot under the press that still wants pressing.
    static bool robotToPress(const MinigameCrusher& game) {
        for (const MinigameCrusher::Robot& robot : game.robots) {
            float x = robot.sprite->position().x;
            // Stage 5 is fully flat and a toppled robot can no longer be squashed, so neither is a
            // reason to keep the press down.
            if (!robot.toppled && robot.crushStage < 5 && x >= REACH_START && x <= REACH_END) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CrusherTest, RobotsQueueUpBehindTheFirstWithGapsOf50To109) {
    for (long seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        // The draws are taken first and the seed set again, so the minigame gets the same
        // sequence. The array is indexed by robot, so ROBOT_COUNT must not exceed its four
        // entries.
        long draws[4] = {lrand48(), lrand48(), lrand48(), lrand48()};
        srand48(seed);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        EXPECT_TRUE(game.drawsOffscreen);
        EXPECT_TRUE(game.succeeded);
        EXPECT_EQ(game.crusherSprite->position(), (engine::Point{45, 60}));
        float x = 10;
        for (int i = 0; i < MinigameCrusher::ROBOT_COUNT; ++i) {
            const MinigameCrusher::Robot& robot = game.robots[static_cast<size_t>(i)];
            EXPECT_EQ(robot.sprite->position(), (engine::Point{x, 27}));
            EXPECT_EQ(robot.sprite->displayFrame(), frame("crusher_robot1"));
            EXPECT_EQ(robot.crushStage, 0);
            EXPECT_FALSE(robot.toppled);
            // A remainder of 0 gives the smallest gap, 50, and 59 the largest, 109, each measured
            // from the robot before.
            x -= static_cast<float>(draws[i] % 60 + 50);
        }
    }
}

TEST_F(CrusherTest, TheBeltStripsRunOppositeWaysThroughTheirEightFrames) {
    MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
    MinigameCrusher& game = crusher(driver);
    // Seventeen steps cover both wraps: frame 7 shows top 8 and bottom 1, frame 8 shows top 1 and
    // bottom 8.
    for (int i = 0; i < 17; ++i) {
        driver.step();
        int f = game.frameCount;
        std::string top = "crusher_conveyor" + std::to_string(f % 8 + 1);
        std::string bottom = "crusher_conveyor" + std::to_string(8 - f % 8);
        EXPECT_EQ(game.beltTop->textureRect(), frame(top)->rect()) << "frame " << f;
        EXPECT_EQ(game.beltBottom->textureRect(), frame(bottom)->rect()) << "frame " << f;
    }
}

// Holds while a robot needs pressing and lets go otherwise. From 60 the press goes through 57, 54,
// 51 and 48, then a pixel a frame, reaching 38 after 14 frames, so a robot met at 30 is flat at
// about 44. Rising back takes 11 frames, and the next robot is at least 50 pixels behind, so the
// press is up again when it arrives.
TEST_F(CrusherTest, PressingEachRobotFlatAndLiftingBetweenThemWinsOnAFixedSeed) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
    MinigameCrusher& game = crusher(driver);
    while (!game.finished) {
        bool wanted = robotToPress(game);
        if (wanted && !game.targets[0].held) {
            game.fingerHold(38, 50);
        } else if (!wanted && game.targets[0].held) {
            game.fingerRelease();
        }
        driver.step();
    }
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    int pressed = 0;
    for (const MinigameCrusher::Robot& robot : game.robots) {
        EXPECT_FALSE(robot.toppled);
        // Robots that have not reached 30 when time runs out are left out. With another seed one
        // could be caught half pressed at that moment and fail the stage check.
        if (robot.sprite->position().x >= REACH_START) {
            EXPECT_EQ(robot.crushStage, 5);
            EXPECT_EQ(robot.sprite->displayFrame(), frame("crusher_robot6"));
            ++pressed;
        }
    }
    EXPECT_GE(pressed, 3);
    EXPECT_EQ(env.audio().timesPlayed("crusher_crush"), 5 * pressed);
    EXPECT_EQ(env.audio().timesPlayed("crusher_fallover"), 0);
    EXPECT_EQ(env.audio().timesPlayed("crusher_descend"), pressed);
}

struct DentCase {
    // The press is lifted again once it is this low.
    float lowest;
    int stage;
    bool getsThrough;
};

// Lowers the press on the first robot to a chosen depth, lifts it and waits for the robot to
// leave. Lifted at 47 it has made one stage, which still counts as getting through; at 44 it has
// made two, the least that keeps the game from being lost.
TEST_F(CrusherTest, ARobotLeavingThePressAtStageOneOrLessGetsThrough) {
    const DentCase cases[] = {
        {60, 0, true},
        {47, 1, true},
        {44, 2, false},
        {38, 5, false},
    };
    for (const DentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "press lifted at " << c.lowest);
        srand48(5);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        runUntil(driver, FIRST_ARRIVAL);
        if (c.lowest < 60) {
            game.fingerHold(38, 50);
        }
        while (pressHeight(game) > c.lowest) {
            driver.step();
        }
        game.fingerRelease();
        runUntil(driver, FIRST_THROUGH - 1);
        EXPECT_FALSE(game.ending);
        driver.step();
        EXPECT_EQ(game.robots[0].crushStage, c.stage);
        EXPECT_EQ(game.ending, c.getsThrough);
        EXPECT_EQ(game.succeeded, !c.getsThrough);
        if (c.getsThrough) {
            ASSERT_TRUE(driver.runToEnd());
            // The loss requests the end on frame 61, and the minigame runs 40 frames more, to 101.
            EXPECT_EQ(game.frameCount, FIRST_THROUGH + 40);
            EXPECT_FALSE(game.succeededWhenFinished());
        }
    }
}

// A height of 44 still lets the robot in upright; 43 does not. The press is not held and rises 2 a
// frame, so both numbers are heights before the movement of the arrival step, not after it.
TEST_F(CrusherTest, APressBelow44WhenARobotArrivesToppleIt) {
    for (float height : {44.0f, 43.0f}) {
        SCOPED_TRACE(testing::Message() << "press at " << height);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        runUntil(driver, FIRST_ARRIVAL - 1);
        setPressHeight(game, height);
        driver.step();
        EXPECT_FLOAT_EQ(game.robots[0].sprite->position().x, REACH_START);
        EXPECT_EQ(game.robots[0].toppled, height < 44);
        EXPECT_EQ(game.succeeded, height >= 44);
        // Only the frame of arrival counts.
        setPressHeight(game, 38);
        driver.step();
        EXPECT_EQ(game.robots[0].toppled, height < 44);
    }
}

TEST_F(CrusherTest, HoldingThePressDownToppleTheNextRobotOntoItsBack) {
    MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
    MinigameCrusher& game = crusher(driver);
    MinigameCrusher::Robot& robot = game.robots[0];
    game.fingerHold(38, 50);
    runUntil(driver, FIRST_ARRIVAL - 1);
    EXPECT_FLOAT_EQ(pressHeight(game), 38);
    // It tips over faster and faster, lands on its back at -90 with a clank,
    // bounces a little and settles.
    const float rotations[] = {-2,  -6,  -12, -20, -30, -42, -56, -72, -90,
                               -90, -88, -88, -90, -90, -90, -90, -90};
    // Until it lands, the turn grows by 2 degrees a frame, so frame n of the fall stands at
    // -n(n+1): -2, -6, -12 and, on the ninth, -90.
    int f = FIRST_ARRIVAL;
    for (float rotation : rotations) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        driver.step();
        EXPECT_TRUE(robot.toppled);
        EXPECT_FALSE(game.succeeded);
        EXPECT_FLOAT_EQ(robot.sprite->rotation(), rotation);
        EXPECT_EQ(env.audio().timesPlayed("crusher_fallover"), f >= FIRST_ARRIVAL + 9 ? 1 : 0);
        ++f;
    }
    // Under the lowered press it is never squashed, and it goes on to get through.
    runUntil(driver, FIRST_ARRIVAL + 25);
    EXPECT_FLOAT_EQ(pressHeight(game), 38);
    EXPECT_EQ(robot.crushStage, 0);
    EXPECT_EQ(robot.sprite->displayFrame(), frame("crusher_robot1"));
    game.fingerRelease();
    // A toppled robot still rides the belt, so it leaves on frame 61 like an upright one, and at
    // stage 0 that loses the game.
    runUntil(driver, FIRST_THROUGH);
    EXPECT_TRUE(game.ending);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(env.audio().timesPlayed("crusher_fallover"), 1);
    EXPECT_EQ(env.audio().timesPlayed("crusher_crush"), 0);
}

struct DescentCase {
    float from;
    bool held;
    // The finger's movement since it came down; negative is downwards.
    int dy;
    float to;
};

// One step from each height pins the rule down. A held press drops 3 from 49 or above and 1 from
// 48.5 or below. A downward drag adds half its pixels, rounded towards zero: -1 adds nothing, -5
// adds 2 and takes 60 to 55. An upward drag adds nothing. Let go, the press rises 2. It stays
// within 38 and 60, so 45 with a drag of -30, which would come to 29, stops at 38.
TEST_F(CrusherTest, ThePressFallsFastThenSlowFasterStillWhenDraggedAndRisesWhenLetGo) {
    const DescentCase cases[] = {
        {60, true, 0, 57},  {49, true, 0, 46},  {48.5f, true, 0, 47.5f}, {48, true, 0, 47},
        {39, true, 0, 38},  {38, true, 0, 38},  {60, true, -1, 57},      {60, true, -2, 56},
        {60, true, -5, 55}, {48, true, -6, 44}, {45, true, -30, 38},     {60, true, 6, 57},
        {50, false, 0, 52}, {59, false, 0, 60}, {60, false, 0, 60},
    };
    for (const DescentCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << (c.held ? " held" : " let go") << ", dy " << c.dy);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        placeOneRobot(game, -100);
        setPressHeight(game, c.from);
        if (c.held) {
            hold(game, c.dy);
        }
        driver.step();
        EXPECT_FLOAT_EQ(pressHeight(game), c.to);
        EXPECT_FLOAT_EQ(game.crusherSprite->position().x, 45);
    }
}

// The loop starts with the first held step, lasts while the press falls and stops on reaching 38,
// even though the finger is still down. Letting go on the way stops it too, and the rise is
// silent.
TEST_F(CrusherTest, TheHumLoopsOnlyWhileTheHeldPressIsOnItsWayDown) {
    MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
    MinigameCrusher& game = crusher(driver);
    placeOneRobot(game, -100);
    driver.step();
    EXPECT_FALSE(game.soundLoopPlaying);

    game.fingerHold(38, 50);
    driver.step();
    unsigned hum = game.soundLoopId;
    ASSERT_TRUE(game.soundLoopPlaying);
    EXPECT_TRUE(env.audio().isLooping(hum));
    EXPECT_EQ(env.audio().timesPlayed("crusher_descend"), 1);
    while (pressHeight(game) > 39) {
        driver.step();
        EXPECT_TRUE(env.audio().isPlaying(hum));
    }
    // The frame that reaches the bottom stops it, with no sound to end it.
    env.audio().clearCalls();
    driver.step();
    EXPECT_FLOAT_EQ(pressHeight(game), 38);
    EXPECT_FALSE(game.soundLoopPlaying);
    EXPECT_FALSE(env.audio().isPlaying(hum));
    driver.stepFrames(3);
    game.fingerRelease();
    driver.stepFrames(3);
    EXPECT_TRUE(env.audio().soundingEffects().empty());
    EXPECT_EQ(soundsStarted(), 0);

    // Pushed down again from halfway up, and let go on the way.
    game.fingerHold(38, 50);
    driver.step();
    hum = game.soundLoopId;
    EXPECT_TRUE(env.audio().isLooping(hum));
    EXPECT_EQ(env.audio().timesPlayed("crusher_descend"), 1);
    env.audio().clearCalls();
    game.fingerRelease();
    driver.step();
    EXPECT_FALSE(env.audio().isPlaying(hum));
    EXPECT_EQ(soundsStarted(), 0);
}

struct PressCase {
    float from;
    int dy;
    int stage;
};

// A stage counts once its height is reached or passed, so one frame can make several. From 48 with
// a drag of -20 the press falls 1 + 10, is stopped at 38 and gives all five crunches at once; from
// 49 with -4 it falls 3 + 2 to 44, stage 2.
TEST_F(CrusherTest, EveryStagePassedSquashesOnceWithACrunchAndNeverUndoes) {
    // Heights 47, 44, 42, 40 and 38 each squash one stage further.
    const PressCase cases[] = {
        {48, 0, 1}, {45, 0, 2}, {43, 0, 3}, {41, 0, 4}, {39, 0, 5}, {48, -20, 5}, {49, -4, 2},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", dy " << c.dy);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        MinigameCrusher::Robot& robot = game.robots[0];
        placeOneRobot(game, 40);
        env.audio().clearCalls();
        setPressHeight(game, c.from);
        hold(game, c.dy);
        driver.step();
        EXPECT_EQ(robot.crushStage, c.stage);
        EXPECT_EQ(env.audio().timesPlayed("crusher_crush"), c.stage);
        EXPECT_EQ(robot.sprite->displayFrame(),
                  frame("crusher_robot" + std::to_string(c.stage + 1)));

        // Lifted and pressed again to the same depth: nothing more happens.
        game.fingerRelease();
        driver.stepFrames(3);
        // The robot is at 44 by now and at 45 after the next step, still in reach, so it is the
        // stage already made that prevents a second squash.
        setPressHeight(game, c.from);
        hold(game, c.dy);
        driver.step();
        EXPECT_EQ(robot.crushStage, c.stage);
        EXPECT_EQ(env.audio().timesPlayed("crusher_crush"), c.stage);
    }
}

struct ReachCase {
    // Where the robot stands before the frame; it moves on a pixel first.
    float x;
    bool pressed;
    bool getsThrough;
};

// The robot moves before its place is judged: 29 and 69 become 30 and 70 and are pressed, while 28
// and 70 become 29 and 71 and are missed. The last one has left at stage 0, so it gets through.
TEST_F(CrusherTest, OnlyARobotBetween30And70IsPressed) {
    const ReachCase cases[] = {
        {28, false, false},
        {29, true, false},
        {69, true, false},
        {70, false, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "robot at " << c.x);
        MinigameDriver driver(minigameByIndex(CRUSHER_INDEX));
        MinigameCrusher& game = crusher(driver);
        placeOneRobot(game, c.x);
        // Starting at 48, above the topple limit of 44, the press comes down to 38 within the
        // step, so the robot arriving at 30 is flattened and not knocked over.
        setPressHeight(game, 48);
        hold(game, -20);
        driver.step();
        EXPECT_EQ(game.robots[0].crushStage, c.pressed ? 5 : 0);
        EXPECT_EQ(game.ending, c.getsThrough);
        EXPECT_FALSE(game.robots[0].toppled);
    }
}

} // namespace
