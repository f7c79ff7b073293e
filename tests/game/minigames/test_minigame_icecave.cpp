#include "MinigameTest.h"
#include "minigames/MinigameIceCave.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int ICE_CAVE_INDEX = 26;
constexpr engine::Point PIVOT{43, 83};

class IceCaveTest : public MinigameTest {
protected:
    // The first seed from 1 that lays the cave out the way asked.
    MinigameIceCave& startLaidOut(bool mirrored) {
        for (long seed = 1;; ++seed) {
            srand48(seed);
            MinigameIceCave& cave = start<MinigameIceCave>(ICE_CAVE_INDEX);
            if (cave.mirrored == mirrored) {
                return cave;
            }
        }
    }

    // A finger put down at x and moved sideways by each of `moves`.
    static void drag(MinigameIceCave& cave, std::initializer_list<int> moves, int x = 38) {
        cave.fingerHold(x, 45);
        for (int dx : moves) {
            x += dx;
            cave.fingerMove(x, 45);
        }
    }

    // Pulled back to the far end of the swing and let go from rest.
    void pullBackAndLetGo(MinigameIceCave& cave) {
        int away = cave.mirrored ? 15 : -15;
        int x = cave.mirrored ? 5 : 70;
        drag(cave, {away, away, away}, x);
        cave.fingerMove(x + 3 * away, 45);
        cave.fingerRelease();
        ASSERT_FLOAT_EQ(cave.swingAngle, -90);
        ASSERT_FLOAT_EQ(cave.swingSpeed, 0);
    }

    // Swings freely until the mine meets the ice.
    void stepUntilTheIce(MinigameIceCave& cave) {
        while (cave.swingAngle < 0) {
            stepFrames(1);
        }
    }

    int timesSmashed() { return env.audio().timesPlayed("icecave_smash"); }
};

TEST_F(IceCaveTest, PulledBackAndLetGoTheMineSmashesTheIceAndTheFreedManWins) {
    MinigameIceCave& cave = startLaidOut(false);
    pullBackAndLetGo(cave);
    stepUntilTheIce(cave);
    EXPECT_TRUE(cave.smashed);
    EXPECT_TRUE(cave.succeeded);
    EXPECT_EQ(timesSmashed(), 1);
    EXPECT_EQ(cave.iceBlock, nullptr);
    EXPECT_LT(cave.swingSpeed, 0) << "the mine bounces off in the smashing frame too";
    int smashedOn = cave.frameCount;

    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(cave.succeededWhenFinished());
    EXPECT_TRUE(cave.guyLanded);
    // He jumps in the smashing frame, lands 20 frames later, has cheered enough
    // 20 frames after that, and the box ends 40 frames on.
    EXPECT_EQ(cave.frameCount, smashedOn + 20 + 20 + Minigame::ENDING_GRACE_FRAMES);
    EXPECT_EQ(timesSmashed(), 1);
    EXPECT_TRUE(missingFrames().empty());
    EXPECT_TRUE(missingAnimations().empty());
}

TEST_F(IceCaveTest, LeftAloneTheMineHangsStillAndTheBoxIsLostAtTheTimeLimit) {
    MinigameIceCave& cave = startLaidOut(false);
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(cave.succeededWhenFinished());
    EXPECT_EQ(cave.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FLOAT_EQ(cave.swingAngle, 0);
    EXPECT_NE(cave.iceBlock, nullptr);
    EXPECT_EQ(timesSmashed(), 0);
}

TEST_F(IceCaveTest, TheMineHangsFromThePivotOnItsChainFromTheFirstPicture) {
    MinigameIceCave& cave = startLaidOut(false);
    EXPECT_EQ(cave.mine->position(), (engine::Point{43, 33}));
    EXPECT_EQ(cave.chainLinks[0]->position(), (engine::Point{43, 80}));
    EXPECT_EQ(cave.chainLinks[12]->position(), (engine::Point{43, 38}));
}

// Each pixel dragged turns the swing by 2 degrees; away from the ice is left,
// unless the stage is mirrored.
TEST_F(IceCaveTest, ADragSwingsTheMineAwayFromTheIceOnEitherLayout) {
    struct Case {
        bool mirrored;
        int dx;
        float angle;
    };
    const Case cases[] = {{false, -10, -20}, {false, 10, 0},    {true, 10, -20},
                          {true, -10, 0},    {false, -50, -90}, {true, 50, -90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << " dx " << c.dx);
        MinigameIceCave& cave = startLaidOut(c.mirrored);
        drag(cave, {c.dx}, c.dx < 0 ? 70 : 5);
        EXPECT_FLOAT_EQ(cave.swingAngle, c.angle);
        EXPECT_FLOAT_EQ(cave.swingSpeed, c.angle);
    }
}

TEST_F(IceCaveTest, WhileTheFingerIsDownThePendulumKeepsTheSpeedTheLastMoveGaveIt) {
    MinigameIceCave& cave = startLaidOut(false);
    drag(cave, {-10, -5});
    stepFrames(10);
    EXPECT_FLOAT_EQ(cave.swingAngle, -30);
    EXPECT_FLOAT_EQ(cave.swingSpeed, -10);
    cave.fingerRelease();
    stepFrames(1);
    EXPECT_FLOAT_EQ(cave.swingSpeed, -10 * 0.9f + 0.03f * 30);
    EXPECT_FLOAT_EQ(cave.swingAngle, -30 + cave.swingSpeed);
}

// A fast drag into the ice leaves the mine against it with the speed of the
// move; only letting go turns that into a swing that smashes.
TEST_F(IceCaveTest, DraggedIntoTheIceTheMineSmashesNothingUntilTheFingerLetsGo) {
    MinigameIceCave& cave = startLaidOut(false);
    drag(cave, {-20, 30});
    EXPECT_FLOAT_EQ(cave.swingAngle, 0);
    EXPECT_FLOAT_EQ(cave.swingSpeed, 40);
    stepFrames(20);
    EXPECT_FALSE(cave.smashed);
    EXPECT_EQ(timesSmashed(), 0);
    cave.fingerRelease();
    stepFrames(1);
    EXPECT_TRUE(cave.smashed);
}

TEST_F(IceCaveTest, PushingOnAgainstTheIceLeavesTheMineWithoutSpeed) {
    MinigameIceCave& cave = startLaidOut(false);
    drag(cave, {-20, 30, 5});
    EXPECT_FLOAT_EQ(cave.swingAngle, 0);
    EXPECT_FLOAT_EQ(cave.swingSpeed, 0);
    cave.fingerRelease();
    stepFrames(20);
    EXPECT_FALSE(cave.smashed);
}

// The mine reaches the ice at the speed given, and bounces back at a fifth of
// it; faster than 5 degrees a frame it smashes the ice.
TEST_F(IceCaveTest, OnlyASwingFasterThanFiveDegreesAFrameSmashesTheIce) {
    struct Case {
        float speed;
        bool smashes;
    };
    const Case cases[] = {{4.99f, false}, {5.01f, true}, {3, false}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        env.audio().clearCalls();
        MinigameIceCave& cave = startLaidOut(false);
        // Just short of the ice, moving so that it meets the ice at `speed`.
        cave.swingAngle = -0.01f;
        cave.swingSpeed = (c.speed - 0.03f * 0.01f) / 0.9f;
        stepFrames(1);
        EXPECT_FLOAT_EQ(cave.swingAngle, 0);
        EXPECT_NEAR(cave.swingSpeed, -0.2f * c.speed, 1e-4f);
        EXPECT_EQ(cave.smashed, c.smashes);
        EXPECT_EQ(timesSmashed(), c.smashes ? 1 : 0);
    }
}

TEST_F(IceCaveTest, AFlickTowardTheIceAndAReleaseSmashesIt) {
    MinigameIceCave& cave = startLaidOut(true);
    drag(cave, {20, -15});
    EXPECT_FLOAT_EQ(cave.swingSpeed, 30);
    cave.fingerRelease();
    stepFrames(1);
    EXPECT_TRUE(cave.smashed);
}

TEST_F(IceCaveTest, TheSwingStopsAtTheFarEndsAndOnceSmashedSwingsOnThroughWhereTheIceWas) {
    MinigameIceCave& cave = startLaidOut(false);
    cave.swingAngle = -85;
    cave.swingSpeed = -10;
    stepFrames(1);
    EXPECT_FLOAT_EQ(cave.swingAngle, -90);
    EXPECT_FLOAT_EQ(cave.swingSpeed, (-10 * 0.9f + 0.03f * 85) * -0.2f);

    cave.smashIce();
    drag(cave, {60}, 10);
    EXPECT_FLOAT_EQ(cave.swingAngle, 30) << "the finger may push it past where the ice was";
    cave.fingerRelease();
    cave.swingAngle = 85;
    cave.swingSpeed = 10;
    stepFrames(1);
    EXPECT_FLOAT_EQ(cave.swingAngle, 90);
    EXPECT_FLOAT_EQ(cave.swingSpeed, (10 * 0.9f - 0.03f * 85) * -0.2f);
}

TEST_F(IceCaveTest, TheMineSwingsOnACircleAndEvenLinksTurnWithIt) {
    MinigameIceCave& cave = startLaidOut(false);
    drag(cave, {-15});
    stepFrames(1);
    ASSERT_FLOAT_EQ(cave.swingAngle, -30);
    // 30 degrees out: half the chain's 50 pixels to the side, cos 30 of them down.
    engine::Point mine = cave.mine->position();
    EXPECT_NEAR(mine.x, 43 - 25, 1e-3f);
    EXPECT_NEAR(mine.y, 83 - 25 * std::sqrt(3.0f), 1e-3f);
    EXPECT_FLOAT_EQ(cave.chainLinks[2]->rotation(), 30);
    EXPECT_FLOAT_EQ(cave.chainLinks[1]->rotation(), 0);
}

// Pulled back at once, the chain's middle lags behind the swing: the bend
// never exceeds 5 degrees, and it pushes the middle links off the straight line.
TEST_F(IceCaveTest, TheChainBendsBehindTheSwingByAtMostFiveDegrees) {
    MinigameIceCave& cave = startLaidOut(false);
    drag(cave, {-30});
    float farthest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        farthest = std::max(farthest, std::fabs(cave.chainBend - cave.swingAngle));
    }
    EXPECT_FLOAT_EQ(farthest, 5);
    float radians = cave.swingAngle * 3.14159265f / 180;
    engine::Point down{std::sin(radians), -std::cos(radians)};
    engine::Point offLine = cave.chainLinks[6]->position() - (PIVOT + down * 24);
    EXPECT_NEAR(offLine.length(),
                std::fabs(cave.chainBend - cave.swingAngle) * 0.5f * std::sin(6 * 3.14159265f / 13),
                1e-3f);
}

TEST_F(IceCaveTest, SmashingTwiceDoesNothingMore) {
    MinigameIceCave& cave = startLaidOut(false);
    cave.smashIce();
    stepFrames(3);
    cave.smashIce();
    EXPECT_EQ(timesSmashed(), 1);
    EXPECT_EQ(cave.framesSinceSmash, 3);
    EXPECT_FLOAT_EQ(cave.guySpeed, 3.5f);
}

// Piece k blinks from 13 frames after the smash, shown on odd frames, and is
// gone at 20, each shifted by 6 sin(2k) frames, truncated: 0 for piece 0, -4
// for piece 2, 5 for piece 1.
TEST_F(IceCaveTest, ThePiecesFlyApartOverTwentyFramesThenBlinkAndGo) {
    MinigameIceCave& cave = startLaidOut(false);
    cave.smashIce();
    for (engine::Sprite* piece : cave.icePieces) {
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->position(), (engine::Point{51, 22}));
    }
    stepFrames(10);
    EXPECT_EQ(cave.icePieces[0]->position(), (engine::Point{51 - 5 * 0.75f, 22 + 5 * 0.75f}));
    EXPECT_FALSE(cave.icePieces[2]->isVisible());
    EXPECT_TRUE(cave.icePieces[0]->isVisible());
    stepFrames(1);
    EXPECT_TRUE(cave.icePieces[2]->isVisible());
    stepFrames(3);
    EXPECT_FALSE(cave.icePieces[0]->isVisible());
    stepFrames(1);
    EXPECT_NE(cave.icePieces[2], nullptr);
    stepFrames(1);
    EXPECT_EQ(cave.icePieces[2], nullptr) << "gone on frame 16";
    stepFrames(3);
    EXPECT_NE(cave.icePieces[0], nullptr);
    stepFrames(1);
    EXPECT_EQ(cave.icePieces[0], nullptr) << "gone on frame 20";
    stepFrames(2);
    // Flown apart, the late pieces stay where they got to until they go.
    EXPECT_EQ(cave.icePieces[1]->position(), (engine::Point{51 + 2, 22 + 8}));
    stepFrames(3);
    for (engine::Sprite* piece : cave.icePieces) {
        EXPECT_EQ(piece, nullptr);
    }
}

TEST_F(IceCaveTest, TheFreedManJumpsLandsAndCheersWithTheArmsInTurn) {
    MinigameIceCave& cave = startLaidOut(false);
    cave.smashIce();
    stepFrames(1);
    EXPECT_FLOAT_EQ(cave.guySprite->position().y, 22 + 4.5f);
    EXPECT_EQ(cave.guySprite->displayFrame(), frame("icecave_guyfree1"));
    while (!cave.guyLanded) {
        stepFrames(1);
    }
    EXPECT_FLOAT_EQ(cave.guySprite->position().y, 17);
    struct Pose {
        int framesSinceLanding;
        const char* frame;
    };
    const Pose poses[] = {
        {1, "icecave_guyfree2"},  {10, "icecave_guyfree2"}, {11, "icecave_guyfree3"},
        {13, "icecave_guyfree3"}, {14, "icecave_guyfree4"}, {18, "icecave_guyfree4"},
        {19, "icecave_guyfree5"}, {24, "icecave_guyfree5"}, {25, "icecave_guyfree4"}};
    for (const Pose& pose : poses) {
        while (cave.framesSinceLanding < pose.framesSinceLanding) {
            stepFrames(1);
        }
        EXPECT_EQ(cave.guySprite->displayFrame(), frame(pose.frame))
            << pose.framesSinceLanding << " frames after landing";
        EXPECT_EQ(cave.ending, pose.framesSinceLanding > 20);
        EXPECT_FLOAT_EQ(cave.guySprite->position().y, 17);
    }
}

// The ice stands on the right, or flipped into the left of the box.
TEST_F(IceCaveTest, TheMirroredStageIsFlippedIntoTheBox) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mirrored " << mirrored);
        MinigameIceCave& cave = startLaidOut(mirrored);
        engine::Point near = cave.iceBlock->convertToWorldSpace({0, 0});
        engine::Point far = cave.iceBlock->convertToWorldSpace({24, 0});
        EXPECT_FLOAT_EQ(near.x, mirrored ? 26 : 51);
        EXPECT_FLOAT_EQ(far.x, mirrored ? 2 : 75);
        EXPECT_FLOAT_EQ(cave.mine->convertToWorldSpace({9.5f, 9.5f}).x, mirrored ? 34 : 43);
    }
}

} // namespace
