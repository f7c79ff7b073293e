/*
 * Drives a live pinball minigame through launch, play and loss, checking its physics, lights,
 * sounds and scrolling against worked numbers. Most tests start a game, step it past the launch,
 * overwrite the ball's position and velocity, then run either one substep, to isolate a single
 * collision, or whole frames, to include sprites and counters as well. A frame in play runs three
 * substeps, which many of the expected values rely on. The last test instead compares the drawn
 * table with the collision outlines, pixel by pixel, and writes pictures with those outlines laid
 * over the art.
 */
#include "MinigameTest.h"
#include "engine/Layer.h"
#include "engine/RenderBackend.h"
#include "engine/Renderer.h"
#include "minigames/MinigamePinball.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Point;
using Polygon = MinigamePinball::Polygon;

constexpr int PINBALL_INDEX = 27;
// Through frame 27 the launch moves the ball in a straight line at constant speed, with no
// gravity. Tests that set the ball themselves step this far first, so that the launch cannot
// overwrite what they set.
constexpr int FIRST_PLAY_FRAME = 28;
// Loss of upward speed per substep, not per frame. It has to equal the game's own value, because
// placeBall and several tests add it beforehand to cancel one substep of it exactly.
constexpr float GRAVITY = 0.012f;
constexpr Point LOWER_BUMPER{59.5f, 134.5f};
constexpr Point UPPER_BUMPER{17.5f, 172.5f};

class PinballTest : public MinigameTest {
protected:
    MinigamePinball& startInPlay() {
        MinigamePinball& game = start<MinigamePinball>(PINBALL_INDEX);
        stepFrames(FIRST_PLAY_FRAME);
        return game;
    }

    // Puts the ball at `at` with `velocity` as it will stand after the next substep's gravity.
    static void placeBall(MinigamePinball& game, Point at, Point velocity) {
        // A substep applies gravity first, then adds the velocity to the position, then resolves
        // collisions. Starting one velocity step back and one GRAVITY too fast therefore brings
        // the ball to the wanted place and speed just as the collision checks begin. This holds
        // only for an untilted table, where gravity is purely vertical.
        game.ballPosition = at - velocity;
        game.ballVelocity = velocity + Point{0, GRAVITY};
    }

    // Leaves the ball resting in the launch lane, out of the way.
    static void park(MinigamePinball& game) {
        // Called after a bumper hit has been stepped, so that the thrown ball cannot come back and
        // hit something again while the lights are being watched.
        game.ballPosition = {70, 52};
        game.ballVelocity = {0, 0};
    }

    // The count runs over the whole test and is not reset by starting another game, so tests that
    // loop over cases have to expect the sum.
    int playedTimes(const std::string& sound) { return env.audio().timesPlayed(sound); }
};

// Holds the flippers up while the ball comes down low on the table, as a player would.
void flipWhenTheBallComesDown(MinigamePinball& game) {
    // Both conditions matter: a ball already on its way up lets the flippers drop again, which
    // readies them for the next rise, since a flipper standing still at the top gives no kick.
    bool want = game.ballVelocity.y < 0 && game.ballPosition.y < 30;
    // The finger is pressed or lifted only when the wish changes, so one descent makes one press
    // and the test can match presses with flip sounds.
    if (want && !game.targets[0].held) {
        game.fingerHold(40, 40);
    } else if (!want && game.targets[0].held) {
        game.fingerRelease();
    }
}

TEST_F(PinballTest, TheBallRestsThenShootsUpTheLaneThroughTheGate) {
    MinigamePinball& game = start<MinigamePinball>(PINBALL_INDEX);
    // The launch speed is only known to lie within a range, so it is read once here and the later
    // positions are worked out from the value read.
    Point speed = game.ballVelocity;
    EXPECT_GE(speed.x, -1.2f);
    EXPECT_LT(speed.x, -0.8f);
    EXPECT_GE(speed.y, 0.5f);
    EXPECT_LT(speed.y, 0.9f);
    // A game counts as won from the start; losing the ball is what clears the flag.
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(game.drawsOffscreen);

    stepFrames(19);
    EXPECT_EQ(game.ballPosition, (Point{70, 51}));
    EXPECT_EQ(game.ballSprite->position(), (Point{70.5f, 51.5f}));
    EXPECT_EQ(playedTimes("pinball_launch"), 0);
    // The ball climbs 6 a frame, from 57 at frame 20 to 87 at frame 25, and the gate picture
    // changes at frame 24.
    for (int f = 20; f <= 25; ++f) {
        stepFrames(1);
        EXPECT_FLOAT_EQ(game.ballPosition.y, 51 + 6 * static_cast<float>(f - 19));
        EXPECT_EQ(game.entrySprite->displayFrame(),
                  frame(f < 24 ? "pinball_entry1" : "pinball_entry3"));
    }
    EXPECT_EQ(playedTimes("pinball_launch"), 1);
    stepFrames(2);
    // Two frames of three substeps each add the launch speed six times. The velocity is still
    // unchanged afterwards, which shows that gravity has not yet begun.
    EXPECT_FLOAT_EQ(game.ballPosition.x, 70 + 6 * speed.x);
    EXPECT_FLOAT_EQ(game.ballPosition.y, 87 + 6 * speed.y);
    EXPECT_EQ(game.ballVelocity, speed);

    stepFrames(8);
    EXPECT_EQ(game.frameCount, 35);
    EXPECT_EQ(game.entrySprite->displayFrame(), frame("pinball_entry3"));
    stepFrames(1);
    EXPECT_EQ(game.entrySprite->displayFrame(), frame("pinball_entry2"));
    stepFrames(2);
    EXPECT_EQ(game.entrySprite->displayFrame(), frame("pinball_entry1"));
    EXPECT_EQ(playedTimes("pinball_launch"), 1);
}

TEST_F(PinballTest, ABallLeftAloneDrainsAndTheMinigameEndsOnceItHasFallenOutOfSight) {
    MinigamePinball& game = start<MinigamePinball>(PINBALL_INDEX);
    int drainedAt = 0;
    // The time limit also bounds the loop, so a ball that never drains fails the assertion below
    // instead of hanging the test.
    while (!game.finished && game.frameCount < Minigame::TIME_LIMIT) {
        stepFrames(1);
        // Losing and finishing are two separate moments: success is cleared once the ball is below
        // -5, but the game runs on until it has dropped past -90. Only the first frame of the loss
        // is recorded.
        if (drainedAt == 0 && !game.succeeded) {
            drainedAt = game.frameCount;
            EXPECT_LT(game.ballPosition.y, -5);
            EXPECT_LT(game.ballVelocity.y, 0);
            EXPECT_FALSE(game.finished);
        }
    }
    ASSERT_TRUE(game.finished);
    EXPECT_GT(drainedAt, FIRST_PLAY_FRAME);
    EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
    EXPECT_TRUE(game.ending);
    EXPECT_LT(game.ballPosition.y, -90);
    EXPECT_FALSE(game.succeededWhenFinished());
    // Advanced on while the static covers it, it stays ended.
    stepFrames(5);
    EXPECT_FALSE(game.succeededWhenFinished());
}

TEST_F(PinballTest, FlippersRaisedAsTheBallComesDownKeepItInPlayToTheTimeLimit) {
    MinigamePinball& game = start<MinigamePinball>(PINBALL_INDEX);
    float lowest = game.ballPosition.y;
    int presses = 0;
    while (!game.finished) {
        bool wasHeld = game.targets[0].held;
        flipWhenTheBallComesDown(game);
        // Counts changes from up to held only, so a finger kept down over many frames adds one.
        presses += game.targets[0].held && !wasHeld ? 1 : 0;
        stepFrames(1);
        lowest = std::min(lowest, game.ballPosition.y);
    }
    EXPECT_TRUE(game.succeededWhenFinished());
    // With the ball kept alive, only the clock ends the game, on the first frame past the limit.
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_GT(lowest, 15);
    EXPECT_GT(presses, 3);
    // One flip sound for each press, none while the finger stays down.
    EXPECT_EQ(playedTimes("pinball_flip"), presses);
}

struct FlipperCase {
    const char* name;
    int angleBefore;
    bool held;
    bool kicks;
};

TEST_F(PinballTest, OnlyAMovingFlipperKicksTheBall) {
    // What decides is the angle after the substep's move of 10: a flipper kicks when that lies
    // strictly between 0 and 100. So 0 rising to 10 kicks, while 90 rising to 100 and 10 falling
    // to 0 do not. The direction does not matter, as 50 falling to 40 kicks too.
    const FlipperCase cases[] = {
        {"resting down", 0, false, false},
        {"held fully up", 100, true, false},
        {"rising", 50, true, true},
        {"falling back", 50, false, true},
        {"reaching the top now", 90, true, false},
        {"reaching the bottom now", 10, false, false},
        {"starting to rise", 0, true, true},
    };
    // Upward speed after a kick, indexed by flipper in the order of the first three polygons; the
    // third flipper kicks more weakly.
    constexpr std::array<float, 3> KICK_RISE{2.5f, 2.5f, 2};
    for (const FlipperCase& c : cases) {
        for (int flipper = 0; flipper < MinigamePinball::FLIPPERS; ++flipper) {
            SCOPED_TRACE(testing::Message() << c.name << ", flipper " << flipper);
            MinigamePinball& game = startInPlay();
            game.leftFlipperAngle = c.angleBefore;
            game.rightFlipperAngle = c.angleBefore;
            game.targets[0].held = c.held;
            // Works out the move the substep is about to make, because the ball has to be laid on
            // the flipper's new position, not on its present one.
            int angle = std::clamp(c.angleBefore + (c.held ? 10 : -10), 0, 100);
            // The flipper's segment where it will be during the substep; the ball lands 3 above its
            // middle, falling.
            Polygon segment = MinigamePinball::tableOutlines()[flipper];
            Point down = segment[1];
            Point up = flipper == 0 ? Point{31, 23} : flipper == 1 ? Point{46, 44} : Point{26, 105};
            // The angle is a percentage of the way from the resting tip to the raised one, along a
            // straight line. For flipper 0 at 60 the tip goes from (34, 11) towards (31, 23) and
            // reaches (32.2, 18.2).
            Point tip = down + (up - down) * (static_cast<float>(angle) / 100);
            Point middle = (segment[0] + tip) * 0.5f;
            placeBall(game, middle + Point{0, 3}, {0, -0.5f});
            game.substep();
            EXPECT_EQ(game.polygons[flipper][1], tip);
            EXPECT_GT(game.ballVelocity.y, 0);
            if (c.kicks) {
                EXPECT_FLOAT_EQ(game.ballVelocity.y, KICK_RISE[flipper]);
                EXPECT_EQ(game.kickCooldown, 10);
            } else {
                // Without a kick the ball still bounces upward, but slower than the 0.5 it came
                // down with, and no cooldown starts.
                EXPECT_LT(game.ballVelocity.y, 0.5f);
                EXPECT_EQ(game.kickCooldown, 0);
            }
        }
    }
}

TEST_F(PinballTest, AfterAKickNoFlipperKicksForTenSubsteps) {
    MinigamePinball& game = startInPlay();
    game.targets[0].held = true;
    for (int substep = 0; substep <= 10; ++substep) {
        SCOPED_TRACE(testing::Message() << "substep " << substep << " after the kick");
        // Rising again each time, the ball laid on the lower left flipper.
        game.leftFlipperAngle = 40;
        placeBall(game, {26, 20.5f}, {0, -0.5f});
        game.substep();
        bool kicked = game.ballVelocity.y == 2.5f;
        // The kick at substep 0 sets the cooldown to 10. It reads 9 after substep 1 and 1 after
        // substep 9, and runs out at substep 10 in time for that same substep to kick again.
        EXPECT_EQ(kicked, substep == 0 || substep == 10);
        EXPECT_EQ(game.kickCooldown, kicked ? 10 : 10 - substep);
    }
}

struct TiltCase {
    float tilt;
    float leanDegrees;
};

TEST_F(PinballTest, TiltLeansGravityPastFifteenDegreesAndAtMostFifteen) {
    // The first 15 degrees of tilt are ignored and the rest is capped at 15, keeping its sign: 20
    // leans by 5, while 30 and 45 both lean by 15.
    const TiltCase cases[] = {{0, 0},   {10, 0},  {15, 0},    {-14, 0}, {20, 5},
                              {30, 15}, {45, 15}, {-30, -15}, {90, 15}, {-90, -15}};
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.tilt);
        MinigamePinball& game = startInPlay();
        game.tilt = c.tilt;
        // Free flight in the middle of the table.
        game.ballPosition = {38, 120};
        game.ballVelocity = {0, 0};
        game.substep();
        float lean = c.leanDegrees * 3.14159265f / 180;
        // Leaning turns gravity without changing its strength, and a positive tilt pulls the ball
        // towards smaller x.
        EXPECT_NEAR(game.ballVelocity.x, -GRAVITY * std::sin(lean), 1e-6);
        EXPECT_NEAR(game.ballVelocity.y, -GRAVITY * std::cos(lean), 1e-6);
        // The position moves by the new velocity, which fixes the order within a substep: gravity
        // first, then movement.
        EXPECT_EQ(game.ballPosition, (Point{38, 120} + game.ballVelocity));
    }
}

struct WallCase {
    const char* name;
    Point velocity;
    Point after;
};

TEST_F(PinballTest, AWallBouncesBackLittleCapsTheGlideAndAlwaysPushesOutToFivePixels) {
    // The right block's left side, x 59, runs up to 43.
    const WallCase cases[] = {
        {"moving into it", {0.5f, 0}, {-0.2f, 0}},
        {"moving away from it", {-0.5f, 0}, {-0.5f, 0}},
        {"sliding down it fast", {0.1f, -6}, {-0.04f, -4}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinigamePinball& game = startInPlay();
        // The ball starts at (56, 20) and the substep adds the velocity, so the first case meets
        // the wall at x 56.5. That is 2.5 from the side at 59, and it is pushed out to 54.
        placeBall(game, Point{56, 20} + c.velocity, c.velocity);
        game.substep();
        EXPECT_FLOAT_EQ(game.ballPosition.x, 54);
        EXPECT_NEAR(game.ballVelocity.x, c.after.x, 1e-5);
        EXPECT_NEAR(game.ballVelocity.y, c.after.y, 1e-5);
    }
    // The side rails hold the ball's centre at 6 and 71, bouncing it back at 0.4.
    MinigamePinball& game = startInPlay();
    placeBall(game, {3, 150}, {-2, 0});
    game.substep();
    EXPECT_FLOAT_EQ(game.ballPosition.x, 6);
    EXPECT_FLOAT_EQ(game.ballVelocity.x, 0.8f);
    placeBall(game, {75, 150}, {2, 0});
    game.substep();
    EXPECT_FLOAT_EQ(game.ballPosition.x, 71);
    EXPECT_FLOAT_EQ(game.ballVelocity.x, -0.8f);
    // The ceiling differs from the rails: it holds the centre at 183 and stops the ball's rise
    // completely, with no bounce.
    placeBall(game, {40, 186}, {0, 1});
    game.substep();
    EXPECT_FLOAT_EQ(game.ballPosition.y, 183);
    EXPECT_FLOAT_EQ(game.ballVelocity.y, 0);
}

struct ExactContactCase {
    const char* name;
    Point at;
};

TEST_F(PinballTest, ABallExactlyOnAnOutlineOrABumpersCentreIsLeftAloneUntilItMovesOn) {
    // At distance zero there is no direction to push in, and normalising it would divide by zero.
    // These cases put the ball precisely on such points.
    const ExactContactCase cases[] = {
        {"on a left wall bump's corner", {17, 72}},
        {"on the right wall bump's corner", {69, 104}},
        {"on the lower bumper's centre", LOWER_BUMPER},
        {"on the upper bumper's centre", UPPER_BUMPER},
    };
    for (const ExactContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinigamePinball& game = startInPlay();
        // Standing still after gravity, exactly there.
        game.ballPosition = c.at;
        game.ballVelocity = {0, GRAVITY};
        game.substep();
        EXPECT_EQ(game.ballPosition, c.at);
        EXPECT_EQ(game.ballVelocity, (Point{0, 0}));
        EXPECT_EQ(game.bumperFlash, (std::array<int, 2>{0, 0}));
        // Moved on by gravity, it is pushed out as usual.
        game.substep();
        game.substep();
        EXPECT_TRUE(std::isfinite(game.ballPosition.x) && std::isfinite(game.ballPosition.y));
        EXPECT_TRUE(std::isfinite(game.ballVelocity.x) && std::isfinite(game.ballVelocity.y));
        // An outline pushes the ball out to 5 and a bumper to 10; the bound sits slightly under 5
        // to allow for the movement of the second substep.
        EXPECT_GT(game.ballPosition.distance(c.at), 4.9f);
    }
    // One sound for each of the two bumper cases, summed over the loop. Neither the wall contacts
    // nor the substep spent exactly on a centre makes one.
    EXPECT_EQ(playedTimes("pinball_sequence"), 2);
}

TEST_F(PinballTest, ABumperThrowsTheBallOutAtSpeedOneAfterTheWallsHaveHadTheirSay) {
    MinigamePinball& game = startInPlay();
    // The offset (6, 8) is 10 long, right at the bumper's reach, so the outward direction is (0.6,
    // 0.8). At speed 1 that is also the expected velocity, whatever speed the ball arrived with.
    placeBall(game, LOWER_BUMPER + Point{6, 8}, {0, -0.5f});
    game.substep();
    EXPECT_NEAR(game.ballPosition.distance(LOWER_BUMPER), 10, 1e-4);
    EXPECT_NEAR(game.ballVelocity.x, 0.6f, 1e-6);
    EXPECT_NEAR(game.ballVelocity.y, 0.8f, 1e-6);
    EXPECT_EQ(game.bumperFlash[0], 5);
    EXPECT_EQ(game.lowerRowCounter, 1);
    EXPECT_EQ(game.upperRowCounter, 0);
    EXPECT_EQ(playedTimes("pinball_sequence"), 1);

    // A floor 8 below the bumper: the ball is pushed up off it first, then out of the bumper
    // down to 124.5, where it stays although it is inside the floor's reach again.
    game.polygons.push_back({{50, 126.5f}, {70, 126.5f}});
    placeBall(game, LOWER_BUMPER + Point{0, -6}, {0, -0.5f});
    game.substep();
    EXPECT_NEAR(game.ballPosition.x, LOWER_BUMPER.x, 1e-4);
    EXPECT_NEAR(game.ballPosition.y, LOWER_BUMPER.y - 10, 1e-4);
    EXPECT_EQ(game.ballVelocity, (Point{0, -1}));
}

TEST_F(PinballTest, BumperHitsLightTheirRowsAndBothRowsTheBigLight) {
    MinigamePinball& game = startInPlay();
    auto showsLights = [&](int first, const std::string& pattern) {
        for (size_t i = 0; i < pattern.size(); ++i) {
            // Lights 0 to 3 are the lower row, 4 to 7 the upper row and 8 the big light. Each
            // group has a dark picture followed by a lit one, so a lit upper light is 1 + 2 + 1 =
            // 4.
            int frameNumber = 1 + (first < 4 ? 0 : first < 8 ? 2 : 4) + (pattern[i] == '1' ? 1 : 0);
            EXPECT_EQ(game.lightSprites[first + i]->displayFrame(),
                      frame("pinball_light" + std::to_string(frameNumber)))
                << "light " << first + i;
        }
    };
    // Unhit, the first light of each row blinks.
    while (game.frameCount % 16 != 7) {
        stepFrames(1);
    }
    showsLights(0, "0000");
    showsLights(4, "0000");
    stepFrames(1);
    showsLights(0, "1000");
    showsLights(4, "1000");

    placeBall(game, LOWER_BUMPER + Point{0, 9}, {0, -0.5f});
    stepFrames(1);
    park(game);
    // The hit sets the counter to 1 during a substep and the same frame then advances it, so it
    // reads 2 and two lights are on.
    EXPECT_EQ(game.lowerRowCounter, 2);
    EXPECT_EQ(game.bumperSprites[0]->displayFrame(), frame("pinball_bumper2"));
    showsLights(0, "1100");
    stepFrames(4);
    showsLights(0, "1111");
    stepFrames(1);
    EXPECT_EQ(game.bumperSprites[0]->displayFrame(), frame("pinball_bumper1"));

    placeBall(game, UPPER_BUMPER + Point{0, -9}, {0, 0.5f});
    stepFrames(1);
    park(game);
    EXPECT_EQ(game.bumperSprites[1]->displayFrame(), frame("pinball_bumper4"));
    EXPECT_EQ(game.upperRowCounter, 2);
    showsLights(4, "1100");
    // The upper counter goes from 2 to 7, one short of the 8 at which the big light and its sound
    // begin, both rows having been hit by then.
    stepFrames(5);
    EXPECT_EQ(game.upperRowCounter, 7);
    EXPECT_EQ(playedTimes("pinball_exclamation"), 0);
    stepFrames(1);
    showsLights(4, "1111");
    EXPECT_EQ(game.bonusCounter, 1);
    EXPECT_EQ(playedTimes("pinball_exclamation"), 1);
    for (int bonus = 1; bonus <= 24; ++bonus) {
        // The big light is lit on odd counts and dark on even ones up to 20, then stays lit.
        showsLights(8, bonus % 2 == 1 || bonus > 20 ? "1" : "0");
        stepFrames(1);
    }
    // A later hit only flashes the bumper and sounds.
    placeBall(game, LOWER_BUMPER + Point{0, 9}, {0, -0.5f});
    stepFrames(1);
    EXPECT_EQ(game.bumperSprites[0]->displayFrame(), frame("pinball_bumper2"));
    EXPECT_EQ(playedTimes("pinball_sequence"), 3);
    EXPECT_EQ(playedTimes("pinball_exclamation"), 1);
}

struct ScrollCase {
    float ballY;
    float playfieldY;
};

TEST_F(PinballTest, TheTableScrollsToFollowTheBallBetween40And140) {
    // The ball's height is rounded down and centred by 0.5, clamped to 40 to 140, and the part
    // above 40 is scaled by 1.01. For 90.2 that is 90.5 - 40 = 50.5, giving -51.005; at 140 and
    // above it stays at -101.
    const ScrollCase cases[] = {{20.2f, 0},        {39.2f, 0},     {40.2f, -0.505f},
                                {90.2f, -51.005f}, {140.2f, -101}, {170.2f, -101}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball at " << c.ballY);
        MinigamePinball& game = startInPlay();
        // Resting, it falls less than a pixel in a frame.
        game.ballPosition = {38, c.ballY};
        // Three substeps of gravity use this speed up exactly: the ball moves 0.024, 0.012 and 0,
        // only 0.036 in all, so its rounded height stays the same.
        game.ballVelocity = {0, 3 * GRAVITY};
        stepFrames(1);
        EXPECT_FLOAT_EQ(game.ballSprite->position().y, std::floor(c.ballY) + 0.5f);
        EXPECT_NEAR(game.playfield->position().y, c.playfieldY, 1e-4);
    }
}

TEST_F(PinballTest, AllFlippersRiseWhileAFingerIsHeldAnywhere) {
    MinigamePinball& game = startInPlay();
    game.fingerHold(70, 80);
    for (int held = 1; held <= 4; ++held) {
        stepFrames(1);
        // Three substeps of 10 make 30 a frame, so the angles are 30, 60, 90 and then 100 at the
        // cap. The pictures shown for them are 1, 2, 2 and 3.
        int angle = std::min(30 * held, 100);
        EXPECT_EQ(game.leftFlipperAngle, angle);
        EXPECT_EQ(game.rightFlipperAngle, angle);
        std::string shown = "pinball_flipper" + std::to_string(std::min(angle / 50, 2) + 1);
        for (engine::Sprite* flipper : game.flipperSprites) {
            EXPECT_EQ(flipper->displayFrame(), frame(shown));
        }
    }
    EXPECT_EQ(game.polygons[0][1], (Point{31, 23}));
    EXPECT_EQ(game.polygons[1][1], (Point{46, 44}));
    EXPECT_EQ(game.polygons[2][1], (Point{26, 105}));
    EXPECT_EQ(playedTimes("pinball_flip"), 1);
    game.fingerRelease();
    // Four frames are needed to come down as well: 70, 40, 10 and 0.
    stepFrames(4);
    EXPECT_EQ(game.leftFlipperAngle, 0);
    EXPECT_EQ(game.polygons[0][1], (Point{34, 11}));
    game.fingerHold(5, 5);
    stepFrames(1);
    EXPECT_EQ(playedTimes("pinball_flip"), 2);
}

// Draws outlines over the table: the polygons, the bumpers' edges as the ball meets them.
class OutlineOverlay : public engine::Node {
public:
    // Keeps a reference to the game, not a copy, so it draws the flippers where they currently
    // are. The game has to outlive the overlay.
    explicit OutlineOverlay(const MinigamePinball& game) : game_(game) {}

    void draw(engine::Renderer& renderer, const engine::Affine& transform) override {
        // Green, a colour the table never uses, so that it shows over the yellow flippers too.
        constexpr engine::Color4B LINE{0, 255, 0, 255};
        for (const Polygon& outline : game_.polygons) {
            // A two-point outline is a single segment; closing it like a polygon would draw the
            // same line twice.
            size_t edges = outline.size() == 2 ? 1 : outline.size();
            for (size_t i = 0; i < edges; ++i) {
                renderer.drawLine(transform, outline[i], outline[(i + 1) % outline.size()], 0.3f,
                                  LINE);
            }
        }
        for (engine::Sprite* bumper : game_.bumperSprites) {
            // The ball's centre keeps 10 away; its 4.5-pixel picture touches at 5.5.
            for (int k = 0; k < 24; ++k) {
                float a = static_cast<float>(k) * 6.2831853f / 24;
                float b = static_cast<float>(k + 1) * 6.2831853f / 24;
                renderer.drawLine(
                    transform, bumper->position() + Point{std::cos(a), std::sin(a)} * 5.5f,
                    bumper->position() + Point{std::cos(b), std::sin(b)} * 5.5f, 0.3f, LINE);
            }
        }
    }

private:
    const MinigamePinball& game_;
};

// Even-odd test: counts the edges crossed by a ray going from the point towards larger x, an odd
// number meaning inside.
bool insidePolygon(const Polygon& outline, Point p) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        Point a = outline[i];
        Point b = outline[j];
        // Comparing one end with > on each side counts a corner shared by two edges consistently.
        // It also rules out level edges before the division by their height difference, which
        // would be zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Projects the point on each edge, the closing one included, and limits the projection to the
// edge's ends so that corners are measured properly. Neighbouring points have to differ, since a
// zero-length edge would divide by zero.
float distanceToOutline(const Polygon& outline, Point p) {
    float best = 1e9f;
    for (size_t i = 0; i < outline.size(); ++i) {
        Point a = outline[i];
        Point edge = outline[(i + 1) % outline.size()] - a;
        float s = std::clamp(edge.dot(p - a) / edge.lengthSquared(), 0.f, 1.f);
        best = std::min(best, p.distance(a + edge * s));
    }
    return best;
}

bool isWallColour(const uint8_t* rgba) {
    // The walls are drawn in pink, magenta and purple only.
    const std::array<std::array<uint8_t, 3>, 3> wall{
        {{255, 132, 186}, {222, 44, 144}, {146, 74, 206}}};
    for (const auto& colour : wall) {
        if (rgba[0] == colour[0] && rgba[1] == colour[1] && rgba[2] == colour[2]) {
            return true;
        }
    }
    return false;
}

TEST_F(PinballTest, TheTablesWallsAreDrawnOnItsCollisionOutlines) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigamePinball& game = start<MinigamePinball>(PINBALL_INDEX);
    // The walls the ball meets: the fixed outlines, the side rails and the ceiling.
    std::vector<Polygon> walls(game.polygons.begin() + MinigamePinball::FLIPPERS,
                               game.polygons.end());
    // The rails and ceiling are not in that list, so they are added as boxes. Their faces at 1, 76
    // and 188 lie 5 beyond the ball centre's limits of 6, 71 and 183.
    walls.push_back({{-9, -9}, {1, -9}, {1, 200}, {-9, 200}});
    walls.push_back({{76, -9}, {90, -9}, {90, 200}, {76, 200}});
    walls.push_back({{-9, 188}, {90, 188}, {90, 200}, {-9, 200}});
    // The lane the ball is shot up, and the plunger under it, are drawn open inside the lane's
    // wall: the ball only ever passes there during the launch.
    const Polygon launchLane{{65.5f, 30}, {75.5f, 30}, {75.5f, 89}, {65.5f, 79}};
    // The moving parts are compared on the overlaid pictures below.
    game.ballSprite->setVisible(false);
    for (engine::Sprite* flipper : game.flipperSprites) {
        flipper->setVisible(false);
    }
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    layer->addChild(&game);
    env.runLayer(layer);
    env.stepFrames(1);
    std::vector<uint8_t> pixels = env.screenPixels();
    int width = engine::Director::shared().backend()->outputWidth();
    int height = engine::Director::shared().backend()->outputHeight();
    game.removeFromParent(true);

    int checked = 0;
    for (int y = 0; y < 191; ++y) {
        for (int x = 0; x < 77; ++x) {
            // A pixel belongs to a wall when its bottom-left corner does; only those clearly
            // on one side of an edge are judged.
            Point corner{static_cast<float>(x), static_cast<float>(y)};
            bool inside = false;
            float nearest = 1e9f;
            for (const Polygon& wall : walls) {
                bool inThis = insidePolygon(wall, corner);
                inside = inside || inThis;
                nearest = std::min(nearest, distanceToOutline(wall, corner));
            }
            // Leaves a narrow band on both sides of each edge: closer than 0.75 a pixel could fall
            // either way, and beyond 1.5 it says little about where the edge lies.
            if (nearest <= 0.75f || nearest > 1.5f || insidePolygon(launchLane, corner)) {
                continue;
            }
            // The picture's rows run from the top down while table heights run up, so the row is
            // flipped; each pixel takes four bytes.
            const uint8_t* rgba = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            EXPECT_EQ(isWallColour(rgba), inside) << "pixel " << x << ", " << y;
            ++checked;
        }
    }
    // Guards against passing without having judged anything, for instance if the band or the
    // outlines left hardly any pixels.
    EXPECT_GT(checked, 500);

    // Outlines over the art, flippers down and then up with the ball resting on one.
    engine::RefPtr<OutlineOverlay> overlay(new OutlineOverlay(game));
    // As a child of the playfield the overlay shares its coordinates and scrolls with it; the high
    // order draws it above the art.
    game.playfield->addChild(overlay, 10);
    game.ballSprite->setVisible(true);
    for (engine::Sprite* flipper : game.flipperSprites) {
        flipper->setVisible(true);
    }
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "pinball_outlines_down.png"));
    game.targets[0].held = true;
    // Ten substeps of 10 raise the flippers from 0 to 100. The ball is put back in mid-table each
    // time so that it cannot fall and drain meanwhile.
    for (int i = 0; i < 10; ++i) {
        game.ballPosition = {38, 120};
        game.substep();
    }
    // Resting 5 above the raised lower left flipper's middle.
    game.ballSprite->setPosition(22.5f, 23.5f);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "pinball_outlines_up.png"));
}

} // namespace
