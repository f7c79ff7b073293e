/*
 * Checks a game in which the finger traces a letter with a pen, from a dot at the start of the
 * stroke to its last corner. The game's progress is a position along strokePoints: 1.5 is halfway
 * between the second and third corners. The tests press on the dot, move the finger, step the
 * driver a frame and then compare progress with the dot, the touch target and the looping pen
 * sound. The last two tests draw the scene and look at its pixels, so they are skipped when the
 * resources are not built.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameWriting.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Has to match the catalogue, because writing() casts the driver's minigame without a check.
constexpr int WRITING_INDEX = 4;
constexpr engine::Color3B GUIDE_MIDDLE{140, 146, 166};
// The spiral above it has grey in it too.
constexpr int BINDING_BOTTOM = 80;

// Holds the helpers that deal a chosen letter, move the finger between its corners and listen for
// the pen. The sound helpers are not static because they ask the environment's audio, which
// belongs to the test.
class WritingTest : public GameTest {
protected:
    static MinigameWriting& writing(MinigameDriver& driver) {
        return static_cast<MinigameWriting&>(driver.minigame());
    }

    // The first seed from 1 up that deals `letter`; the square around the
    // dot is set by a first frame.
    static std::unique_ptr<MinigameDriver> writingOf(char letter) {
        // Tries seeds until the letter comes up, with no upper bound, so asking for a letter that
        // the game never deals would loop forever.
        for (long seed = 1;; ++seed) {
            srand48(seed);
            auto driver = std::make_unique<MinigameDriver>(minigameByIndex(WRITING_INDEX));
            if (writing(*driver).letter == letter) {
                driver->step();
                return driver;
            }
        }
    }

    static engine::Point point(const MinigameWriting& game, int index) {
        return game.strokePoints[static_cast<size_t>(index)];
    }

    static void press(MinigameWriting& game, engine::Point at) {
        // The cast drops the fraction, so a point between two corners is pressed up to a pixel
        // short of its place. Tests that use such points therefore allow a wider margin on
        // progress than those that go from corner to corner.
        game.fingerHold(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    static void moveTo(MinigameWriting& game, engine::Point at) {
        game.fingerMove(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // Puts the finger on the dot and takes it to each corner up to `lastCorner`, a frame each,
    // then `beyond` of the way along the next segment.
    static void traceTo(MinigameDriver& driver, int lastCorner, float beyond = 0) {
        MinigameWriting& game = writing(driver);
        press(game, point(game, 0));
        // A step follows each move because the dot advances during the frame. Moving through
        // several corners before a step would leave only the last finger position to follow.
        for (int corner = 1; corner <= lastCorner; ++corner) {
            moveTo(game, point(game, corner));
            driver.step();
        }
        if (beyond > 0) {
            // Needs a corner after lastCorner, so beyond has to stay 0 when tracing to the end of
            // the stroke.
            moveTo(game, point(game, lastCorner).lerp(point(game, lastCorner + 1), beyond));
            driver.step();
        }
    }

    bool penIsScratching(const MinigameWriting& game) {
        // The flag is tested first, so the loop's id is looked up only while the game says that a
        // loop is running.
        return game.soundLoopPlaying && env.audio().isLooping(game.soundLoopId);
    }

    bool anyPenSounding() {
        // Searches by file name instead of the game's own loop id, so it also finds a pen sound
        // that the game has lost track of, for instance after it has finished.
        for (const std::string& path : env.audio().soundingEffects()) {
            if (path.ends_with("writing_write.wav")) {
                return true;
            }
        }
        return false;
    }

    static void expectAt(engine::Point actual, engine::Point expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
};

TEST_F(WritingTest, TracingEveryLetterCornerByCornerWritesIt) {
    for (char letter : {'c', 'm', 'w', 'z'}) {
        SCOPED_TRACE(testing::Message() << "letter " << letter);
        env.audio().clearCalls();
        std::unique_ptr<MinigameDriver> driver = writingOf(letter);
        MinigameWriting& game = writing(*driver);
        press(game, point(game, 0));
        EXPECT_EQ(env.audio().timesPlayed("contact"), 1);
        int last = game.pointCount - 1;
        // Stops short of the last corner, because reaching that one wins and is checked separately
        // below.
        for (int corner = 1; corner < last; ++corner) {
            moveTo(game, point(game, corner));
            driver->step();
            EXPECT_NEAR(game.progress, static_cast<float>(corner), 1e-5f);
            EXPECT_FALSE(game.dotSprite->isVisible());
            EXPECT_TRUE(penIsScratching(game));
        }
        EXPECT_FALSE(game.ending);

        moveTo(game, point(game, last));
        driver->step();
        int wonAt = game.frameCount;
        EXPECT_TRUE(game.ending);
        EXPECT_TRUE(game.succeeded);
        EXPECT_FLOAT_EQ(game.progress, static_cast<float>(last));
        EXPECT_FALSE(game.dotSprite->isVisible());
        driver->step();
        // Checked one frame after the win, by when the loop must have stopped even though the
        // finger is still down.
        EXPECT_FALSE(anyPenSounding());

        // A finger lifted and put down again on a written letter stays silent.
        game.fingerRelease();
        press(game, point(game, last));
        // The press is still accepted by the target, but it starts no sound and does not bring the
        // dot back, as the unchanged counts below show.
        EXPECT_TRUE(game.targets[0].held);
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_TRUE(game.succeededWhenFinished());
        EXPECT_EQ(game.frameCount, wonAt + Minigame::ENDING_GRACE_FRAMES);
        EXPECT_EQ(env.audio().timesPlayed("contact"), 1);
        // A single start for the whole letter means that the loop ran on through the corners
        // without being restarted at each.
        EXPECT_EQ(env.audio().timesPlayed("writing_write"), 1);
        EXPECT_FALSE(game.dotSprite->isVisible());
    }
}

TEST_F(WritingTest, ALetterLeftHalfWrittenIsLostAtTheTimeLimit) {
    std::unique_ptr<MinigameDriver> driver = writingOf('z');
    MinigameWriting& game = writing(*driver);
    traceTo(*driver, 1, 0.5f);
    // Reached corner 1 and half of the segment after it, hence 1 + 0.5.
    EXPECT_NEAR(game.progress, 1.5f, 1e-5f);
    game.fingerRelease();
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(game.ending);
    // With the finger up the dot stays on show until the end, marking where the writing could have
    // been taken up again.
    EXPECT_TRUE(game.dotSprite->isVisible());
    EXPECT_FALSE(anyPenSounding());
}

TEST_F(WritingTest, APenStillScratchingAtTheTimeLimitFallsSilentWithTheMinigame) {
    // Up the m's first stroke, two pixels a frame, to the last frame and past it.
    std::unique_ptr<MinigameDriver> driver = writingOf('m');
    MinigameWriting& game = writing(*driver);
    press(game, point(game, 0));
    // writingOf() has already stepped a frame, so this leaves just a few before the time limit, in
    // which the finger must keep moving for the pen to be heard.
    driver->stepFrames(Minigame::TIME_LIMIT - 5);
    int y = 18;
    auto moveUpAndStep = [&] {
        y += 2;
        game.fingerMove(19, y);
        driver->step();
    };
    while (game.frameCount < Minigame::TIME_LIMIT) {
        moveUpAndStep();
    }
    EXPECT_TRUE(penIsScratching(game));

    moveUpAndStep();
    EXPECT_TRUE(game.finished);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_FALSE(anyPenSounding());
    // The finger goes on moving after the finish, which must not start the loop again.
    moveUpAndStep();
    EXPECT_FALSE(anyPenSounding());
}

TEST_F(WritingTest, MovingTheFingerBackNeverMovesTheDotBack) {
    // Halfway down the c's left side, every earlier corner lies behind the dot.
    std::unique_ptr<MinigameDriver> driver = writingOf('c');
    MinigameWriting& game = writing(*driver);
    traceTo(*driver, 6, 0.5f);
    float reached = game.progress;
    EXPECT_NEAR(reached, 6.5f, 0.05f);
    EXPECT_TRUE(penIsScratching(game));

    for (int corner : {5, 3, 0}) {
        // Seen from the dot, the finger is now behind on the current segment. Progress has to stay
        // exactly as it was, and since the dot does not move, the pen falls silent although the
        // finger is still down.
        moveTo(game, point(game, corner));
        driver->step();
        EXPECT_FLOAT_EQ(game.progress, reached);
        EXPECT_FALSE(penIsScratching(game));
    }
    game.fingerRelease();
    driver->step();
    expectAt(game.dotSprite->position(), game.strokePointAt(reached));
}

TEST_F(WritingTest, AFingerFarAheadTakesAtMostFourWholeSegmentsAFrame) {
    // Left of the c's top, the finger lies beyond the end of each of its first five segments
    // and short of the end of the sixth.
    std::unique_ptr<MinigameDriver> driver = writingOf('c');
    MinigameWriting& game = writing(*driver);
    press(game, point(game, 0));
    game.fingerMove(0, 60);
    driver->step();
    // One frame takes at most four segments, so the dot stops at corner 4 though the finger is
    // beyond the fifth segment too. The next frame finishes the fifth and goes part of the way
    // along the sixth.
    EXPECT_NEAR(game.progress, 4, 1e-5f);
    driver->step();
    float sixth = (point(game, 6) - point(game, 5)).length();
    float along = (point(game, 6) - point(game, 5)).dot(engine::Point{0, 60} - point(game, 5));
    // The dot product divided by the length twice is the finger's position along the segment as a
    // fraction of it. Added to 5, it gives the progress at the point of the sixth segment nearest
    // the finger.
    EXPECT_NEAR(game.progress, 5 + along / sixth / sixth, 1e-4f);
    // With the finger at rest more frames change nothing: the dot has already reached the nearest
    // point.
    driver->stepFrames(3);
    EXPECT_NEAR(game.progress, 5 + along / sixth / sixth, 1e-4f);
}

TEST_F(WritingTest, AFingerPastACornerStopsTheDotThereUntilItIsCloseEnoughToTurn) {
    // Straight up from the m's first stroke, the finger is past its top and behind the next.
    std::unique_ptr<MinigameDriver> driver = writingOf('m');
    MinigameWriting& game = writing(*driver);
    press(game, point(game, 0));
    game.fingerMove(17, 90);
    driver->stepFrames(3);
    // The finger is past the end of the first segment, so the dot goes to its end, and it is
    // behind the start of the second, so the dot gets no farther however many frames pass.
    EXPECT_NEAR(game.progress, 1, 1e-5f);

    // Within 0.2 of a corner the dot already follows the next segment.
    moveTo(game, point(game, 2));
    // Progress is set by hand and moveDot() called directly, without a frame, to test both sides
    // of the limit. At 0.79 the dot still follows the first segment, along which this finger
    // brings no advance; at 0.8 it follows the second and goes straight to corner 2.
    game.progress = 0.79f;
    EXPECT_FALSE(game.moveDot());
    game.progress = 0.8f;
    EXPECT_TRUE(game.moveDot());
    EXPECT_NEAR(game.progress, 2, 1e-5f);
    expectAt(game.dotSprite->position(), point(game, 2));
}

TEST_F(WritingTest, AFingerJustShortOfACornerKeepsTheDotAtTheEndOfTheInk) {
    // Near the top of the m's first stroke the dot already follows the second; the finger,
    // up and left of the top, lies behind the second stretch's start along its line.
    std::unique_ptr<MinigameDriver> driver = writingOf('m');
    MinigameWriting& game = writing(*driver);
    press(game, point(game, 0));
    game.progress = 0.85f;
    game.fingerMove(15, 68);
    EXPECT_TRUE(game.moveDot());
    engine::Point along = point(game, 2) - point(game, 1);
    float behind = along.dot(engine::Point{15, 68} - point(game, 1)) / along.dot(along);
    ASSERT_LT(behind, 0);
    // behind is negative, so progress ends just under 1 although it was measured along the second
    // segment. The dot then has to lie on the first stroke at that progress, not on a backward
    // extension of the second.
    EXPECT_NEAR(game.progress, 1 + behind, 1e-5f);
    expectAt(game.dotSprite->position(), game.strokePointAt(game.progress));
}

// A press given as an offset from the dot in whole pixels, and whether it should take hold of the
// pen.
struct PressCase {
    int dx;
    int dy;
    bool holds;
};

TEST_F(WritingTest, OnlyAPressInsideTheSquareAroundTheDotTakesThePen) {
    // The c starts at (57, 64): its square runs from x 37 to 76 and y 44 to 83.
    const PressCase cases[] = {
        {0, 0, true},   {-20, 0, true},  {-21, 0, false}, {19, 0, true},
        {20, 0, false}, {0, -20, true},  {0, -21, false}, {0, 19, true},
        {0, 20, false}, {-20, 19, true}, {19, -20, true}, {-21, -21, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.dx << "," << c.dy << " off the dot");
        env.audio().clearCalls();
        std::unique_ptr<MinigameDriver> driver = writingOf('c');
        MinigameWriting& game = writing(*driver);
        // Uses the c's starting point as plain numbers, so these cases hold only while that letter
        // starts at (57, 64).
        game.fingerHold(57 + c.dx, 64 + c.dy);
        EXPECT_EQ(game.targets[0].held, c.holds);
        EXPECT_EQ(env.audio().timesPlayed("contact"), c.holds ? 1 : 0);
        driver->step();
        EXPECT_EQ(game.dotSprite->isVisible(), !c.holds);
    }
}

TEST_F(WritingTest, NoPressTakesThePenBeforeTheFirstFrame) {
    srand48(1);
    MinigameDriver driver(minigameByIndex(WRITING_INDEX));
    MinigameWriting& game = writing(driver);
    // No frame has run since setup, so the target has not yet been put around the dot and even a
    // press right on it does nothing.
    press(game, point(game, 0));
    EXPECT_FALSE(game.targets[0].held);
    EXPECT_EQ(env.audio().timesPlayed("contact"), 0);
}

TEST_F(WritingTest, LiftingTheFingerShowsTheDotWhereTheLineEndsAndTracingGoesOnFromThere) {
    std::unique_ptr<MinigameDriver> driver = writingOf('m');
    MinigameWriting& game = writing(*driver);
    press(game, point(game, 0));
    engine::Point halfway = point(game, 0).lerp(point(game, 1), 0.5f);
    moveTo(game, halfway);
    driver->step();
    game.fingerRelease();
    // The dot reappears and the target moves to it during a frame, so the step is needed before
    // either can be checked.
    driver->step();
    float reached = game.progress;
    EXPECT_NEAR(reached, 0.5f, 0.02f);
    EXPECT_TRUE(game.dotSprite->isVisible());
    engine::Point dot = game.dotSprite->position();
    expectAt(dot, game.strokePointAt(reached));
    // The target is placed from the dot's position with its fraction dropped: a dot at x 19.6
    // would give a left edge of 19 - 20 = -1.
    EXPECT_EQ(game.targets[0].left, static_cast<int>(dot.x) - 20);
    EXPECT_EQ(game.targets[0].top, static_cast<int>(dot.y) + 20);
    EXPECT_FALSE(penIsScratching(game));

    // The start is now out of reach; the dot is not.
    press(game, point(game, 0));
    EXPECT_FALSE(game.targets[0].held);
    press(game, dot);
    EXPECT_TRUE(game.targets[0].held);
    // One contact from the first press and one from this; the press at the old start was refused
    // and so made no sound.
    EXPECT_EQ(env.audio().timesPlayed("contact"), 2);
    moveTo(game, point(game, 0).lerp(point(game, 1), 0.75f));
    driver->step();
    EXPECT_NEAR(game.progress, 0.75f, 0.02f);
    EXPECT_TRUE(penIsScratching(game));
}

TEST_F(WritingTest, EachLettersMiddleLineLiesUnderItsStroke) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    // The w's lower left tip dips below the bottom of its picture, so its guide stops there.
    constexpr float LETTER_BOTTOM = 18;
    for (char letter : {'c', 'm', 'w', 'z'}) {
        SCOPED_TRACE(testing::Message() << "letter " << letter);
        std::unique_ptr<MinigameDriver> driver = writingOf(letter);
        MinigameWriting& game = writing(*driver);
        // The dot covers the start.
        game.dotSprite->setVisible(false);
        ASSERT_TRUE(writeMinigamePicture(env, &game, 1, "writing_guide.png"));
        MinigamePicture picture(env, 1);
        int offTheGuide = 0;
        // Samples twenty places on each segment. A stroke point moved off the printed letter would
        // make some of them miss the guide's middle colour.
        for (float position = 0; position <= game.pointCount - 1; position += 0.05f) {
            engine::Point p = game.strokePointAt(position);
            if (p.y >= LETTER_BOTTOM) {
                // The comparison adds 1 for a miss and 0 for a match, so one check after the loop
                // covers the whole letter.
                offTheGuide += picture.at(p.x, p.y) != GUIDE_MIDDLE;
            }
        }
        EXPECT_EQ(offTheGuide, 0);
    }
}

TEST_F(WritingTest, TheInkCoversTheLettersMiddleLineAndEndsAtTheDot) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    for (char letter : {'c', 'm', 'w', 'z'}) {
        SCOPED_TRACE(testing::Message() << "letter " << letter);
        std::unique_ptr<MinigameDriver> driver = writingOf(letter);
        MinigameWriting& game = writing(*driver);
        traceTo(*driver, game.pointCount - 1);
        ASSERT_TRUE(game.succeeded);
        ASSERT_TRUE(writeMinigamePicture(env, &game, 1, std::string("writing_") + letter + ".png"));
        MinigamePicture picture(env, 1);
        // The ink's flat ends leave the brush's back half showing at either end.
        engine::Point first = point(game, 0);
        engine::Point last = point(game, game.pointCount - 1);
        int showing = 0;
        for (int y = 0; y < BINDING_BOTTOM; ++y) {
            for (int x = 0; x < 77; ++x) {
                // Distances are taken from the middle of the pixel, half a pixel in from its
                // corner both ways.
                engine::Point centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                bool atAnEnd = centre.distance(first) < 2 || centre.distance(last) < 2;
                // Counts guide pixels that the ink has left uncovered. Those within 2 pixels of
                // either end of the stroke are left out, and the rows from BINDING_BOTTOM up are
                // not scanned at all.
                showing += !atAnEnd && picture.at(x, y) == GUIDE_MIDDLE;
            }
        }
        EXPECT_EQ(showing, 0);
    }

    std::unique_ptr<MinigameDriver> driver = writingOf('z');
    MinigameWriting& game = writing(*driver);
    traceTo(*driver, 1, 0.5f);
    game.fingerRelease();
    driver->step();
    ASSERT_TRUE(writeMinigamePicture(env, &game, 4, "writing_half.png"));
    // Drawn at scale 1 and after the larger picture, because the pixels read below are looked up
    // at that scale.
    ASSERT_TRUE(writeMinigamePicture(env, &game, 1, "writing_half_small.png"));
    MinigamePicture picture(env, 1);
    constexpr engine::Color3B INK{0, 0, 0};
    auto inkAt = [&](float position) {
        engine::Point p = game.strokePointAt(position);
        return picture.at(p.x, p.y) == INK;
    };
    // The ink should end at 1.5, where the dot is on show again. The samples keep clear of that
    // point: 0.5 and 1.3 lie on written parts, 1.8 and 2.5 beyond them.
    EXPECT_TRUE(inkAt(0.5f));
    EXPECT_TRUE(inkAt(1.3f));
    EXPECT_FALSE(inkAt(1.8f));
    EXPECT_FALSE(inkAt(2.5f));
}

} // namespace
