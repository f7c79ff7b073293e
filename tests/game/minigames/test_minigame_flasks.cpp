/*
 * Steps the flask-pouring minigame through a MinigameDriver and checks what comes of tilting
 * either way, tilting too far and touching. The layout may come out mirrored, so driverWithLayout
 * settles it first and the test then picks a tilt to match. The tilt is set on the driver and
 * shows its effect as frames are stepped, while touches go straight to the game. The picture test
 * builds its own environment and takes whichever layout its seed gives.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameFlasks.h"
#include "presentation/WrongInputIndicator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int FLASKS_INDEX = 13;

class FlasksTest : public GameTest {
protected:
    // The layout is drawn at setup; reseed until it comes out as wanted, so
    // that each test knows which way to tilt.
    static MinigameDriver driverWithLayout(bool mirrored, bool offerHeart = false) {
        // There is no upper bound: the loop ends only when a seed gives the wanted layout. Seeding
        // has to come before the driver is built, because building it sets up the game and draws
        // the layout.
        for (long seed = 1;; ++seed) {
            srand48(seed);
            MinigameDriver driver(minigameByIndex(FLASKS_INDEX), false, offerHeart);
            if (flasks(driver).mirrored == mirrored) {
                return driver;
            }
        }
    }

    static MinigameFlasks& flasks(MinigameDriver& driver) {
        return static_cast<MinigameFlasks&>(driver.minigame());
    }

    static engine::LayerColor* receivingLiquid(MinigameFlasks& game) {
        // The cast is unchecked, so the colour layer must stay the first child of targetLiquid.
        return static_cast<engine::LayerColor*>(game.targetLiquid->children().front().get());
    }

    // Steps to the end, noting the frames on which a blob splashed in.
    std::vector<int> runNotingLandSounds(MinigameDriver& driver) {
        std::vector<int> frames;
        while (!driver.minigame().finished) {
            // Only a rise in the play count is looked at, so a frame is noted once however many
            // splashes it holds.
            int before = env.audio().timesPlayed("flasks_land");
            driver.step();
            if (env.audio().timesPlayed("flasks_land") > before) {
                frames.push_back(driver.minigame().frameCount);
            }
        }
        return frames;
    }
};

struct TiltCase {
    bool mirrored;
    // As the driver reports it: 0..360 or signed.
    float tilt;
};

TEST_F(FlasksTest, PouringTowardsTheReceivingFlaskWins) {
    // 310 and -50 are the same angle (310 - 360 = -50), so both must pour in the plain layout. The
    // mirrored layout needs the opposite sign.
    for (TiltCase c : {TiltCase{false, 310}, TiltCase{false, -50}, TiltCase{true, 50}}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " tilt " << c.tilt);
        env.audio().clearCalls();
        MinigameDriver driver = driverWithLayout(c.mirrored);
        MinigameFlasks& game = flasks(driver);
        driver.tilt = c.tilt;
        while (!game.ending && game.frameCount < Minigame::TIME_LIMIT) {
            driver.step();
        }
        // Each blob caught adds 0.02: 30 make 0.60, which is not yet enough, and the next makes
        // 0.62. The loop stops on the frame that sets ending, so the total is read right at the
        // win.
        ASSERT_TRUE(game.ending);
        // The 31st blob caught does it.
        EXPECT_NEAR(game.pouredTotal, 0.62f, 1e-4f);
        EXPECT_FALSE(game.arrow->isVisible());

        std::vector<int> splashes = runNotingLandSounds(driver);
        EXPECT_TRUE(game.succeededWhenFinished());
        EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
        ASSERT_FALSE(splashes.empty());
        // Splashes on frames 100 and 102 would pass, on 100 and 101 they would not: at least one
        // frame must lie between two sounds.
        for (size_t i = 1; i < splashes.size(); ++i) {
            EXPECT_GE(splashes[i] - splashes[i - 1], 2)
                << "splash replayed on frame " << splashes[i];
        }
        // The receiving liquid has risen and turned from orange towards amber.
        engine::LayerColor* liquid = receivingLiquid(game);
        EXPECT_GT(liquid->position().y, -30 + 6.f);
        EXPECT_GT(liquid->colour().g, 77 + 60);
    }
}

TEST_F(FlasksTest, TiltingAwayFromTheReceivingFlaskPoursNothing) {
    for (TiltCase c : {TiltCase{false, 50}, TiltCase{true, 310}}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " tilt " << c.tilt);
        MinigameDriver driver = driverWithLayout(c.mirrored);
        MinigameFlasks& game = flasks(driver);
        driver.tilt = c.tilt;
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_FALSE(game.succeededWhenFinished());
        // A positive angle leads away from the receiving flask in both layouts, whether it comes
        // from 50 in the plain one or from 310, that is -50, in the mirrored one.
        EXPECT_GT(game.flaskAngle, 0);
        EXPECT_TRUE(game.fallingBlobs.empty());
        EXPECT_FLOAT_EQ(game.sourceLevel, 1);
        EXPECT_TRUE(game.arrow->isVisible());
    }
}

// Past the pouring angle the source empties one blob a frame; tipped this
// far they all fly over the receiving flask and the minigame is lost.
TEST_F(FlasksTest, TippingTooFarSpillsEverythingBesideTheFlask) {
    MinigameDriver driver = driverWithLayout(false);
    MinigameFlasks& game = flasks(driver);
    driver.tilt = 200; // -160 degrees
    while (!game.finished) {
        driver.step();
        // The flask stops at 70 degrees either way and the receiving liquid at -45, so a tilt of
        // -160 ends at -70 and -45.
        ASSERT_GE(game.flaskAngle, -70);
        ASSERT_LE(game.flaskAngle, 70);
        ASSERT_GE(game.targetLiquid->rotation(), -45);
    }
    EXPECT_FLOAT_EQ(game.flaskAngle, -70);
    EXPECT_FLOAT_EQ(game.targetLiquid->rotation(), -45);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    // Blobs that miss stay in the list, which lets the loop below check that all 51 ended past the
    // right edge or under the bottom.
    EXPECT_EQ(game.fallingBlobs.size(), 51u);
    EXPECT_LE(game.sourceLevel, 0);
    EXPECT_FLOAT_EQ(game.pouredTotal, 0);
    EXPECT_EQ(env.audio().timesPlayed("flasks_land"), 0);
    for (engine::Sprite* blob : game.fallingBlobs) {
        engine::Point at = blob->convertToWorldSpace({0, 0});
        EXPECT_TRUE(at.x > 77 || at.y < 0) << at.x << "," << at.y;
    }
}

TEST_F(FlasksTest, TouchShowsTheTiltHintWhileTheFingerIsDown) {
    MinigameDriver driver = driverWithLayout(false);
    MinigameFlasks& game = flasks(driver);
    driver.step();
    EXPECT_EQ(game.wrongInputIndicator, nullptr);

    game.fingerHold(20, 70);
    WrongInputIndicator* hint = game.wrongInputIndicator;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->forTilt);
    EXPECT_EQ(hint->parent(), &game);
    // Drawn over the flasks.
    EXPECT_EQ(game.children().back().get(), hint);

    // The count already includes the hint, so a second touch must leave it unchanged and the
    // release must lower it by one.
    size_t childCount = game.children().size();
    game.fingerHold(60, 10);
    EXPECT_EQ(game.wrongInputIndicator, hint);
    EXPECT_EQ(game.children().size(), childCount);

    // The phones rock: frames 0, 0, 1, 2 ... of the tilt animation.
    driver.stepFrames(3);
    EXPECT_EQ(hint->frames, 3);
    // The third step shows animation frame 2, and the pictures are numbered from 1.
    EXPECT_EQ(hint->leftPhone->displayFrame(),
              engine::SpriteFrameCache::shared().spriteFrameByName("iphone_tilt_3"));

    game.fingerRelease();
    EXPECT_EQ(game.wrongInputIndicator, nullptr);
    EXPECT_EQ(game.children().size(), childCount - 1);
    driver.step();

    // A new touch brings a fresh hint.
    game.fingerHold(40, 40);
    ASSERT_NE(game.wrongInputIndicator, nullptr);
    EXPECT_EQ(game.wrongInputIndicator->frames, 0);
}

TEST_F(FlasksTest, HeartStandsOnTheTableInEitherLayout) {
    for (bool mirrored : {false, true}) {
        MinigameDriver driver = driverWithLayout(mirrored, true);
        MinigameFlasks& game = flasks(driver);
        ASSERT_NE(game.oneUpSprite, nullptr);
        EXPECT_TRUE(game.oneUpByTouch);
        EXPECT_EQ(game.oneUpSprite->parent(), game.stage);
        engine::Rect heart = game.oneUpSprite->boundingBox();
        engine::Point corner = game.stage->convertToWorldSpace(heart.origin);
        // The mirrored layout reflects the corner across the box's width of 77: 77 - 63 = 14.
        EXPECT_FLOAT_EQ(corner.x, mirrored ? 77 - 63 : 63);
        EXPECT_FLOAT_EQ(corner.y, 40);
    }
}

// Pictures to look at: the flask pouring into the other, and the hint over it.
TEST(FlasksPicture, PoursIntoTheLowerFlask) {
    GameTestEnvironment env({.width = 77 * 4, .height = 90 * 4, .seed = 2});
    MinigameDriver driver(minigameByIndex(FLASKS_INDEX), false, true);
    MinigameFlasks& game = static_cast<MinigameFlasks&>(driver.minigame());
    // The seed decides the layout here, so the tilt follows it; otherwise no blob might be in the
    // air after 40 frames.
    driver.tilt = game.mirrored ? 50 : -50;
    driver.stepFrames(40);
    ASSERT_FALSE(game.fallingBlobs.empty());
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "flasks.png"));
    game.fingerHold(40, 40);
    driver.stepFrames(3);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "flasks_hint.png"));
}

} // namespace
