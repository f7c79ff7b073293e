/*
 * Plays the catapult minigame with simulated touches and checks aiming, flight, reloading, the
 * bat's paths and fall, and the final verdict. A shot is a hold near the catapult, a drag that
 * sets the aim and a release that launches the ball; it ends in a hit on the bat or in the ball
 * leaving the box and dropping back into the cup. Tests either fix the random seed or set batPath
 * before the first frame, so that the bat is where the shot expects it. Sound counts run on when a
 * test starts the minigame again, so such tests compare with a count taken earlier.
 */
#include "MinigameTest.h"
#include "minigames/MinigameCatapult.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int CATAPULT_INDEX = 33;
constexpr engine::Point BALL_IN_CUP{11, 25};
// Aim is measured from this point and not from where the finger went down, so the distances and
// angles expected below are the drag target minus (9, 19).
constexpr engine::Point BALL_DRAWN_BACK{9, 19};

class CatapultTest : public MinigameTest {
protected:
    MinigameCatapult& startCatapult(long seed = 1) {
        // Seeding must come before the minigame is started, so that whatever it draws at random
        // while starting is repeatable.
        srand48(seed);
        MinigameCatapult& catapult = start<MinigameCatapult>(CATAPULT_INDEX);
        stepFrames(1);
        return catapult;
    }

    // Takes hold of the catapult at the ball, drags to (x, y) and lets go.
    void shootTowards(MinigameCatapult& catapult, int x, int y) {
        // The frames stepped after the hold and after the move let the minigame take in each one.
        // None is stepped after the release, so callers see the ball at the moment of launch. The
        // shot costs two frames, which matters where a test counts on timing.
        catapult.fingerHold(11, 25);
        stepFrames(1);
        catapult.fingerMove(x, y);
        stepFrames(1);
        catapult.fingerRelease();
    }

    // Steps until the ball is back in the cup; false if it never comes back.
    bool stepUntilReloaded(MinigameCatapult& catapult) {
        // The limit of 100 frames turns a ball that never comes back into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 100 && catapult.inFlight; ++i) {
            stepFrames(1);
        }
        return !catapult.inFlight;
    }

    int timesPlayed(const std::string& sound) { return env.audio().timesPlayed(sound); }
};

TEST_F(CatapultTest, AShotIntoTheBatKnocksItDownAndWins) {
    MinigameCatapult& catapult = startCatapult();
    shootTowards(catapult, 32, 55);
    EXPECT_TRUE(catapult.inFlight);
    EXPECT_EQ(catapult.ball->position(), (engine::Point{16, 33}));
    // dx 23, dy 36 from the drawn-back ball.
    EXPECT_NEAR(catapult.aimAngle, std::atan2(36.0f, 23.0f) * 180 / 3.14159265f, 1e-4);
    EXPECT_EQ(timesPlayed("catapult_fire"), 1);

    while (!catapult.batHit && catapult.frameCount < 40) {
        stepFrames(1);
    }
    ASSERT_TRUE(catapult.batHit);
    EXPECT_TRUE(catapult.succeeded);
    EXPECT_EQ(timesPlayed("catapult_hit"), 1);
    EXPECT_TRUE(catapult.impact->isVisible());
    // The burst is placed halfway between ball and bat as they stand on the frame of the hit, so
    // this must be read before another frame is stepped.
    engine::Point midpoint = (catapult.ball->position() + catapult.bat->position()) * 0.5f;
    EXPECT_EQ(catapult.impact->position(), midpoint);
    float batX = catapult.bat->position().x;

    // The burst flashes, rings and puffs out, two frames a picture, then goes.
    for (int burst : {1, 1, 2, 2, 3, 3, 0}) {
        SCOPED_TRACE(testing::Message() << "frame " << catapult.frameCount + 1);
        stepFrames(1);
        EXPECT_EQ(catapult.impact->isVisible(), burst != 0);
        if (burst != 0) {
            EXPECT_EQ(catapult.impact->displayFrame(),
                      frame("catapult_impact" + std::to_string(burst)));
        }
        EXPECT_EQ(catapult.bat->displayFrame(),
                  frame("catapult_bat_fall" + std::to_string(catapult.frameCount / 2 % 4 + 1)));
    }
    while (!catapult.ending) {
        ASSERT_LT(catapult.frameCount, 120);
        // The ball flies on under gravity; it is never reloaded after a hit.
        EXPECT_TRUE(catapult.inFlight);
        EXPECT_EQ(timesPlayed("catapult_land"), 0) << "before the bat is down";
        stepFrames(1);
    }
    // The bat falls straight down, so it keeps the x it had when hit and comes to rest at y 9.
    EXPECT_EQ(catapult.bat->position(), (engine::Point{batX, 9}));
    EXPECT_EQ(catapult.bat->displayFrame(), frame("catapult_bat_land"));
    EXPECT_EQ(timesPlayed("catapult_land"), 1);
    EXPECT_FALSE(catapult.impact->isVisible());

    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(catapult.succeededWhenFinished());
    EXPECT_EQ(timesPlayed("catapult_land"), 1);
    EXPECT_EQ(catapult.bat->displayFrame(), frame("catapult_bat_land"));
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(CatapultTest, FlatShotsSkimUnderTheBatAndTheTimeLimitLoses) {
    MinigameCatapult& catapult = startCatapult();
    EXPECT_EQ(timesPlayed("catapult_loaded"), 1);
    int shots = 0;
    while (catapult.frameCount < 250) {
        // The drag is level with the drawn-back ball, an angle of 0, which is raised to the lowest
        // allowed aim of 10 degrees.
        shootTowards(catapult, 70, 19);
        ASSERT_TRUE(catapult.inFlight);
        EXPECT_FLOAT_EQ(catapult.aimAngle, 10);
        ++shots;
        ASSERT_TRUE(stepUntilReloaded(catapult));
        EXPECT_FLOAT_EQ(catapult.ballHeight, 6);
        EXPECT_EQ(catapult.restFrames, 0);
        // The dropped ball clunks into the cup once, then settles.
        stepFrames(10);
        // One clunk comes from the load at the start and one from each reload, hence shots + 1.
        EXPECT_EQ(timesPlayed("catapult_loaded"), shots + 1);
        EXPECT_EQ(catapult.ball->position().x, BALL_IN_CUP.x);
        EXPECT_LT(catapult.ball->position().y, BALL_IN_CUP.y + 6);
    }
    EXPECT_GT(shots, 5);
    EXPECT_EQ(timesPlayed("catapult_fire"), shots);
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(catapult.succeededWhenFinished());
    EXPECT_EQ(timesPlayed("catapult_hit"), 0);
}

TEST_F(CatapultTest, TheVerdictIsWonAtTheHitEvenIfTimeRunsOutBeforeTheBatLands) {
    MinigameCatapult& catapult = start<MinigameCatapult>(CATAPULT_INDEX);
    catapult.batPath = 1; // bobbing at x 60
    // With the two frames inside shootTowards the ball leaves at frame 275, late enough that the
    // bat is hit in time but cannot reach the ground before the limit.
    stepFrames(273);
    shootTowards(catapult, 29, 41);
    while (!catapult.batHit && !catapult.finished) {
        stepFrames(1);
    }
    ASSERT_TRUE(catapult.batHit);
    EXPECT_GT(catapult.frameCount, 285);
    ASSERT_TRUE(runToEnd());
    // Here ending is set by the bat's landing and not by the hit, while the win itself is already
    // fixed by the hit.
    EXPECT_FALSE(catapult.ending) << "the bat was still falling when time ran out";
    EXPECT_EQ(timesPlayed("catapult_land"), 0);
    EXPECT_TRUE(catapult.succeededWhenFinished());
}

// A ball rising into the bat from below stays on it as the bat starts to drop.
TEST_F(CatapultTest, ABallStillTouchingTheFallingBatKnocksItAgain) {
    MinigameCatapult& catapult = start<MinigameCatapult>(CATAPULT_INDEX);
    catapult.batPath = 0; // swaying at y 80
    stepFrames(1);
    shootTowards(catapult, 20, 29);
    while (!catapult.batHit) {
        ASSERT_LT(catapult.frameCount, 60);
        stepFrames(1);
    }
    int knocks = 1;
    bool touching = true;
    while (touching) {
        stepFrames(1);
        engine::Point ball = catapult.ball->position();
        engine::Point bat = catapult.bat->position();
        // Repeats the minigame's contact test on the positions after the step: centres closer than
        // 12 pixels count as a knock on that frame, so the hit sound must be heard once for each
        // such frame.
        touching = std::hypot(ball.x - bat.x, ball.y - bat.y) < 12;
        knocks += touching ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "frame " << catapult.frameCount);
        EXPECT_EQ(timesPlayed("catapult_hit"), knocks);
        // Each knock starts the fall again from the knock's speed.
        EXPECT_FLOAT_EQ(catapult.batFallSpeed, touching ? 2 : 2.2f);
        if (touching) {
            EXPECT_EQ(catapult.impact->position(), (ball + bat) * 0.5f);
            EXPECT_EQ(catapult.ballVelocity, (engine::Point{-1, 1}));
        }
    }
    EXPECT_GT(knocks, 1);
}

struct ExitCase {
    const char* what;
    int dragX;
    int dragY;
    bool outOfTheTop;
};

TEST_F(CatapultTest, ABallThatLeavesTheBoxDropsBackIntoTheCupWithOneClunk) {
    const ExitCase cases[] = {
        {"a flat shot out of the right side", 70, 19, false},
        {"a steep shot out of the top", 9, 70, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        MinigameCatapult& catapult = start<MinigameCatapult>(CATAPULT_INDEX);
        catapult.batPath = 0; // swaying at y 80, clear of both shots
        // The count carries over from the previous case, so both clunks of this case are measured
        // from here.
        int clunks = timesPlayed("catapult_loaded");
        stepFrames(30);
        EXPECT_EQ(timesPlayed("catapult_loaded"), clunks + 1) << "the ball lies in the cup";
        shootTowards(catapult, c.dragX, c.dragY);
        while (catapult.inFlight) {
            ASSERT_LT(catapult.frameCount, 200);
            stepFrames(1);
        }
        // It is taken back where it left the box.
        engine::Point out = catapult.ball->position();
        // Each shot must leave through one edge only: above y 100 for the steep one, beyond x 81
        // for the flat one.
        EXPECT_EQ(out.y > 100, c.outOfTheTop);
        EXPECT_EQ(out.x > 81, !c.outOfTheTop);
        EXPECT_FLOAT_EQ(catapult.ballHeight, 6);
        EXPECT_EQ(catapult.restFrames, 0);
        EXPECT_FALSE(catapult.batHit);

        bool inTheCup = false;
        for (int i = 0; i < 30; ++i) {
            stepFrames(1);
            // Once set this stays set, so the count must remain at two even if the ball moves off
            // the exact cup position afterwards.
            inTheCup = inTheCup || catapult.ball->position() == BALL_IN_CUP;
            // The clunk sounds on the frame the dropped ball first reaches the cup.
            EXPECT_EQ(timesPlayed("catapult_loaded"), clunks + (inTheCup ? 2 : 1));
        }
        EXPECT_TRUE(inTheCup);
    }
}

// The angle is in degrees above the horizontal and is checked only when the shot fires; the other
// cases leave it at 0.
struct AimCase {
    const char* what;
    int holdX;
    int holdY;
    int dragX;
    int dragY;
    bool fires;
    float angle;
};

TEST_F(CatapultTest, WhereTheFingerGoesDecidesTheShot) {
    // The ball sits drawn back at (9, 19) while the finger holds the catapult.
    const AimCase cases[] = {
        {"a tap on the ball", 11, 25, 9, 19, false, 0},
        {"a drag of exactly 10 pixels", 11, 25, 15, 27, false, 0},
        {"just past 10 pixels", 11, 25, 16, 27, true, 48.8141f},
        {"straight up", 11, 25, 9, 60, true, 80},
        {"straight right", 11, 25, 60, 19, true, 10},
        {"down and to the left", 11, 25, 0, 0, true, 10},
        {"up and to the left", 11, 25, 0, 50, true, 80},
        {"out to the far corner", 49, 49, 77, 90, true, 46.2364f},
        {"a touch begun right of the corner", 50, 20, 30, 40, false, 0},
        {"a touch begun above the corner", 20, 50, 30, 40, false, 0},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.what);
        MinigameCatapult& catapult = startCatapult();
        int firedBefore = timesPlayed("catapult_fire");
        catapult.fingerHold(c.holdX, c.holdY);
        stepFrames(1);
        catapult.fingerMove(c.dragX, c.dragY);
        stepFrames(1);
        EXPECT_EQ(catapult.aimArrow->isVisible(), c.fires);
        if (c.fires) {
            EXPECT_NEAR(catapult.aimAngle, c.angle, 1e-3);
            // The arrow's rotation is counted from the vertical, so an aim of 80 degrees turns it
            // by only 10.
            EXPECT_NEAR(catapult.aimArrow->rotation(), 90 - c.angle, 1e-3);
        }
        catapult.fingerRelease();
        EXPECT_EQ(catapult.inFlight, c.fires);
        stepFrames(1);
        if (!c.fires) {
            EXPECT_EQ(catapult.ball->position(), BALL_IN_CUP);
            EXPECT_EQ(timesPlayed("catapult_fire"), firedBefore);
        }
    }
}

TEST_F(CatapultTest, DraggingBackOntoTheBallTakesTheShotBack) {
    MinigameCatapult& catapult = startCatapult();
    catapult.fingerHold(11, 25);
    stepFrames(1);
    catapult.fingerMove(40, 40);
    stepFrames(1);
    ASSERT_TRUE(catapult.aimArrow->isVisible());
    float angle = catapult.aimAngle;
    // This is 3 and 3 from the drawn-back ball, about 4.2 pixels, back inside the 10 that a shot
    // must exceed.
    catapult.fingerMove(12, 22);
    stepFrames(1);
    EXPECT_FALSE(catapult.aimArrow->isVisible());
    EXPECT_FLOAT_EQ(catapult.aimAngle, angle) << "the aim keeps its last direction";
    catapult.fingerRelease();
    EXPECT_FALSE(catapult.inFlight);
    EXPECT_EQ(timesPlayed("catapult_fire"), 0);
}

TEST_F(CatapultTest, OnlyALoadedCatapultCanBeAimed) {
    MinigameCatapult& catapult = startCatapult();
    catapult.fingerHold(11, 25);
    EXPECT_TRUE(catapult.aiming);
    EXPECT_EQ(timesPlayed("catapult_aiming"), 1);
    catapult.fingerMove(40, 21);
    stepFrames(1);
    catapult.fingerRelease();

    catapult.fingerHold(11, 25);
    EXPECT_FALSE(catapult.aiming) << "a touch during flight";
    catapult.fingerRelease();
    ASSERT_TRUE(stepUntilReloaded(catapult));
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " after the reload");
        stepFrames(1);
        catapult.fingerHold(11, 25);
        // After a reload the first four frames refuse a hold; from the fifth on the catapult can
        // be aimed again.
        EXPECT_EQ(catapult.aiming, frame >= 5);
        catapult.fingerRelease();
    }
    // The first hold and those on frames 5 and 6 after the reload are accepted; the one in flight
    // and the four early ones make no sound. The accepted holds without a drag also fire nothing,
    // as (11, 25) lies only about 6.3 pixels from the drawn-back ball.
    EXPECT_EQ(timesPlayed("catapult_aiming"), 3);
    EXPECT_EQ(timesPlayed("catapult_fire"), 1);
}

TEST_F(CatapultTest, TheArmSwingsAndTheBallComesInFrontOfItAsItFlies) {
    MinigameCatapult& catapult = startCatapult();
    EXPECT_EQ(catapult.arm->displayFrame(), frame("catapult_arm1"));
    catapult.fingerHold(11, 25);
    catapult.fingerMove(40, 60);
    stepFrames(1);
    EXPECT_EQ(catapult.arm->displayFrame(), frame("catapult_arm2"));
    EXPECT_EQ(catapult.ball->position(), BALL_DRAWN_BACK);
    catapult.fingerRelease();

    // Pictures 3, 4 and 5 last two frames each, then the arm is back at its resting picture 1.
    const int arm[] = {3, 3, 4, 4, 5, 5, 1, 1};
    for (int flight = 0; flight < 8; ++flight) {
        SCOPED_TRACE(testing::Message() << "flight frame " << flight);
        stepFrames(1);
        EXPECT_EQ(catapult.arm->displayFrame(),
                  frame("catapult_arm" + std::to_string(arm[flight])));
        // For the first three flight frames the ball keeps order 1, and from the fourth on it is
        // drawn at order 3.
        EXPECT_EQ(catapult.ball->zOrder(), flight >= 3 ? 3 : 1);
        EXPECT_EQ(catapult.ball->displayFrame(),
                  frame("catapult_ball" + std::to_string(catapult.frameCount % 2 + 1)));
    }
}

// The extremes that the bat's centre reaches on one path; equal lowest and highest values mean it
// does not move along that axis.
struct BatPathCase {
    int path;
    float lowestX, highestX, lowestY, highestY;
};

TEST_F(CatapultTest, EachBatKeepsToItsFlightPattern) {
    const BatPathCase cases[] = {
        {0, 40, 60, 80, 80},
        {1, 60, 60, 60, 80},
        {2, 40, 60, 60, 80},
    };
    for (const BatPathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << c.path);
        MinigameCatapult& catapult = start<MinigameCatapult>(CATAPULT_INDEX);
        catapult.batPath = c.path;
        // The extremes start at the opposite edges of the 77 by 90 box, so the first positions
        // sampled replace them.
        float lowestX = 77, highestX = 0, lowestY = 90, highestY = 0;
        for (int i = 0; i < Minigame::TIME_LIMIT; ++i) {
            stepFrames(1);
            engine::Point at = catapult.bat->position();
            lowestX = std::min(lowestX, at.x);
            highestX = std::max(highestX, at.x);
            lowestY = std::min(lowestY, at.y);
            highestY = std::max(highestY, at.y);
            if (c.path == 2) {
                // Path 2 is a circle of radius 10 around (50, 70). The extremes alone would also
                // fit a square, so the distance is checked on each frame.
                EXPECT_NEAR(std::hypot(at.x - 50, at.y - 70), 10, 1e-3);
            }
        }
        // Positions are sampled once a frame and may just miss the turning point, hence the wider
        // tolerance.
        EXPECT_NEAR(lowestX, c.lowestX, 0.05);
        EXPECT_NEAR(highestX, c.highestX, 0.05);
        EXPECT_NEAR(lowestY, c.lowestY, 0.05);
        EXPECT_NEAR(highestY, c.highestY, 0.05);
    }
}

TEST_F(CatapultTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameCatapult& catapult = startCatapult();
    catapult.fingerHold(11, 25);
    catapult.fingerMove(32, 55);
    stepFrames(3);
    EXPECT_TRUE(writeMinigamePicture(env, &catapult, 4, "catapult_aiming.png"));
    catapult.fingerRelease();
    stepFrames(8);
    EXPECT_TRUE(writeMinigamePicture(env, &catapult, 4, "catapult_flight.png"));
    // ending is set when the bat touches down, so the last picture shows it on the ground.
    while (!catapult.ending) {
        stepFrames(1);
    }
    EXPECT_TRUE(writeMinigamePicture(env, &catapult, 4, "catapult_landed.png"));
}

} // namespace
