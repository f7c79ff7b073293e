/*
 * Checks a donut hanging from a spring that the player flicks down to an alligator. Finger
 * movement changes the spring's speed, each step turns speed into a position, and the position
 * decides how the coils are laid out, when the mouth opens and when the donut is eaten, which
 * wins. Most tests flick, step and compare exact positions; the layout tests set springEnd
 * themselves and call updateSpring(), so no motion is involved. The fixture base starts the
 * minigame and steps it, and the tests share one audio recorder through env.
 */
#include "MinigameTest.h"
#include "minigames/MinigameDonut.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int DONUT_INDEX = 34;

class DonutTest : public MinigameTest {
protected:
    MinigameDonut& startDonut() { return start<MinigameDonut>(DONUT_INDEX); }

    // A finger comes down at fromY, reports one move to toY and lifts: the
    // spring's speed takes half of the movement.
    void flick(int fromY, int toY) {
        Minigame& donut = game<MinigameDonut>();
        donut.fingerHold(38, fromY);
        donut.fingerMove(38, toY);
        donut.fingerRelease();
    }

    static std::string gatorFrame(int number) { return "donut_gator" + std::to_string(number); }
    // Picture 1 is the closed mouth, 2 the open one, 3 the bite and 4 the chewing after it.
    bool gatorShows(int number) {
        return game<MinigameDonut>().gator->displayFrame() == frame(gatorFrame(number));
    }
};

TEST_F(DonutTest, AQuickFlickDownFeedsTheDonutToTheAlligatorAndWins) {
    MinigameDonut& donut = startDonut();
    EXPECT_TRUE(gatorShows(1));
    flick(89, 0);
    EXPECT_FLOAT_EQ(donut.springSpeed, -44.5f);

    stepFrames(1);
    // A step keeps 0.8 of the speed and adds a tenth of the distance back to 58. At rest that
    // distance is 0, so -44.5 becomes -35.6 and the end drops to 22.4: below 40, where the mouth
    // opens, but still short of the bite at 20.
    EXPECT_FLOAT_EQ(donut.springPosition, 58 - 35.6f);
    EXPECT_TRUE(gatorShows(2)) << "the mouth opens as the donut comes near";
    EXPECT_FALSE(donut.eaten);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 0);

    stepFrames(1);
    // The speed is now -28.48 + 3.56 = -24.92, which would carry the end to -2.52; the floor stops
    // it at 11.
    EXPECT_FLOAT_EQ(donut.springPosition, 11);
    EXPECT_TRUE(donut.eaten);
    EXPECT_TRUE(donut.succeeded);
    EXPECT_TRUE(donut.ending);
    EXPECT_FALSE(donut.donut->isVisible());
    EXPECT_TRUE(gatorShows(3));
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 1);

    // The alligator holds the spring for five frames, then lets it spring
    // back up without the donut while it chews.
    for (int held = 1; held <= 5; ++held) {
        stepFrames(1);
        EXPECT_FLOAT_EQ(donut.springPosition, 15) << "held frame " << held;
        EXPECT_FLOAT_EQ(donut.springSpeed, 0);
        EXPECT_EQ(donut.springEnd, 15);
        EXPECT_TRUE(gatorShows(3));
    }
    stepFrames(1);
    // Nothing is left of the flick's speed after the hold, so the first free step moves by a tenth
    // of 58 - 15 alone.
    EXPECT_FLOAT_EQ(donut.springPosition, 15 + 4.3f);
    EXPECT_TRUE(gatorShows(4));

    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(donut.succeededWhenFinished());
    // Ended 40 frames after the bite on frame 2.
    EXPECT_EQ(donut.frameCount, 2 + Minigame::ENDING_GRACE_FRAMES);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 1);
    EXPECT_FALSE(donut.donut->isVisible());
    EXPECT_TRUE(gatorShows(4));
}

// The flick gives a speed of -20, and the end goes through 42, 30.8, 24.56 and 22.91 before it
// turns back. That is under 40, so the mouth opens, but above 20, so there is no bite. With
// nothing eaten, the round runs to the time limit and is lost.
TEST_F(DonutTest, AShortFlickOpensTheMouthAndClosesItAgainAndTheTimeLimitLoses) {
    MinigameDonut& donut = startDonut();
    flick(60, 20);
    std::vector<int> mouthChanges;
    float lowest = donut.springPosition;
    while (!donut.finished) {
        stepFrames(1);
        lowest = std::min(lowest, donut.springPosition);
        int shown = gatorShows(2) ? 2 : 1;
        EXPECT_EQ(shown == 2, donut.springPosition < 40) << "frame " << donut.frameCount;
        // Records a picture only when it differs from the last one, so a mouth that flutters
        // around 40 would show up as extra entries.
        if (mouthChanges.empty() || mouthChanges.back() != shown) {
            mouthChanges.push_back(shown);
        }
    }
    EXPECT_EQ(mouthChanges, (std::vector<int>{1, 2, 1}));
    EXPECT_GT(lowest, 20);
    EXPECT_LT(lowest, 23);
    EXPECT_FALSE(donut.eaten);
    EXPECT_TRUE(donut.donut->isVisible());
    EXPECT_FALSE(donut.succeededWhenFinished());
    EXPECT_EQ(donut.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 0);
}

TEST_F(DonutTest, OnlyQuickMovementPullsTheSpringAndItAlwaysReturnsToRest) {
    MinigameDonut& donut = startDonut();
    // A finger held still reports no movement.
    donut.fingerHold(38, 80);
    for (int i = 0; i < 30; ++i) {
        donut.fingerMove(38, 80);
        stepFrames(1);
    }
    EXPECT_FLOAT_EQ(donut.springPosition, 58);
    EXPECT_FLOAT_EQ(donut.springSpeed, 0);

    // A slow drag, two pixels a frame down the whole box, never opens the mouth.
    float lowest = 58;
    // Each move of -2 takes 1 off the speed. The pull of the spring balances that at 8 pixels
    // below rest, around 50, so a slow drag never gets near 40 however long it lasts.
    for (int y = 78; y >= 0; y -= 2) {
        donut.fingerMove(38, y);
        stepFrames(1);
        lowest = std::min(lowest, donut.springPosition);
        EXPECT_TRUE(gatorShows(1));
    }
    donut.fingerRelease();
    EXPECT_GT(lowest, 40);
    EXPECT_LT(lowest, 52);
    stepFrames(100);
    EXPECT_NEAR(donut.springPosition, 58, 0.01f);
    EXPECT_FALSE(donut.eaten);
}

TEST_F(DonutTest, PushingUpRaisesTheWholeClosedSpringAboveItsRestPlace) {
    MinigameDonut& donut = startDonut();
    flick(0, 89);
    stepFrames(1);
    EXPECT_FLOAT_EQ(donut.springPosition, 58 + 35.6f);
    EXPECT_GT(donut.springPieces[0]->position().y, 88);
    for (engine::Sprite* piece : donut.springPieces) {
        EXPECT_EQ(piece->displayFrame(), frame("donut_springpiece1"));
    }
    EXPECT_GT(donut.donut->position().y, 64);
    EXPECT_TRUE(gatorShows(1));
    stepFrames(150);
    EXPECT_NEAR(donut.springPosition, 58, 0.01f);
    // It settles from below or above; the donut hangs within a pixel of its rest place.
    EXPECT_NEAR(donut.donut->position().y, 64, 1);
}

// Two flicks before one step add up to a speed of -89. The step makes it -71.2, which would put
// the end at -13.2. Only the position is limited, and the bite is judged in that same step
// although the end never stopped near 20.
TEST_F(DonutTest, APullFasterThanTheFloorStopsAt11AndStillBitesOnThatFrame) {
    MinigameDonut& donut = startDonut();
    flick(89, 0);
    flick(89, 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(donut.springPosition, 11);
    EXPECT_FLOAT_EQ(donut.springSpeed, -71.2f) << "the floor leaves the speed as it was";
    EXPECT_EQ(donut.springEnd, 11);
    EXPECT_TRUE(donut.eaten);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 1);
}

TEST_F(DonutTest, TheDonutIsEatenOnceWhateverTheFingerDoesAfterwards) {
    MinigameDonut& donut = startDonut();
    flick(89, 0);
    stepFrames(2);
    ASSERT_TRUE(donut.eaten);
    // The held spring ignores the finger.
    flick(89, 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(donut.springPosition, 15);
    // Four more held frames and one free one, which brings the end to 19.3 before the next pull.
    stepFrames(5);
    // Free again, and pulled below the bite a second time.
    flick(89, 0);
    stepFrames(2);
    EXPECT_LE(donut.springPosition, 20);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 1);
    EXPECT_TRUE(gatorShows(4));
    EXPECT_FALSE(donut.donut->isVisible());
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(donut.succeededWhenFinished());
    stepFrames(10);
    EXPECT_EQ(env.audio().timesPlayed("donut_eat"), 1);
}

struct SpringLayout {
    int end;
    // The top of each coil, from the rod down, and the bottom of the last.
    std::array<int, MinigameDonut::SPRING_PIECES> coilTops;
    int lower;
};

// The bottom of the last coil lies 12 above the spring end, and the six coils share the space from
// there up to 88. An end of 40 gives 52, so 36 pixels and coils of 6. A coil is at least 3 and at
// most 10 high; beyond that the spring moves as a whole, so an end of 11 keeps 60 pixels of coil
// and its top sinks to 83.
TEST_F(DonutTest, TheSpringIsLaidOutFromItsEndCoilByCoil) {
    const SpringLayout layouts[] = {
        {58, {88, 85, 82, 79, 76, 73}, 70}, // at rest, fully closed
        {57, {88, 85, 82, 78, 75, 72}, 69}, // a coil of 3.17 rounds to one of 4
        {40, {88, 82, 76, 70, 64, 58}, 52},
        {20, {88, 79, 69, 60, 51, 41}, 32},  // where the alligator bites
        {16, {88, 78, 68, 58, 48, 38}, 28},  // fully open
        {11, {83, 73, 63, 53, 43, 33}, 23},  // open, and the whole spring lower
        {70, {100, 97, 94, 91, 88, 85}, 82}, // pushed up, closed, and higher
    };
    MinigameDonut& donut = startDonut();
    for (const SpringLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "spring end " << layout.end);
        donut.springEnd = layout.end;
        donut.updateSpring();
        int top = layout.coilTops[0];
        // The rod picture is 3 high and hangs from 91, so a top of 88 needs no stretching and a
        // top of 83 needs 8/3.
        EXPECT_FLOAT_EQ(donut.springTop->scaleY(), static_cast<float>(91 - top) / 3);
        for (size_t i = 0; i < layout.coilTops.size(); ++i) {
            engine::Sprite* piece = donut.springPieces[i];
            int bottom = i + 1 < layout.coilTops.size() ? layout.coilTops[i + 1] : layout.lower;
            int height = layout.coilTops[i] - bottom;
            EXPECT_EQ(piece->position(),
                      (engine::Point{39, static_cast<float>(layout.coilTops[i])}));
            // Coil heights run from 3 to 10 and pictures from 1 to 8, hence the 2. The rounded
            // tops can differ by one between neighbours, so the height is taken from the tops and
            // not from an average.
            EXPECT_EQ(piece->displayFrame(),
                      frame("donut_springpiece" + std::to_string(height - 2)))
                << "coil " << i;
            EXPECT_FLOAT_EQ(piece->scaleX(), i % 2 == 1 ? -1 : 1);
        }
        auto lower = static_cast<float>(layout.lower);
        EXPECT_EQ(donut.springBase->position(), (engine::Point{38, lower - 1}));
        EXPECT_EQ(donut.donut->position(), (engine::Point{33, lower - 6}));
        EXPECT_EQ(donut.springHook->position(), (engine::Point{35, lower - 10}));
    }
}

// 16 is the end at which six coils of 10 just fill the space up to 88, and 58 the one for six
// coils of 3. Between them only the coil heights change.
TEST_F(DonutTest, BetweenFullyOpenAndFullyClosedTheFirstCoilStaysUnderTheRod) {
    MinigameDonut& donut = startDonut();
    for (int end = 16; end <= 58; ++end) {
        donut.springEnd = end;
        donut.updateSpring();
        EXPECT_FLOAT_EQ(donut.springPieces[0]->position().y, 88) << "spring end " << end;
        EXPECT_FLOAT_EQ(donut.springTop->scaleY(), 1) << "spring end " << end;
    }
}

TEST_F(DonutTest, EachCoilFrameIsAsTallAsTheCoilItDraws) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    for (int number = 1; number <= 8; ++number) {
        engine::SpriteFrame* coil = frame("donut_springpiece" + std::to_string(number));
        ASSERT_NE(coil, nullptr);
        EXPECT_FLOAT_EQ(coil->rect().size.height, static_cast<float>(number + 2));
    }
    engine::SpriteFrame* rod = frame("donut_springtop");
    ASSERT_NE(rod, nullptr);
    EXPECT_FLOAT_EQ(rod->rect().size.height, 3);
}

TEST_F(DonutTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    // The pictures follow one continuous round: at rest, then at 30.8 with the mouth open, then a
    // second flick from there that ends in the bite.
    MinigameDonut& donut = startDonut();
    stepFrames(5);
    EXPECT_TRUE(writeMinigamePicture(env, &donut, 4, "donut_hanging.png"));
    flick(60, 20);
    stepFrames(2);
    EXPECT_TRUE(writeMinigamePicture(env, &donut, 4, "donut_mouth_open.png"));
    flick(89, 0);
    stepFrames(2);
    EXPECT_TRUE(writeMinigamePicture(env, &donut, 4, "donut_eaten.png"));
}

} // namespace
