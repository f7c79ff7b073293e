/*
 * Plays the firework minigame frame by frame and checks the swipe that launches the rocket, its
 * climb, the sparks, the bang and the bonus heart. A swipe of more than 25 pixels upward within
 * one touch wins at once, and from then on the animation is timed by the frames since the launch.
 * The rocket climbs for 8 frames, the sky scrolls for 11, the bang comes on frame 20 and the burst
 * on frame 21. The ending starts on frame 41, once the last spark has gone. Many expected values
 * are worked out from that frame number, so the launch has to come before the frames are stepped.
 */
#include "MinigameTest.h"
#include "minigames/MinigameFirework.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr int FIREWORK_INDEX = 22;

class FireworkTest : public MinigameTest {
protected:
    // Spark speeds and starting ages vary at random, so a fixed seed makes each run repeat.
    void SetUp() override { srand48(23); }

    MinigameFirework& startFirework(bool offerHeart = false) {
        return start<MinigameFirework>(FIREWORK_INDEX, false, offerHeart);
    }

    // One touch moving by each of `moves` in turn (positive is up).
    static void swipe(MinigameFirework& game, const std::vector<int>& moves) {
        int y = 40;
        game.fingerHold(30, y);
        for (int move : moves) {
            y += move;
            game.fingerMove(30, y);
        }
        game.fingerRelease();
    }

    // Swipes the rocket off and steps until `n` frames have passed since.
    MinigameFirework& launchAndStep(int n, bool offerHeart = false) {
        MinigameFirework& game = startFirework(offerHeart);
        // A move of 30 is over the threshold of 25, so the launch happens before the first step
        // and framesSinceLaunch equals `n` afterwards.
        swipe(game, {30});
        stepFrames(n);
        return game;
    }
};

TEST_F(FireworkTest, ASwipeUpLaunchesTheRocketAndWinsAtOnce) {
    MinigameFirework& game = startFirework();
    stepFrames(50);
    // The touch starts at y 20 and rises by 10 each time. Totals of 10 and 20 do nothing, and 30
    // is the first one past 25.
    game.fingerHold(30, 20);
    game.fingerMove(30, 30);
    game.fingerMove(30, 40);
    EXPECT_FALSE(game.launched);
    EXPECT_TRUE(soundsPlayed().empty());
    game.fingerMove(30, 50);
    EXPECT_TRUE(game.launched);
    EXPECT_TRUE(game.succeeded);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"firework_whizz"});
    EXPECT_EQ(game.rocket->displayFrame(), frame("firework_firework2"));

    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    // Ending from the 41st frame after the launch, then the 40 frames of grace.
    EXPECT_EQ(game.frameCount, 50 + 41 + 40);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"firework_whizz", "firework_bang"}));
    EXPECT_TRUE(missingFrames().empty());
    EXPECT_TRUE(missingAnimations().empty());
}

TEST_F(FireworkTest, WithoutALaunchTheTimeRunsOutAndTheBoxIsLost) {
    MinigameFirework& game = startFirework();
    stepFrames(100);
    // Exactly 25 upward is not enough, nor is a swipe down.
    swipe(game, {25});
    swipe(game, {-30});
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(game.launched);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(game.sparkCount(), 0u);
    EXPECT_TRUE(soundsPlayed().empty());
}

struct SwipeCase {
    std::vector<std::vector<int>> touches;
    bool launches;
};

TEST_F(FireworkTest, EveryMovementOfOneTouchAddsUpAndANewTouchStartsAgain) {
    // Totals are signed: {-10, 30} makes 20 and fails, {-10, 36} makes 26 and launches. {30, -20}
    // launches because the total passed 25 before the finger came back down. In the last case the
    // first 20 is forgotten and -5 + 31 = 26 is enough by itself.
    const SwipeCase cases[] = {
        {{{26}}, true},        {{{5, 5, 5, 5, 5, 1}}, true}, {{{5, 5, 5, 5, 5}}, false},
        {{{-10, 30}}, false},  {{{-10, 36}}, true},          {{{30, -20}}, true},
        {{{20}, {20}}, false}, {{{20}, {-5, 31}}, true},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first move " << c.touches[0][0] << " of "
                                        << c.touches.size() << " touches");
        MinigameFirework& game = startFirework();
        for (const std::vector<int>& moves : c.touches) {
            swipe(game, moves);
        }
        EXPECT_EQ(game.launched, c.launches);
        EXPECT_EQ(game.succeeded, c.launches);
    }
}

TEST_F(FireworkTest, ASecondSwipeAfterTheLaunchDoesNothing) {
    MinigameFirework& game = launchAndStep(5);
    engine::Point rocketAt = game.rocket->position();
    swipe(game, {40});
    // No frame has been stepped since the second swipe, so the count would have dropped back to 0
    // had the swipe launched the rocket again.
    EXPECT_EQ(game.framesSinceLaunch, 5);
    EXPECT_EQ(game.rocket->position(), rocketAt);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"firework_whizz"});
}

TEST_F(FireworkTest, TheRocketClimbsToAbove50ThenTheSkyScrolls66Pixels) {
    MinigameFirework& game = startFirework();
    stepFrames(3);
    EXPECT_EQ(game.rocket->position(), (engine::Point{12, 4}));
    EXPECT_EQ(game.sparkCount(), 0u);
    swipe(game, {30});
    for (int n = 1; n <= 19; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n << " of the climb");
        stepFrames(1);
        // The rocket gains 6 a frame for 8 frames, from 4 to 52. After that it stands still and
        // the sky sinks by 6 instead, 11 frames making 66 by frame 19.
        float rocketY = 4 + 6 * static_cast<float>(std::min(n, 8));
        EXPECT_FLOAT_EQ(game.rocket->position().y, rocketY);
        EXPECT_FLOAT_EQ(game.sky->position().y, -6 * static_cast<float>(std::max(n - 8, 0)));
        // Ten sparks a frame, eight dark and two light, until the first ones burn out.
        if (n <= 12) {
            EXPECT_EQ(game.trailDark.sparks.size(), 8u * static_cast<size_t>(n));
            EXPECT_EQ(game.trailLight.sparks.size(), 2u * static_cast<size_t>(n));
        }
    }
    EXPECT_FLOAT_EQ(game.sky->position().y, -66);
    EXPECT_EQ(game.rocket->position(), (engine::Point{12, 52}));
    EXPECT_TRUE(game.rocket->isVisible());
}

TEST_F(FireworkTest, TrailSparksPourDownFromTheNozzleAndLiveFifteenFramesLessTheirStartingAge) {
    MinigameFirework& game = launchAndStep(1);
    ASSERT_EQ(game.sparkCount(), 10u);
    for (MinigameFirework::SparkGroup* group : {&game.trailDark, &game.trailLight}) {
        for (const MinigameFirework::FireworkSpark& spark : group->sparks) {
            EXPECT_GE(spark.velocity.x, -0.5f);
            EXPECT_LT(spark.velocity.x, 0.5f);
            EXPECT_GE(spark.velocity.y, -5);
            EXPECT_LE(spark.velocity.y, 0);
            // Spawned at the nozzle, (12, 10) + (3, 10), then moved once.
            EXPECT_EQ(spark.position, (engine::Point{15, 20} + spark.velocity));
            // One frame has already been added to starting ages of 0 to 2.
            EXPECT_GE(spark.age, 1);
            EXPECT_LE(spark.age, 3);
            EXPECT_EQ(spark.sprite->zOrder(), group == &game.trailDark ? 1 : 2);
        }
    }
    // Each is gone once older than 14, with its sprite; held here, a sprite outlives its spark.
    std::vector<std::pair<engine::RefPtr<engine::Sprite>, int>> firstSparks;
    for (const MinigameFirework::FireworkSpark& spark : game.trailDark.sparks) {
        firstSparks.emplace_back(spark.sprite, spark.age);
    }
    for (int later = 1; later <= 14; ++later) {
        stepFrames(1);
        for (const auto& [sprite, age] : firstSparks) {
            // A spark aged 3 here is still attached 11 frames later, at 14, and gone after 12. One
            // aged 1 lasts through 13 more frames.
            EXPECT_EQ(sprite->parent() != nullptr, age + later <= 14)
                << "started at " << age - 1 << ", " << later << " frames later";
        }
    }
}

TEST_F(FireworkTest, TheBangComesOnTheTwentiethFrameAndTheBurstOnTheNext) {
    MinigameFirework& game = launchAndStep(19);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"firework_whizz"});
    stepFrames(1);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"firework_whizz", "firework_bang"}));
    EXPECT_EQ(game.rocket->displayFrame(), frame("firework_firework3"));
    EXPECT_TRUE(game.rocket->isVisible());
    // The bang frame changes only the sound and the rocket's picture; the burst waits for the next
    // step.
    EXPECT_TRUE(game.burstDark.sparks.empty());

    stepFrames(1);
    EXPECT_FALSE(game.rocket->isVisible());
    ASSERT_EQ(game.burstLight.sparks.size(), 12u);
    EXPECT_EQ(game.burstDark.sparks.size(), 36u);
    // From (12, 52) + (3, 13), the highlights fly out at 10, 40, 70 ... degrees, half as fast
    // again as the rest; all slow down by 0.9 a frame, this frame's move already slowed.
    const engine::Point centre{15, 65};
    // The spark lists are read by position: highlight number `ray` comes first in its group at 10
    // + 30 * ray degrees, and the three dark sparks of the same ray sit at ray * 3 to ray * 3 + 2.
    for (size_t ray = 0; ray < 12; ++ray) {
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const MinigameFirework::FireworkSpark& highlight = game.burstLight.sparks.particles()[ray];
        float radians = static_cast<float>(10 + 30 * ray) * 3.14159265f / 180;
        // The slowing is applied before the move, so after one frame both the speed and the
        // distance travelled are 3.75 * 0.9 = 3.375.
        engine::Point velocity{3.75f * 0.9f * std::cos(radians), 3.75f * 0.9f * std::sin(radians)};
        EXPECT_NEAR(highlight.velocity.x, velocity.x, 1e-4f);
        EXPECT_NEAR(highlight.velocity.y, velocity.y, 1e-4f);
        EXPECT_NEAR(highlight.position.x, centre.x + velocity.x, 1e-4f);
        EXPECT_NEAR(highlight.position.y, centre.y + velocity.y, 1e-4f);
        // Highlights start at -5 and dark sparks at 0, which is why the highlights last five
        // frames longer.
        EXPECT_EQ(highlight.age, -4);
        EXPECT_EQ(highlight.sprite->displayFrame(), frame("firework_particle_light1"));
        for (size_t i = 0; i < 3; ++i) {
            const MinigameFirework::FireworkSpark& dark =
                game.burstDark.sparks.particles()[ray * 3 + i];
            // Dark sparks have a base speed of 3.75 / 1.5 = 2.5. Each may stray by up to 0.3 along
            // either axis, and that is slowed by 0.9 as well.
            EXPECT_NEAR(dark.velocity.x, velocity.x / 1.5f, 0.3f * 0.9f + 1e-4f);
            EXPECT_NEAR(dark.velocity.y, velocity.y / 1.5f, 0.3f * 0.9f + 1e-4f);
            EXPECT_EQ(dark.age, 1);
        }
    }
    EXPECT_EQ(soundsPlayed().size(), 2u);
}

TEST_F(FireworkTest, BurstSparksFadeFrameByFrameAndTheHighlightsOutliveTheRest) {
    MinigameFirework& game = launchAndStep(21);
    struct Look {
        int n;
        const char* light;
        const char* dark;
    };
    // At frame n after the launch a dark burst spark is n - 20 old, a highlight n - 25.
    const Look looks[] = {
        {21, "firework_particle_light1", "firework_particle_dark1"},
        {23, "firework_particle_light1", "firework_particle_dark2"},
        {28, "firework_particle_light2", "firework_particle_dark3"},
        {34, "firework_particle_light4", "firework_particle_dark5"},
        {39, "firework_particle_light5", nullptr},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << "frame " << look.n << " after the launch");
        // Steps only the difference to the wanted frame, so the table has to be in rising order;
        // the first entry steps nothing.
        stepFrames(look.n - game.framesSinceLaunch);
        ASSERT_EQ(game.burstLight.sparks.size(), 12u);
        EXPECT_EQ(game.burstLight.sparks.particles()[0].sprite->displayFrame(), frame(look.light));
        if (look.dark) {
            ASSERT_EQ(game.burstDark.sparks.size(), 36u);
            EXPECT_EQ(game.burstDark.sparks.particles()[0].sprite->displayFrame(),
                      frame(look.dark));
        } else {
            EXPECT_TRUE(game.burstDark.sparks.empty());
        }
    }
    EXPECT_FALSE(game.ending);
    size_t children = game.children().size();
    // On frame 40 the highlights turn 15 and go, and their 12 sprites leave the game's children
    // with them. The ending waits one more frame.
    stepFrames(1);
    EXPECT_EQ(game.sparkCount(), 0u);
    EXPECT_EQ(game.children().size(), children - 12);
    stepFrames(1);
    EXPECT_TRUE(game.ending);
}

TEST_F(FireworkTest, EverySparkIsRemovedWithItsSprite) {
    MinigameFirework& game = startFirework();
    // Counted before the launch, so any later growth has to come from sparks. Each live spark adds
    // exactly one child, and a sprite left behind would break the sum on that very frame.
    size_t children = game.children().size();
    swipe(game, {30});
    size_t most = 0;
    for (int n = 1; n <= 40; ++n) {
        stepFrames(1);
        most = std::max(most, game.sparkCount());
        EXPECT_EQ(game.children().size(), children + game.sparkCount());
    }
    // About 240 sparks in all, never more than about 150 at once.
    EXPECT_GT(most, 100u);
    EXPECT_LE(most, 160u);
    EXPECT_EQ(game.sparkCount(), 0u);
}

TEST_F(FireworkTest, TheHeartWaitsAboveTheBoxThenFloatsIntoTheScrolledSky) {
    MinigameFirework& game = startFirework(true);
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_EQ(game.oneUpSprite->parent(), game.sky);
    stepFrames(60);
    EXPECT_EQ(game.oneUpSprite->position(), (engine::Point{60, 110}));
    // The heart is a child of the sky, so its place is converted through world space into the
    // box's own coordinates. Above 90 means out of view.
    EXPECT_GT(game.convertToNodeSpace(game.oneUpSprite->convertToWorldSpace({0, 0})).y, 90);

    swipe(game, {30});
    stepFrames(30);
    // A pixel left every three frames, bobbing three pixels up and down.
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().x, 67 - 10);
    // The bob advances 0.1 radians a frame, so 30 frames give sin(3.0).
    EXPECT_NEAR(game.oneUpSprite->position().y, 100 + 3 * std::sin(3.0f), 1e-4f);
    engine::Point inBox = game.convertToNodeSpace(game.oneUpSprite->convertToWorldSpace({0, 0}));
    // The sky has sunk by its full 66, which brings the heart from around 100 down to about 34,
    // inside the box.
    EXPECT_NEAR(inBox.y, 100 - 66 + 3 * std::sin(3.0f), 1e-4f);
    // Frame 31 still gives 10 whole steps of three; frame 33 gives 11.
    stepFrames(1);
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().x, 67 - 10);
    stepFrames(2);
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().x, 67 - 11);

    // Taken on the way, it is gone and the firework plays on to its win.
    game.remove1Up();
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
}

TEST_F(FireworkTest, Pictures) {
    // Pictures need the built resources, so the test is skipped without them instead of failing.
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameFirework& game = startFirework(true);
    stepFrames(10);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "firework_waiting.png"));
    swipe(game, {30});
    stepFrames(12);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "firework_climbing.png"));
    // The pictures fall on frames 12, 24 and 44 after the launch: while the sky scrolls, just
    // after the burst, and during the grace frames, when the sparks are gone and the heart still
    // floats.
    stepFrames(12);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "firework_burst.png"));
    stepFrames(20);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "firework_heart.png"));
}

} // namespace
