/*
 * Plays the castle minigame frame by frame through a MinigameDriver and checks its sinking,
 * wobble, rumble, shake hint and flag. A test sets the driver's shaken flag, steps frames, then
 * compares the minigame's own fields with the sounds recorded in env. The flag stays as last set,
 * so a later runToEnd goes on shaking or lying still. The expected depths follow from one rule: a
 * shaken frame lowers the castle by 1.5, and the win comes once it is past 39, at 40.5.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCastle.h"
#include "minigames/MinigameCatalogue.h"
#include "presentation/WrongInputIndicator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int CASTLE_INDEX = 2;

// The driver is a member of the derived class, so it is built after the GameTest base and
// destroyed before it.
class CastleTest : public GameTest {
protected:
    CastleTest() : driver(minigameByIndex(CASTLE_INDEX)) {}

    // The cast is unchecked: it holds only while CASTLE_INDEX is the catalogue index of this
    // minigame.
    MinigameCastle& castle() { return static_cast<MinigameCastle&>(driver.minigame()); }

    engine::Point castlePosition() { return castle().castleNode->position(); }

    void stepShaken(int frames) {
        driver.shaken = true;
        driver.stepFrames(frames);
    }

    void stepStill(int frames) {
        driver.shaken = false;
        driver.stepFrames(frames);
    }

    // The effect id of the rumble now playing, or 0.
    unsigned rumble() { return castle().soundLoopPlaying ? castle().soundLoopId : 0; }

    // Any rumble at all still sounding on the device, whatever the minigame thinks.
    bool deviceRumbles() {
        // The match needs the slash and the extension, so the settling sound castle_sink_end does
        // not count as a rumble.
        std::vector<std::string> sounding = env.audio().soundingEffects();
        return std::any_of(sounding.begin(), sounding.end(), [](const std::string& path) {
            return path.ends_with("/castle_sink.wav");
        });
    }

    MinigameDriver driver;
};

TEST_F(CastleTest, TwentySevenShakenFramesSinkTheCastleForTheWin) {
    stepShaken(1);
    unsigned loop = rumble();
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(env.audio().isLooping(loop));
    EXPECT_TRUE(deviceRumbles());
    EXPECT_EQ(env.audio().timesPlayed("castle_sink"), 1);

    // With the first frame this makes 26 shaken frames, 26 * 1.5 = 39, one frame short of the win.
    stepShaken(25);
    EXPECT_FLOAT_EQ(castle().sinkDepth, -39);
    EXPECT_FLOAT_EQ(castlePosition().y, -39);
    EXPECT_FALSE(castle().ending);
    EXPECT_FALSE(castle().succeeded);
    EXPECT_TRUE(env.audio().isPlaying(loop));

    stepShaken(1);
    EXPECT_FLOAT_EQ(castle().sinkDepth, -40.5f);
    // The node is placed on whole pixels while sinkDepth keeps the fraction, so -40.5 is drawn at
    // -41.
    EXPECT_FLOAT_EQ(castlePosition().y, -41);
    EXPECT_TRUE(castle().ending);
    EXPECT_TRUE(castle().succeeded);
    EXPECT_FALSE(env.audio().isPlaying(loop));
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 1);

    // It goes on sinking while shaken until the end, without a new rumble.
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(castle().succeededWhenFinished());
    // The ending lasts 40 frames, and the shaken flag is still set, so all 67 frames sink the
    // castle: 67 * 1.5 = 100.5.
    EXPECT_EQ(castle().frameCount, 27 + 40);
    EXPECT_FLOAT_EQ(castle().sinkDepth, -1.5f * (27 + 40));
    EXPECT_EQ(env.audio().timesPlayed("castle_sink"), 1);
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 1);
    EXPECT_FALSE(deviceRumbles());
}

TEST_F(CastleTest, AStillPhoneLeavesTheCastleStandingAndLoses) {
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(castle().succeededWhenFinished());
    EXPECT_EQ(castle().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(castlePosition(), (engine::Point{0, 0}));
    EXPECT_EQ(env.audio().timesPlayed("castle_sink"), 0);
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 0);
}

TEST_F(CastleTest, ShakingTooLateLosesAndTheRumbleStopsWithTheMinigame) {
    stepStill(Minigame::TIME_LIMIT - 20);
    stepShaken(20);
    unsigned loop = rumble();
    ASSERT_NE(loop, 0u);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(castle().succeededWhenFinished());
    // The 20 shaken frames and the last one stepped by runToEnd make 21, a depth of 31.5 and too
    // little to win.
    EXPECT_FLOAT_EQ(castle().sinkDepth, -1.5f * 21);
    EXPECT_FALSE(env.audio().isPlaying(loop));
    // The end of the minigame cuts the rumble without its settling thud.
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 0);
    driver.stepFrames(3);
    EXPECT_FALSE(deviceRumbles());
}

TEST_F(CastleTest, TheCastleWobblesSidewaysOnlyWhileShaken) {
    // Frames 1 to 7: 2 pixels times -1, 1, 0, 1, -1, 0 at frame mod 6.
    const float expected[] = {2, 0, 2, -2, 0, -2, 2};
    for (float x : expected) {
        stepShaken(1);
        SCOPED_TRACE(testing::Message() << "frame " << castle().frameCount);
        EXPECT_FLOAT_EQ(castlePosition().x, x);
    }
    // Seven shaken frames reached a depth of 10.5. One still frame drops the sideways offset to 0
    // but keeps the height, rounded to -11.
    stepStill(1);
    EXPECT_EQ(castlePosition(), (engine::Point{0, -11}));
}

TEST_F(CastleTest, APauseInTheShakingSettlesTheRumbleAndTheDepthStays) {
    stepShaken(10);
    unsigned first = rumble();
    stepStill(1);
    EXPECT_FALSE(env.audio().isPlaying(first));
    EXPECT_EQ(rumble(), 0u);
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 1);
    // The thud belongs to the change from shaken to still, so further still frames must not repeat
    // it.
    stepStill(5);
    EXPECT_FLOAT_EQ(castle().sinkDepth, -15);
    EXPECT_EQ(castlePosition(), (engine::Point{0, -15}));
    EXPECT_EQ(env.audio().timesPlayed("castle_sink_end"), 1);

    stepShaken(1);
    unsigned second = rumble();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_TRUE(env.audio().isLooping(second));
    EXPECT_EQ(env.audio().timesPlayed("castle_sink"), 2);
    EXPECT_FLOAT_EQ(castle().sinkDepth, -16.5f);
}

TEST_F(CastleTest, HoldingAFingerShowsTheShakeHintOverTheSea) {
    stepStill(1);
    EXPECT_EQ(castle().wrongInputIndicator, nullptr);

    castle().fingerHold(38, 40);
    WrongInputIndicator* hint = castle().wrongInputIndicator;
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->forTilt);
    EXPECT_EQ(castle().children().back().get(), hint);
    // Counted with the hint already added: a second hold must leave the count alone, and the
    // release must lower it by one.
    size_t children = castle().children().size();
    castle().fingerRelease();
    castle().fingerHold(5, 85);
    EXPECT_EQ(castle().children().size(), children);

    // The word shakes and the castle stays put: touching does not sink it.
    stepStill(1);
    EXPECT_FLOAT_EQ(castle().wrongInputIndicator->label->position().x, 40);
    EXPECT_FLOAT_EQ(castle().sinkDepth, 0);

    castle().fingerRelease();
    EXPECT_EQ(castle().wrongInputIndicator, nullptr);
    EXPECT_EQ(castle().children().size(), children - 1);
}

TEST_F(CastleTest, TheFlagWavesThroughItsFourFramesEveryTwelveFrames) {
    auto& frames = engine::SpriteFrameCache::shared();
    for (int frame = 1; frame <= 24; ++frame) {
        stepStill(1);
        // Integer division holds a picture for three frames: frame 2 gives 1, frame 3 gives 2, and
        // frame 12 gives 12 / 3 % 4 + 1 = 1 again.
        std::string name = "castle_flag" + std::to_string(frame / 3 % 4 + 1);
        EXPECT_EQ(castle().flag->displayFrame(), frames.spriteFrameByName(name)) << frame;
    }
    // As a child of the castle's node the flag moves with it when it sinks or wobbles.
    EXPECT_EQ(castle().flag->parent(), castle().castleNode);
}

} // namespace
