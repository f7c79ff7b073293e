/*
 * Plays the lion minigame frame by frame and checks how a tilt pushes a column, when the column
 * falls, and which sprites, sounds and outcome follow. A test asks driverWithScene for a game with
 * the lion on a known side, sets the driver's tilt, steps it, and reads the game's own fields
 * through lion(). Places inside the scene are the same numbers in both layouts, so tests that care
 * about the screen convert to box pixels first. Sounds gather in a recorder shared by successive
 * games, so tests that count them clear it before building a new one.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameLion.h"
#include "presentation/WrongInputIndicator.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Position of the lion game in the catalogue. It has to stay in step with the catalogue's order,
// because lion() casts whatever game this index yields without checking its type.
constexpr int LION_INDEX = 17;

class LionTest : public GameTest {
protected:
    // The scene is mirrored or not at setup; reseed until it comes out as
    // wanted, so that each test knows which way is toward the lion.
    static MinigameDriver driverWithScene(bool mirrored, bool offerHeart = false) {
        // Seeds are tried from 1 upward on each call, so the same search is repeated each time.
        // Only a matching scene ends the loop.
        for (long seed = 1;; ++seed) {
            // Seeding has to come before the driver is built, since the side is already settled
            // when the constructor returns.
            srand48(seed);
            MinigameDriver driver(minigameByIndex(LION_INDEX), false, offerHeart);
            if (lion(driver).mirrored == mirrored) {
                return driver;
            }
        }
    }

    static MinigameLion& lion(MinigameDriver& driver) {
        return static_cast<MinigameLion&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // The tilt that leans the column toward the lion, by `degrees`.
    static float towardLion(bool mirrored, float degrees) { return mirrored ? degrees : -degrees; }

    // Steps until the column has fallen; the frame it fell on.
    static int runUntilFallen(MinigameDriver& driver) {
        MinigameLion& game = lion(driver);
        // The time limit bounds the loop for a column that stays up, so returning does not prove a
        // fall. Tests that depend on one assert `fallen` afterwards.
        while (!game.fallen && game.frameCount < Minigame::TIME_LIMIT) {
            driver.step();
        }
        return game.frameCount;
    }

    // Where the middle of the column is on screen, in box pixels.
    static engine::Point columnMiddle(MinigameLion& game) {
        // Takes the centre in the sprite's own coordinates and converts it, so rotation, anchor
        // and mirroring are all included. An upright column in an unmirrored scene gives x = 22.5.
        engine::Size size = game.columnSprite->contentSize();
        return game.columnSprite->convertToWorldSpace({size.width / 2, size.height / 2});
    }
};

TEST_F(LionTest, TiltingTowardTheLionDropsTheColumnOntoItAndWins) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        // Both passes use the same recorder; without this the second would also count the first
        // one's sounds.
        env.audio().clearCalls();
        MinigameDriver driver = driverWithScene(mirrored);
        MinigameLion& game = lion(driver);
        driver.tilt = towardLion(mirrored, 45);
        int fellOn = runUntilFallen(driver);
        ASSERT_TRUE(game.fallen);
        EXPECT_TRUE(game.ending);
        EXPECT_TRUE(game.succeeded);
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), 1);
        // How many yelps sound depends on how many frames leave the lean between 80 and 90
        // degrees, so only a lower bound is asked for here.
        // TheYelpNeedsAFrameBetween80And90Degrees pins exact counts.
        EXPECT_GE(env.audio().timesPlayed("lion_ow"), 1);
        EXPECT_EQ(game.hintArrowSprite, nullptr);

        // Lying on its right side over the lion, the lion squashed beneath.
        EXPECT_FLOAT_EQ(game.columnSprite->rotation(), 90);
        // The column has turned about its bottom right corner, which stays at x = 31.
        EXPECT_EQ(game.columnSprite->anchorPoint(), (engine::Point{1, 0}));
        EXPECT_EQ(game.columnSprite->position(), (engine::Point{31, 14}));
        EXPECT_EQ(game.lionSprite->displayFrame(), frame("lion_lion_sunk1"));
        engine::Point middle = columnMiddle(game);
        // The expected middle follows from the pivot: half the column's height, 20.5, to the right
        // of 31 gives 51.5, and half its width, 8.5, above 14 gives 22.5. Mirroring turns x into
        // 77 - x, here 25.5.
        EXPECT_NEAR(middle.x, mirrored ? 77 - 51.5f : 51.5f, 1e-3f);
        EXPECT_NEAR(middle.y, 22.5f, 1e-3f);
        float lionLeft = game.lionSprite->convertToWorldSpace({0, 0}).x;
        float lionRight = game.lionSprite->convertToWorldSpace({31, 0}).x;
        // Mirroring swaps which edge of the lion has the smaller screen x, hence min and max.
        EXPECT_GT(middle.x, std::min(lionLeft, lionRight));
        EXPECT_LT(middle.x, std::max(lionLeft, lionRight));

        ASSERT_TRUE(driver.runToEnd());
        EXPECT_TRUE(game.succeededWhenFinished());
        // The closing frames are counted from the fall, although success is already set once the
        // lean passes 80 degrees.
        EXPECT_EQ(game.frameCount, fellOn + 40);
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), 1);
        EXPECT_FLOAT_EQ(game.columnSprite->rotation(), 90);
    }
}

TEST_F(LionTest, TiltingAwayDropsTheColumnBesideTheLionWhichLaughsAndLoses) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        env.audio().clearCalls();
        MinigameDriver driver = driverWithScene(mirrored);
        MinigameLion& game = lion(driver);
        // A negative amount toward the lion is a tilt away from it, whichever way the scene faces.
        driver.tilt = towardLion(mirrored, -45);
        int fellOn = runUntilFallen(driver);
        ASSERT_TRUE(game.fallen);
        EXPECT_FALSE(game.ending);
        EXPECT_FLOAT_EQ(game.columnSprite->rotation(), -90);
        // Falling this way the column turns about its other bottom corner, at x = 14, so its
        // middle ends at 14 - 20.5 = -6.5.
        EXPECT_EQ(game.columnSprite->anchorPoint(), (engine::Point{0, 0}));
        EXPECT_EQ(game.columnSprite->position(), (engine::Point{14, 14}));
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), 1);
        // Away from the lion, half out of the box.
        EXPECT_NEAR(columnMiddle(game).x, mirrored ? 77 + 6.5f : -6.5f, 1e-3f);

        // After the fall: grins at 20, looks again at 40, laughs out loud from 60 to 79.
        for (int c = 1; c <= 81; ++c) {
            // The frame of the fall already counts as 1 in framesSinceFall, so the first pass
            // checks without stepping.
            if (c > 1) {
                driver.step();
            }
            SCOPED_TRACE(testing::Message() << "frame " << c << " after the fall");
            ASSERT_EQ(game.framesSinceFall, c);
            std::string expected = "lion_lion_normal1";
            if (c >= 20 && c < 40) {
                expected = "lion_lion_laugh1";
            } else if (c >= 60 && c < 80) {
                // Each laughing picture lasts two frames: 60 and 61 halve to 30, which is even and
                // gives laugh2; 62 and 63 halve to 31 and give laugh3.
                expected = c / 2 % 2 == 0 ? "lion_lion_laugh2" : "lion_lion_laugh3";
            }
            EXPECT_EQ(game.lionSprite->displayFrame(), frame(expected));
            EXPECT_EQ(game.ending, c > 80);
        }
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_FALSE(game.succeededWhenFinished());
        // The ending starts when framesSinceFall reaches 81, which is 80 steps after the fall, and
        // the closing 40 frames follow.
        EXPECT_EQ(game.frameCount, fellOn + 80 + 40);
        EXPECT_EQ(env.audio().timesPlayed("lion_ow"), 0);
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), 1);
    }
}

TEST_F(LionTest, UntouchedTheColumnStandsAndTheTimeLimitLoses) {
    // Cleared before the driver is built, so the check for no calls at the end covers setup as
    // well as play.
    env.audio().clearCalls();
    MinigameDriver driver = driverWithScene(false);
    MinigameLion& game = lion(driver);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FLOAT_EQ(game.columnSprite->rotation(), 0);
    EXPECT_FLOAT_EQ(game.columnSpeed, 0);
    EXPECT_NE(game.hintArrowSprite, nullptr);
    EXPECT_TRUE(env.audio().calls().empty());
}

// One row of the tilt table: a scene, a raw tilt, and the push it should give. The tilt keeps the
// device's sign, so a negative one is toward the lion only when the scene is not mirrored.
struct TiltCase {
    bool mirrored;
    float tilt;
    // After the first frame, in degrees per frame; positive is toward the lion.
    float speed;
};

// Under 10 degrees nothing happens; past 40 the column is pushed as hard as at 40.
TEST_F(LionTest, TiltHasADeadZoneAndAMostPush) {
    // The push grows evenly between the two limits. A tilt of 25 is halfway from 10 to 40 and
    // gives half of the full 0.2, that is (25 - 10) / 30 * 0.2 = 0.1. Exactly 10 still gives
    // nothing.
    const TiltCase cases[] = {
        {false, 0, 0},      {false, -5, 0},     {false, -10, 0},    {false, 10, 0},
        {false, -25, 0.1f}, {false, 25, -0.1f}, {false, -40, 0.2f}, {false, -90, 0.2f},
        {false, 90, -0.2f}, {true, 25, 0.1f},   {true, -90, -0.2f}, {true, 9.5f, 0},
    };
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " tilt " << c.tilt);
        MinigameDriver driver = driverWithScene(c.mirrored);
        MinigameLion& game = lion(driver);
        driver.tilt = c.tilt;
        driver.step();
        EXPECT_NEAR(game.columnSpeed, c.speed, 1e-6f);
        EXPECT_NEAR(game.columnSprite->rotation(), c.speed, 1e-6f);
        driver.step();
        EXPECT_NEAR(game.columnSpeed, 2 * c.speed, 1e-6f);
        // Speed is raised before it is added to the lean, so two frames add one and then two
        // pushes, three in all. With a push of 0.2 the lean is 0.2 + 0.4 = 0.6 degrees.
        EXPECT_NEAR(game.columnSprite->rotation(), 3 * c.speed, 1e-6f);
    }
}

// The same physical tilt leans the column the other way when the scene is
// mirrored, so on screen it always falls the same way, onto the lion or off it.
TEST_F(LionTest, OneTiltLeansTheColumnTheSameWayOnScreenInEitherScene) {
    for (float tilt : {-45.f, 45.f}) {
        SCOPED_TRACE(testing::Message() << "tilt " << tilt);
        float screenMiddle[2] = {};
        for (bool mirrored : {false, true}) {
            MinigameDriver driver = driverWithScene(mirrored);
            driver.tilt = tilt;
            driver.stepFrames(20);
            screenMiddle[mirrored] = columnMiddle(lion(driver)).x;
        }
        // Measured from the upright middle, 22.5 in the plain scene and 77 - 22.5 = 54.5 in the
        // mirrored one. Equal shifts, sign included, mean the same movement on screen.
        float shift = screenMiddle[0] - 22.5f;
        EXPECT_EQ(shift > 0, tilt < 0);
        // Keeps the comparison from passing on a column that has hardly moved.
        EXPECT_GT(std::fabs(shift), 5);
        EXPECT_NEAR(screenMiddle[1] - (77 - 22.5f), shift, 1e-3f);
    }
}

// One row of the fall table: where the column starts, how far the tested frame carries it, and how
// many yelps are due on that frame and by the time it has fallen.
struct FallCase {
    float lean;
    // What the frame adds to the lean.
    float speed;
    int owAtOnce;
    int owInAll;
};

// Within ten degrees of the lion the column already hits it; a column fast
// enough to skip that last stretch lands without the yelp.
TEST_F(LionTest, TheYelpNeedsAFrameBetween80And90Degrees) {
    // Row three traced: 75 + 4.9 = 79.9 is short of 80 and silent; the speed grows by 0.8 to 5.7
    // and 85.6 yelps; at 6.5 the column reaches 92.1 and lands, so one yelp in all. Row one jumps
    // from 79 to 90.5 and has no frame in the range.
    const FallCase cases[] = {
        {79, 11.5f, 0, 0}, {79, 10.9f, 1, 1}, {75, 4.9f, 0, 1},
        {75, 5.2f, 1, 2},  {88, 2.5f, 0, 0},  {85, 0.5f, 1, 3},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.lean << " at " << c.speed);
        env.audio().clearCalls();
        MinigameDriver driver = driverWithScene(false);
        MinigameLion& game = lion(driver);
        game.columnSprite->setRotation(c.lean);
        // With no tilt set, a column leaning this far still gains 0.8 of speed in the step. Taking
        // that off first makes the step move it by exactly c.speed.
        game.columnSpeed = c.speed - 0.8f;
        driver.step();
        float lean = c.lean + c.speed;
        EXPECT_EQ(env.audio().timesPlayed("lion_ow"), c.owAtOnce);
        EXPECT_EQ(game.fallen, lean > 90);
        EXPECT_EQ(game.succeeded, lean > 80);
        EXPECT_EQ(game.lionSprite->displayFrame(),
                  frame(lean > 80 ? "lion_lion_sunk1" : "lion_lion_normal1"));
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), lean > 90 ? 1 : 0);

        runUntilFallen(driver);
        EXPECT_EQ(env.audio().timesPlayed("lion_ow"), c.owInAll);
        EXPECT_EQ(env.audio().timesPlayed("lion_pillar"), 1);
        ASSERT_TRUE(driver.runToEnd());
        // Every row wins, including those that land without a yelp: the win depends on the lean,
        // not on the sound.
        EXPECT_TRUE(game.succeededWhenFinished());
    }
}

// The column keeps its speed: leaned one way and then tilted back, it swings.
TEST_F(LionTest, TheColumnSwingsWithoutFriction) {
    MinigameDriver driver = driverWithScene(false);
    MinigameLion& game = lion(driver);
    driver.tilt = towardLion(false, 40);
    driver.stepFrames(10);
    EXPECT_NEAR(game.columnSpeed, 2, 1e-4f);
    driver.tilt = 0;
    driver.stepFrames(4);
    EXPECT_NEAR(game.columnSpeed, 2, 1e-4f);
    // Ten full pushes of 0.2 add up to a lean of 0.2 * (1 + 2 + ... + 10) = 11, and four frames at
    // the kept speed of 2 add 8.
    EXPECT_NEAR(game.columnSprite->rotation(), 11 + 8, 1e-3f);
    // As long a tilt the other way brings it to rest, still leaning.
    driver.tilt = towardLion(false, -40);
    driver.stepFrames(10);
    EXPECT_NEAR(game.columnSpeed, 0, 1e-4f);
    // While braking, the frames add 1.8, 1.6 and so on down to 0, which is 9 more degrees.
    EXPECT_NEAR(game.columnSprite->rotation(), 19 + 9, 1e-3f);
    EXPECT_FALSE(game.fallen);
    EXPECT_EQ(game.columnSprite->anchorPoint(), (engine::Point{1, 0}));
}

TEST_F(LionTest, TheArrowBlinksUntilTheColumnLeansPast20Degrees) {
    MinigameDriver driver = driverWithScene(false);
    MinigameLion& game = lion(driver);
    // Kept to compare addresses after the game has dropped the arrow; it is not followed from then
    // on.
    engine::Sprite* arrow = game.hintArrowSprite;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parent(), game.scene);
    for (int f = 1; f <= 32; ++f) {
        driver.step();
        // Shown up to frame 7, hidden from 8 to 15, shown again from 16.
        EXPECT_EQ(arrow->isVisible(), f % 16 < 8) << "frame " << f;
    }
    // Leans the column away from the lion, so the test also shows that the arrow goes on a wrong
    // lean. After 13 full pushes the lean is 18.2 degrees and the arrow must still be there; after
    // 14 it is 21 and the arrow must be gone.
    driver.tilt = towardLion(false, -40);
    while (game.columnSprite->rotation() >= -20) {
        ASSERT_EQ(game.hintArrowSprite, arrow);
        driver.step();
    }
    EXPECT_EQ(game.hintArrowSprite, nullptr);
    for (const engine::RefPtr<engine::Node>& child : game.scene->children()) {
        EXPECT_NE(child.get(), arrow);
    }
}

TEST_F(LionTest, TheLionBlinksOnTheLastTwoFramesOfEvery50) {
    MinigameDriver driver = driverWithScene(false);
    MinigameLion& game = lion(driver);
    for (int f = 1; f <= 100; ++f) {
        driver.step();
        // True on frames 48, 49, 98 and 99; on 50 and 100 the remainder is 0 and the eyes are open
        // again.
        bool blinking = f % 50 > 47;
        EXPECT_EQ(game.lionSprite->displayFrame(),
                  frame(blinking ? "lion_lion_normal2" : "lion_lion_normal1"))
            << "frame " << f;
    }
}

TEST_F(LionTest, TouchShowsTheTiltHintUntilTheFingerIsLifted) {
    // A mirrored scene is used because only there would a hint placed inside the scene come out
    // reversed.
    MinigameDriver driver = driverWithScene(true);
    MinigameLion& game = lion(driver);
    game.fingerHold(60, 30);
    WrongInputIndicator* hint = game.wrongInputIndicator;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->forTilt);
    // Over the scene, and not mirrored with it.
    EXPECT_EQ(hint->parent(), &game);
    // The last child is drawn on top of its siblings when their z orders are equal.
    EXPECT_EQ(game.children().back().get(), hint);
    driver.stepFrames(4);
    EXPECT_EQ(hint->frames, 4);
    EXPECT_FLOAT_EQ(game.columnSprite->rotation(), 0);

    game.fingerRelease();
    EXPECT_EQ(game.wrongInputIndicator, nullptr);
    EXPECT_EQ(game.children().size(), 1u);
    // One more frame after the release checks that the game can step without the hint.
    driver.step();
}

TEST_F(LionTest, TheHeartWaitsOnTheCapitalInEitherScene) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        MinigameDriver driver = driverWithScene(mirrored, true);
        MinigameLion& game = lion(driver);
        ASSERT_NE(game.oneUpSprite, nullptr);
        EXPECT_TRUE(game.oneUpByTouch);
        EXPECT_EQ(game.oneUpSprite->parent(), game.scene);
        // The heart's scene position is the same in both layouts, so its corner is converted to
        // show that it moves across the screen with the scene.
        engine::Point corner = game.scene->convertToWorldSpace({12, 56});
        EXPECT_FLOAT_EQ(corner.x, mirrored ? 77 - 12 : 12);
        EXPECT_EQ(game.oneUpSprite->position(), (engine::Point{12, 56}));
        // Drawn behind the column, in front of the tent.
        auto& scene = game.scene->children();
        EXPECT_EQ(scene[1].get(), game.oneUpSprite);
        EXPECT_EQ(scene[2].get(), game.columnSprite);
    }
}

// Writes pictures to look at. The assertions cover only whether writing succeeded; nothing here
// compares the images.
TEST_F(LionTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameDriver driver = driverWithScene(false, true);
    MinigameLion& game = lion(driver);
    driver.step();
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "lion_start.png"));
    // In this unmirrored scene -40 is toward the lion; the mirrored game below uses the same tilt
    // to fall away from it.
    driver.tilt = -40;
    driver.stepFrames(12);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "lion_leaning.png"));
    driver.stepFrames(9);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "lion_toppling.png"));
    runUntilFallen(driver);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "lion_won.png"));

    MinigameDriver away = driverWithScene(true);
    away.tilt = -40;
    runUntilFallen(away);
    // 62 steps after the fall framesSinceFall is 63, inside the stretch from 60 to 79 where the
    // lion laughs out loud.
    away.stepFrames(62);
    EXPECT_TRUE(writeMinigamePicture(env, &lion(away), 4, "lion_laughing.png"));
}

} // namespace
