/*
 * Checks the physics, the enemies and the picture of a game in which finger drags swing a ball on
 * a chain into two enemies at their windows. The fixture seeds the random numbers, builds the game
 * through a driver, then reads and overwrites its fields directly; driver.step() runs a frame,
 * after which the results are compared. ballOffset is relative to the pivot inside the scene,
 * while drags and pictures are in screen pixels, which a mirrored scene flips left to right. The
 * expected numbers rest on a few rules: gravity takes 0.5 off the upward speed before the ball
 * moves, a dragged pixel adds 0.3, and the chain's length limits the offset.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "common/Helpers.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameWreckingBall.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Must be the catalogue's index for this minigame, because wreckingBall() casts whatever the
// driver built without checking its type.
constexpr int WRECKING_BALL_INDEX = 29;
// These two index game.enemies, and the hit test finds the other enemy as 1 - index, so they have
// to stay 0 and 1.
constexpr int ENEMY_A = 0;
constexpr int ENEMY_B = 1;
// In scene coordinates, before any mirroring. Adding ballOffset gives the ball sprite's position:
// (39, 45) + (0, -29) = (39, 16) at setup.
constexpr engine::Point PIVOT{39, 45};
constexpr float CHAIN_LENGTH = 29;

// Holds the helpers that build a game with a known orientation, convert between scene and screen,
// and steer or place the ball. They are static and take the game or driver as an argument, so a
// test can go through several games in a loop.
class WreckingBallTest : public GameTest {
protected:
    // The scene is mirrored or not at setup; reseed until it comes out as
    // wanted, so that each test knows which way the screen shows it.
    static MinigameDriver driverWithScene(bool mirrored) {
        // There is no upper bound: the loop ends only when a seed gives the wanted orientation.
        // Counting up from 1 makes the same seed win on each call, so the enemies' random timers
        // repeat from run to run too.
        for (long seed = 1;; ++seed) {
            // Seeding has to come before the driver is built, since the setup that draws the
            // orientation has already run when the next line reads it.
            srand48(seed);
            MinigameDriver driver(minigameByIndex(WRECKING_BALL_INDEX));
            if (wreckingBall(driver).mirrored == mirrored) {
                return driver;
            }
        }
    }

    static MinigameWreckingBall& wreckingBall(MinigameDriver& driver) {
        return static_cast<MinigameWreckingBall&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // The enemy's middle, relative to the chain's pivot, where the ball must reach.
    static engine::Point enemyMiddle(const WreckingBallEnemy& enemy) {
        // Enemy A gives (3, 37) + (8, 10) - (39, 45) = (-28, 2), about 28.1 from the pivot and
        // inside the chain's circle. Enemy B gives (21, 23), about 31.1 away, so the ball can only
        // come within some 2.1 pixels of his middle.
        return enemy.sprite->position() + engine::Point{8, 10} - PIVOT;
    }

    // Where the ball is on screen, in box pixels.
    static engine::Point ballOnScreen(MinigameWreckingBall& game) {
        return game.scene->convertToWorldSpace(PIVOT + game.ballOffset);
    }

    // One short drag of the finger, by (dx, dy) on screen, from the box's middle.
    static void drag(Minigame& game, int dx, int dy) {
        // The touch target covers the whole box, so the hold always takes. The velocity changes
        // during the move itself, before any frame is stepped, and the release makes the next drag
        // start afresh.
        game.fingerHold(38, 45);
        game.fingerMove(38 + dx, 45 + dy);
        game.fingerRelease();
    }

    // Drags each frame so that the ball heads for the enemy, as a player
    // chasing it with a finger would; the frames it took, or -1 if the enemy
    // is still in its window at the time limit.
    static int swingInto(MinigameDriver& driver, int enemyIndex) {
        MinigameWreckingBall& game = wreckingBall(driver);
        WreckingBallEnemy& enemy = game.enemies[static_cast<size_t>(enemyIndex)];
        int start = game.frameCount;
        while (enemy.alive && game.frameCount < Minigame::TIME_LIMIT) {
            // The wanted velocity covers 0.3 of the remaining distance per frame, so the ball
            // slows as it gets near. Dividing the missing velocity by 0.3 turns it into finger
            // pixels. From rest at (0, -29) toward enemy A's (-28, 2) that asks for a drag of
            // (-28, 31), which the limits cut to (-20, 20).
            engine::Point wanted = (enemyMiddle(enemy) - game.ballOffset) * 0.3f;
            engine::Point push = (wanted - game.ballVelocity) / 0.3f;
            // push is worked out in scene coordinates but drag() takes screen ones, so x changes
            // sign in a mirrored scene; y is the same in both.
            int toScreenRight = game.mirrored ? -1 : 1;
            drag(game, limit(static_cast<int>(push.x), -20, 20) * toScreenRight,
                 limit(static_cast<int>(push.y), -20, 20));
            driver.step();
        }
        // An enemy already out before the call gives 0, so callers check for more than 0, which
        // rejects that case and the -1 alike.
        return enemy.alive ? -1 : game.frameCount - start;
    }

    // Puts the ball where the next frame's swing leaves it at `offset` at
    // rest (the velocity cancels the frame's gravity).
    static void placeBallAt(MinigameWreckingBall& game, engine::Point offset) {
        // The upward 0.5 becomes 0 when the frame takes off its gravity, so the ball moves by
        // nothing. An offset longer than the chain is still pulled in to the circle, as happens
        // with enemy B's middle.
        game.ballOffset = offset;
        game.ballVelocity = {0, 0.5f};
    }
};

TEST_F(WreckingBallTest, SetupHangsTheBallBelowThePivotWithBothEnemiesInTheirWindows) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        MinigameDriver driver = driverWithScene(mirrored);
        MinigameWreckingBall& game = wreckingBall(driver);
        EXPECT_TRUE(game.targets[0].contains(0, 0));
        EXPECT_TRUE(game.targets[0].contains(76, 89));
        EXPECT_TRUE(game.drawsOffscreen);
        EXPECT_FALSE(game.succeeded);
        EXPECT_FLOAT_EQ(game.scene->scaleX(), mirrored ? -1 : 1);
        // A scale of -1 about x 77 shows scene x at 77 - x, so the pivot at 39 appears at 38 in
        // the mirrored scene.
        EXPECT_EQ(game.scene->position(), (engine::Point{mirrored ? 77.f : 0.f, 0}));

        EXPECT_EQ(game.ballOffset, (engine::Point{0, -CHAIN_LENGTH}));
        EXPECT_EQ(game.ballSprite->position(), (engine::Point{39, 16}));
        EXPECT_EQ(game.ballSprite->displayFrame(), frame("wreckingball_ball"));
        EXPECT_EQ(game.enemies[ENEMY_A].sprite->position(), (engine::Point{3, 37}));
        EXPECT_EQ(game.enemies[ENEMY_B].sprite->position(), (engine::Point{52, 58}));
        for (const WreckingBallEnemy& enemy : game.enemies) {
            EXPECT_TRUE(enemy.alive);
            EXPECT_GE(enemy.timer, 30);
            EXPECT_LT(enemy.timer, 60);
        }
        EXPECT_EQ(game.enemies[ENEMY_A].sprite->displayFrame(), frame("wreckingball_enemya1"));
        EXPECT_EQ(game.enemies[ENEMY_B].sprite->displayFrame(), frame("wreckingball_enemyb1"));
    }
}

TEST_F(WreckingBallTest, SwingingIntoBothEnemiesKnocksThemOutAndWins) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        // The audio record outlives each pass of the loop, so without clearing it the second
        // orientation would count the first one's hits as well.
        env.audio().clearCalls();
        MinigameDriver driver = driverWithScene(mirrored);
        MinigameWreckingBall& game = wreckingBall(driver);

        ASSERT_GT(swingInto(driver, ENEMY_A), 0);
        EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 1);
        // One enemy out is not enough: the ending starts only with the second hit, in the same
        // frame as that hit.
        EXPECT_FALSE(game.ending);
        ASSERT_GT(swingInto(driver, ENEMY_B), 0);
        EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 2);
        EXPECT_TRUE(game.ending);
        EXPECT_TRUE(game.succeeded);

        int wonOn = game.frameCount;
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_TRUE(game.succeededWhenFinished());
        // The win is shown for 40 more frames before the minigame finishes, and no further hit may
        // sound during them.
        EXPECT_EQ(game.frameCount, wonOn + 40);
        EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 2);
    }
}

TEST_F(WreckingBallTest, UntouchedTheBallHangsStillAndTheTimeLimitLoses) {
    env.audio().clearCalls();
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_TRUE(game.enemies[ENEMY_A].alive);
    EXPECT_TRUE(game.enemies[ENEMY_B].alive);
    // Gravity works on the hanging ball too. In the first frame it falls to -29.5, is put back to
    // -29, and its outward speed of 0.5 becomes 0.1 inward. The next frame's gravity outweighs
    // that 0.1, so the ball never leaves the end of the chain.
    EXPECT_NEAR(game.ballOffset.x, 0, 1e-4f);
    EXPECT_NEAR(game.ballOffset.y, -CHAIN_LENGTH, 1e-4f);
    EXPECT_FLOAT_EQ(game.ballSprite->rotation(), 0);
    EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 0);
}

TEST_F(WreckingBallTest, ADragOnScreenPushesTheBallTheSameWayInEitherScene) {
    struct Case {
        int dx;
        int dy;
    };
    for (bool mirrored : {false, true}) {
        for (Case drag : {Case{10, 0}, Case{-10, 0}, Case{0, 10}, Case{7, -4}}) {
            SCOPED_TRACE(testing::Message()
                         << "mirrored " << mirrored << " drag " << drag.dx << ", " << drag.dy);
            MinigameDriver driver = driverWithScene(mirrored);
            MinigameWreckingBall& game = wreckingBall(driver);
            // Ten pixels below the pivot the chain is slack, and the small moves tested here keep
            // it so. Otherwise the pull of the chain would mix with the effect of the drag.
            placeBallAt(game, {0, -10});
            engine::Point before = ballOnScreen(game);
            // The loop variable named drag hides the helper, hence the qualified name.
            WreckingBallTest::drag(game, drag.dx, drag.dy);
            // Velocity is kept in scene coordinates, so a mirrored scene stores x with the
            // opposite sign. On screen the two flips cancel: a drag of (7, -4) moves the ball by
            // (2.1, -1.2) either way.
            EXPECT_FLOAT_EQ(game.ballVelocity.x, 0.3f * drag.dx * (mirrored ? -1 : 1));
            EXPECT_FLOAT_EQ(game.ballVelocity.y, 0.5f + 0.3f * drag.dy);
            driver.step();
            engine::Point moved = ballOnScreen(game) - before;
            EXPECT_NEAR(moved.x, 0.3f * drag.dx, 1e-4f);
            EXPECT_NEAR(moved.y, 0.3f * drag.dy, 1e-4f);
        }
    }
}

TEST_F(WreckingBallTest, TheChainNeverStretchesWhateverTheDrags) {
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    const std::vector<std::pair<int, int>> drags{{40, 0}, {-60, 30}, {0, -70}, {25, 25}, {-9, 77}};
    for (int frame = 0; frame < 250; ++frame) {
        // Each drag in the list is used for 7 frames before the next takes over. On odd frames x
        // is halved and reversed, so the ball is jerked sideways as well as pulled out to the
        // circle.
        auto [dx, dy] = drags[static_cast<size_t>(frame / 7) % drags.size()];
        drag(game, frame % 2 == 0 ? dx : -dx / 2, dy);
        driver.step();
        // The small allowance is for float rounding when the offset is scaled back to the chain's
        // length.
        ASSERT_LE(game.ballOffset.length(), CHAIN_LENGTH + 1e-3f) << "frame " << frame;
        EXPECT_EQ(game.ballSprite->position(), PIVOT + game.ballOffset);
    }
}

TEST_F(WreckingBallTest, AtTheEndOfTheChainTheOutwardSpeedTurnsIntoAFifthOfItInward) {
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    // Falling straight down past the chain's length.
    game.ballOffset = {0, -CHAIN_LENGTH};
    // After gravity the velocity is (3, -10.5), so the ball would reach (3, -39.5), about 39.6
    // from the pivot. It is brought back along that same direction to 29, near (2.2, -28.9).
    game.ballVelocity = {3, -10};
    driver.step();
    engine::Point outward = (engine::Point{3, -39.5f}) / engine::Point{3, -39.5f}.length();
    EXPECT_NEAR(game.ballOffset.x, outward.x * CHAIN_LENGTH, 1e-4f);
    EXPECT_NEAR(game.ballOffset.y, outward.y * CHAIN_LENGTH, 1e-4f);
    engine::Point before{3, -10.5f};
    float outwardSpeed = before.dot(outward);
    // Only the part of the velocity along the chain changes: about 10.7 outward becomes 2.1
    // inward. The part across it is kept whole, which is what lets the ball go on swinging around
    // the circle.
    EXPECT_NEAR(game.ballVelocity.dot(outward), -0.2f * outwardSpeed, 1e-4f);
    engine::Point sideways{-outward.y, outward.x};
    EXPECT_NEAR(game.ballVelocity.dot(sideways), before.dot(sideways), 1e-4f);

    // Slack: a ball inside the circle falls freely.
    game.ballOffset = {0, -10};
    game.ballVelocity = {0, 0};
    driver.step();
    // From rest the ball already falls half a pixel in the first frame, because gravity is added
    // to the velocity before the velocity is added to the offset.
    EXPECT_EQ(game.ballOffset, (engine::Point{0, -10.5f}));
    EXPECT_EQ(game.ballVelocity, (engine::Point{0, -0.5f}));
}

TEST_F(WreckingBallTest, TheBallTurnsSoThatItsEyeFacesThePivot) {
    struct Case {
        engine::Point offset;
        float rotation;
    };
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    // Straight below the pivot is 0 and to its right is -90, so negative angles turn the ball
    // anticlockwise. The case at (-20, 0) lies about 8.2 pixels from enemy A's middle and so hits
    // him as well; the rotation must be right even in that frame.
    for (Case c : {Case{{0, -20}, 0}, Case{{20, 0}, -90}, Case{{-20, 0}, 90}, Case{{0, 20}, 180},
                   Case{{14, -14}, -45}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        placeBallAt(game, c.offset);
        driver.step();
        // Angles a whole turn apart look the same, so the difference is reduced to the range -180
        // to 180 first: -180 against an expected 180 gives -360, which becomes 0.
        float turned = std::remainder(game.ballSprite->rotation() - c.rotation, 360.f);
        EXPECT_NEAR(turned, 0, 1e-3f);
    }
}

TEST_F(WreckingBallTest, AHitKnocksTheEnemyOutStopsTheBallAndFlashes) {
    for (int index : {ENEMY_A, ENEMY_B}) {
        SCOPED_TRACE(testing::Message() << "enemy " << index);
        env.audio().clearCalls();
        MinigameDriver driver = driverWithScene(false);
        MinigameWreckingBall& game = wreckingBall(driver);
        WreckingBallEnemy& enemy = game.enemies[static_cast<size_t>(index)];
        WreckingBallEnemy& other = game.enemies[static_cast<size_t>(1 - index)];
        engine::Point window = enemy.sprite->position();
        game.ballOffset = enemyMiddle(enemy);
        // A moving ball shows that the hit itself zeroes the velocity. The frame carries it to
        // about 3.2 pixels from enemy A's middle, or, after the chain has pulled it in, about 2.2
        // from enemy B's, both near enough to hit.
        game.ballVelocity = {2, 3};
        driver.step();

        EXPECT_FALSE(enemy.alive);
        EXPECT_TRUE(other.alive);
        EXPECT_FALSE(game.ending);
        EXPECT_EQ(game.ballVelocity, (engine::Point{0, 0}));
        EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 1);
        EXPECT_EQ(enemy.sprite->displayFrame(), frame("wreckingball_enemydie"));
        EXPECT_EQ(enemy.sprite->isFlipX(), index == ENEMY_B);
        // The enemy has not moved yet in the frame of the hit; his flight starts with the next
        // one.
        EXPECT_EQ(enemy.sprite->position(), window);
        ASSERT_NE(enemy.impactSprite, nullptr);
        EXPECT_EQ(enemy.impactSprite->parent(), game.scene);
        EXPECT_EQ(enemy.impactSprite->position(), (window + engine::Point{8, 10}));
        EXPECT_EQ(enemy.impactSprite->displayFrame(), frame("wreckingball_impact1"));

        // Thrown up, then falling away spinning; the flash runs its three
        // pictures for three frames each and goes.
        float speed = 4;
        engine::Point position = window;
        float spin = index == ENEMY_A ? -2.f : 2.f;
        for (int after = 1; after <= 12; ++after) {
            SCOPED_TRACE(testing::Message() << "frame " << after << " after the hit");
            driver.step();
            // The speed drops before it is applied, so the first move is 3.5, not 4. The enemy
            // rises 14 pixels over seven frames, hangs for the eighth and is back down to 9 above
            // his window by the twelfth.
            speed -= 0.5f;
            position.y += speed;
            EXPECT_FLOAT_EQ(enemy.fallSpeed, speed);
            EXPECT_FLOAT_EQ(enemy.sprite->position().y, position.y);
            EXPECT_FLOAT_EQ(enemy.sprite->rotation(), spin * static_cast<float>(after));
            // Frames 1 to 3 give 0, 4 to 6 give 1 and 7 to 9 give 2. From frame 10 the result is
            // 3, by when the game must have cleared its pointer as well as ended the flash.
            int picture = (after - 1) / 3;
            if (picture <= 2) {
                ASSERT_NE(enemy.impactSprite, nullptr);
                EXPECT_EQ(enemy.impactSprite->displayFrame(),
                          frame("wreckingball_impact" + std::to_string(picture + 1)));
            } else {
                EXPECT_EQ(enemy.impactSprite, nullptr);
            }
        }
        // The ball starts these frames well within reach of the enemy it has just hit, so the
        // count also shows that one already out cannot be hit again.
        EXPECT_EQ(env.audio().timesPlayed("wreckingball_hit"), 1);
    }
}

TEST_F(WreckingBallTest, AHitStopsTheBallDeadAndGravitySwingsItBack) {
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    WreckingBallEnemy& enemy = game.enemies[ENEMY_A];
    // From (-24, 2) the velocity, left at (-4, 0) by gravity, takes the ball exactly onto enemy
    // A's middle at (-28, 2).
    game.ballOffset = enemyMiddle(enemy) + engine::Point{4, 0};
    game.ballVelocity = {-4, 0.5f};
    driver.step();
    ASSERT_FALSE(enemy.alive);
    engine::Point stoppedAt = game.ballOffset;
    EXPECT_EQ(game.ballVelocity, (engine::Point{0, 0}));

    // Out at the side of the circle the ball falls back down and across to the right.
    for (int frame = 0; frame < 15; ++frame) {
        // At x -28 the ball drops freely until about y -7.5, where it meets the circle; from there
        // the chain bends its fall to the right.
        driver.step();
    }
    EXPECT_LT(game.ballOffset.y, stoppedAt.y - 5);
    EXPECT_GT(game.ballOffset.x, stoppedAt.x + 5);
    EXPECT_TRUE(game.enemies[ENEMY_B].alive);
}

TEST_F(WreckingBallTest, TheBallHitsOnlyWithinTenPixelsOfTheEnemysMiddle) {
    struct Case {
        float distance;
        bool hit;
    };
    for (Case c : {Case{9.9f, true}, Case{10.1f, false}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        MinigameDriver driver = driverWithScene(false);
        MinigameWreckingBall& game = wreckingBall(driver);
        WreckingBallEnemy& enemy = game.enemies[ENEMY_A];
        // Toward the pivot from enemy A's middle, inside the circle.
        engine::Point middle = enemyMiddle(enemy);
        // Steps back from the middle along the line to the pivot. The offsets come out about 18
        // long, well inside the circle, so the chain cannot alter the distance being tested.
        placeBallAt(game, middle - middle / middle.length() * c.distance);
        driver.step();
        EXPECT_EQ(enemy.alive, !c.hit);
    }
}

// An enemy is hit whatever it shows: hidden in the dark, half up, out, or
// peeking round the side.
TEST_F(WreckingBallTest, AnEnemyIsHitWhateverFrameItShows) {
    struct Case {
        int enemy;
        int appearFrames;
        bool variant;
    };
    // At 100 frames an animation is long over, so those cases have the enemy idle at his window;
    // the others catch him partway through one.
    for (Case c : {Case{ENEMY_A, 100, false}, Case{ENEMY_A, 1, false}, Case{ENEMY_A, 10, false},
                   Case{ENEMY_A, 9, true}, Case{ENEMY_B, 100, false}, Case{ENEMY_B, 5, false},
                   Case{ENEMY_B, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemy << " frames " << c.appearFrames
                                        << " variant " << c.variant);
        MinigameDriver driver = driverWithScene(false);
        MinigameWreckingBall& game = wreckingBall(driver);
        WreckingBallEnemy& enemy = game.enemies[static_cast<size_t>(c.enemy)];
        enemy.appearFrames = c.appearFrames;
        enemy.variant = c.variant;
        placeBallAt(game, enemyMiddle(enemy));
        driver.step();
        EXPECT_FALSE(enemy.alive);
    }
}

TEST_F(WreckingBallTest, EnemiesPopUpByTheirFrameTables) {
    struct Case {
        int enemy;
        bool variant;
        int appearFrames;
        int picture;
    };
    // A comes up, stays out for 24 frames and goes down, or peeks out one side then the
    // other; B jeers in two poses for 28 frames, or shakes his fist, high, low, high.
    const std::vector<Case> cases{
        {ENEMY_A, false, 0, 2},  {ENEMY_A, false, 2, 2},  {ENEMY_A, false, 3, 3},
        {ENEMY_A, false, 26, 3}, {ENEMY_A, false, 27, 2}, {ENEMY_A, false, 29, 2},
        {ENEMY_A, false, 30, 1}, {ENEMY_A, true, 0, 4},   {ENEMY_A, true, 7, 4},
        {ENEMY_A, true, 8, 1},   {ENEMY_A, true, 16, 5},  {ENEMY_A, true, 31, 1},
        {ENEMY_A, true, 32, 1},  {ENEMY_B, false, 0, 2},  {ENEMY_B, false, 4, 3},
        {ENEMY_B, false, 8, 2},  {ENEMY_B, false, 27, 2}, {ENEMY_B, false, 28, 1},
        {ENEMY_B, true, 0, 4},   {ENEMY_B, true, 8, 5},   {ENEMY_B, true, 23, 4},
        {ENEMY_B, true, 24, 1},  {ENEMY_B, false, 100, 1}};
    MinigameDriver driver = driverWithScene(false);
    MinigameWreckingBall& game = wreckingBall(driver);
    // The cases share one game: each overwrites all the state that picks the picture, so their
    // order does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy " << c.enemy << " variant " << c.variant
                                        << " frames " << c.appearFrames);
        WreckingBallEnemy& enemy = game.enemies[static_cast<size_t>(c.enemy)];
        // Keeps the next appearance far from this frame, since a new one would replace the variant
        // and appearFrames set below.
        enemy.timer = 50;
        enemy.variant = c.variant;
        enemy.appearFrames = c.appearFrames;
        driver.step();
        std::string name = c.enemy == ENEMY_A ? "wreckingball_enemya" : "wreckingball_enemyb";
        EXPECT_EQ(enemy.sprite->displayFrame(), frame(name + std::to_string(c.picture)));
        // The picture is chosen by the count as it stood before the frame, and only then does the
        // count go up: 3 shows picture 3 and leaves 4.
        EXPECT_EQ(enemy.appearFrames, c.appearFrames + 1);
    }
}

// Each enemy idles for 30 to 59 frames, then comes out every 60 to 89
// frames, with either of its animations.
TEST_F(WreckingBallTest, EnemiesComeOutOnTheirTimers) {
    std::vector<int> firstWaits;
    std::vector<int> intervals;
    std::vector<bool> variants;
    for (long seed : {3, 11, 29, 40}) {
        srand48(seed);
        MinigameDriver driver(minigameByIndex(WRECKING_BALL_INDEX));
        MinigameWreckingBall& game = wreckingBall(driver);
        // Zero stands for not having come out yet; frames are counted from 1, so no real start can
        // be mistaken for it.
        std::array<int, 2> lastStart{0, 0};
        for (int frame = 1; frame < Minigame::TIME_LIMIT; ++frame) {
            driver.step();
            for (size_t i = 0; i < game.enemies.size(); ++i) {
                const WreckingBallEnemy& enemy = game.enemies[i];
                // The count is 1 only at the end of the frame in which an appearance starts. It
                // goes on rising after the animation is over, so each appearance is recorded once.
                if (enemy.appearFrames != 1) {
                    continue;
                }
                (lastStart[i] == 0 ? firstWaits : intervals).push_back(frame - lastStart[i]);
                variants.push_back(enemy.variant);
                lastStart[i] = frame;
            }
        }
    }
    // Four seeds with two enemies each make eight first waits, so every enemy has to come out at
    // least once before the time limit.
    ASSERT_EQ(firstWaits.size(), 8u);
    EXPECT_GE(*std::min_element(firstWaits.begin(), firstWaits.end()), 30);
    EXPECT_LE(*std::max_element(firstWaits.begin(), firstWaits.end()), 59);
    ASSERT_FALSE(intervals.empty());
    EXPECT_GE(*std::min_element(intervals.begin(), intervals.end()), 60);
    EXPECT_LE(*std::max_element(intervals.begin(), intervals.end()), 89);
    // Whether both animations turn up depends on the draws, so changing the seeds above can make
    // these two checks fail.
    EXPECT_NE(std::count(variants.begin(), variants.end(), true), 0);
    EXPECT_NE(std::count(variants.begin(), variants.end(), false), 0);
}

TEST_F(WreckingBallTest, PictureShowsTheChainFromThePivotToTheBall) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    constexpr engine::Color3B CHAIN{49, 61, 74};
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        MinigameDriver driver = driverWithScene(mirrored);
        MinigameWreckingBall& game = wreckingBall(driver);
        // About 28.9 from the pivot, just within the chain's length, so the offset is still
        // exactly this when the picture is drawn.
        placeBallAt(game, {-20.3f, -20.6f});
        driver.step();
        const int scale = 4;
        ASSERT_TRUE(writeMinigamePicture(env, &game, scale, "wreckingball.png"));

        MinigamePicture picture(env, scale);
        auto pixelAt = [&](float boxX, float boxY) { return picture.at(boxX, boxY); };
        // The line ends at the ball's offset rounded to whole pixels: (-20, -21).
        for (float along : {0.2f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << "along " << along);
            float sceneX = 38.5f - 20 * along;
            // Halfway along, the sample is at (28.5, 34.5), or at x 48.5 when mirrored. Two pixels
            // to the side the colour must differ, which shows that the chain is a thin line and
            // not a filled area.
            float boxX = mirrored ? 77 - sceneX : sceneX;
            EXPECT_EQ(pixelAt(boxX, 45 - 21 * along), CHAIN);
            EXPECT_NE(pixelAt(boxX + 2, 45 - 21 * along), CHAIN);
        }
    }
}

} // namespace
