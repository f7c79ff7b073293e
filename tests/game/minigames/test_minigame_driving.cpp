/*
 * Plays the driving minigame frame by frame without drawing it and checks steering, crashing, road
 * layout, scenery and the bonus heart. The random generator is seeded before a game starts, so
 * each seed gives one repeatable road. The car's place is kept in road coordinates while the road
 * node scrolls down, so its place on screen is the sum of the two. Steered tests take hold of the
 * car first, then aim the finger at where the road will be one frame later and step that frame.
 * Layout tests read the rows and sprites directly and step no frames.
 */
#include "MinigameTest.h"
#include "minigames/MinigameDriving.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int DRIVING_INDEX = 1;
constexpr int ROWS = DrivingRoad::ROWS;
constexpr float ROW_HEIGHT = DrivingRoad::ROW_HEIGHT;
// Road pixels travelled per frame, so distance is SPEED * frameCount: frame 22 is at 66, the foot
// of row 3 with rows 22 pixels high.
constexpr int SPEED = 3;
constexpr int FINGER_Y = 45;

class DrivingTest : public MinigameTest {
protected:
    // Seeds before starting because the road and scenery are laid out during the start; seeding
    // afterwards would leave the layout to whatever the generator did before.
    MinigameDriving& startDriving(long seed, bool offerHeart = false) {
        srand48(seed);
        return start<MinigameDriving>(DRIVING_INDEX, false, offerHeart);
    }

    MinigameDriving& driving() { return game<MinigameDriving>(); }

    // The car's x is relative to the road node, and that node moves sideways as the box follows
    // the road, so neither number alone says where the car appears.
    float carOnScreen() { return driving().car->position().x + driving().roadNode->position().x; }

    // Takes hold of the car where it stands, so that the finger's x is the car's.
    void holdCar() { driving().fingerHold(static_cast<int>(carOnScreen()), FINGER_Y); }

    // Moves the finger so that on the next frame the car stands `offset`
    // pixels right of the road's middle (as long as the box does not follow
    // the road by another pixel meanwhile).
    void steer(float offset) {
        // Looks one frame ahead: the move is applied on the next step, when the distance has
        // already grown by SPEED. It relies on holdCar() having put the finger at the car's own x,
        // since the car follows finger movement and not finger position. Touches are whole pixels,
        // so the result is rounded.
        MinigameDriving& game = driving();
        float road = game.roadXAt(SPEED * (game.frameCount + 1));
        float x = road + offset + game.roadNode->position().x;
        game.fingerMove(static_cast<int>(std::lround(x)), FINGER_Y);
    }

    // Holds the car on the road's middle frame after frame until `frame`.
    void steerUntil(int frame) {
        // Holding comes first, as without it steer() would have no starting point. The loop steers
        // before each step and stops with frameCount equal to `frame`; if that frame has already
        // been reached, it steps nothing.
        holdCar();
        while (driving().frameCount < frame) {
            steer(0);
            stepFrames(1);
        }
    }

    // Counts since the last clearCalls(), so a test that starts several games has to clear the
    // calls before each one.
    int crashes() { return env.audio().timesPlayed("driving_crash"); }

    // Works for sprites placed at a whole multiple of ROW_HEIGHT. Rounding, not truncating, keeps
    // a quotient such as 2.9999 in row 3.
    int rowOf(const engine::Node* sprite) {
        return static_cast<int>(std::lround(sprite->position().y / ROW_HEIGHT));
    }

    // Picks sprites by the picture they show, kinds 1 to 3 of the prefix, and keeps the order of
    // the scenery list.
    std::vector<engine::Sprite*> sceneryShowing(const std::string& prefix) {
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* sprite : driving().scenery) {
            for (int kind = 1; kind <= 3; ++kind) {
                if (sprite->displayFrame() == frame(prefix + std::to_string(kind))) {
                    found.push_back(sprite);
                }
            }
        }
        return found;
    }
};

TEST_F(DrivingTest, SteeredAlongTheRoadTheCarLastsToTheTimeLimitAndWins) {
    MinigameDriving& game = startDriving(7);
    steerUntil(Minigame::TIME_LIMIT + 1);
    ASSERT_TRUE(game.finished);
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(crashes(), 0);
    // A pixel of slack covers the rounding of the finger to whole pixels and the box following the
    // road meanwhile.
    EXPECT_NEAR(game.carX, game.roadXAt(SPEED * game.frameCount), 1);
    // Driven 903 pixels up the road, still 20 above the bottom of the box.
    EXPECT_FLOAT_EQ(game.roadNode->position().y, -903);
    // The car climbs in road coordinates exactly as far as the road node sinks, 3 * 301 = 903,
    // which keeps it at 20 on screen.
    EXPECT_FLOAT_EQ(game.car->position().y, 903 + 20);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(DrivingTest, OnceTheTimeLimitHasEndedItLeavingTheRoadNoLongerCrashes) {
    MinigameDriving& game = startDriving(7);
    steerUntil(Minigame::TIME_LIMIT + 1);
    ASSERT_TRUE(game.finished);
    game.fingerMove(0, FINGER_Y);
    // On past the end of the road, where the last row's line runs straight on.
    stepFrames(100);
    // Confirms that the car really is beyond the 20 pixels that would crash it before the limit;
    // otherwise the missing crash would prove nothing. After 401 frames the distance is 1203, past
    // the last row at 45 * 22 = 990.
    EXPECT_GT(std::fabs(game.carX - game.roadX[ROWS - 1]), 20);
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(crashes(), 0);
}

struct OffsetCase {
    float offset;
    bool crashes;
};

// On frame 22 the car is on the foot of row 3, where the road's middle is roadX[3] exactly.
TEST_F(DrivingTest, TheCarCrashesOnlyMoreThanTwentyPixelsFromTheMiddleOfTheRoad) {
    // Exactly 20 on either side still counts as on the road; 21 is the first whole pixel that
    // crashes.
    const OffsetCase cases[] = {{20, false}, {-20, false}, {21, true}, {-21, true}, {0, false}};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        env.audio().clearCalls();
        MinigameDriving& game = startDriving(7);
        // Stops one frame short, so that the offset takes effect on frame 22, at distance 66.
        // There the road's middle is a row's own x and not a value between two rows, so whole
        // finger pixels can hit the offset exactly.
        steerUntil(21);
        steer(c.offset);
        stepFrames(1);
        ASSERT_FLOAT_EQ(game.carX - game.roadX[3], c.offset);
        EXPECT_EQ(game.succeeded, !c.crashes);
        EXPECT_EQ(crashes(), c.crashes ? 1 : 0);
    }
}

TEST_F(DrivingTest, LeftAloneTheCarCrashesAsSoonAsTheRoadHasDriftedMoreThanTwentyPixels) {
    for (long seed : {3, 7, 11, 19}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        env.audio().clearCalls();
        MinigameDriving& game = startDriving(seed);
        // Finds the first frame on which the road's middle is more than 20 from x 0, where an
        // untouched car stays. The game must still be going well one frame earlier and crash on
        // precisely that frame.
        int expected = 1;
        while (std::fabs(game.roadXAt(SPEED * expected)) <= 20) {
            ++expected;
        }
        ASSERT_LT(expected, Minigame::TIME_LIMIT);
        stepFrames(expected - 1);
        EXPECT_TRUE(game.succeeded);
        EXPECT_EQ(crashes(), 0);
        stepFrames(1);
        EXPECT_FALSE(game.succeeded);
        EXPECT_FLOAT_EQ(game.carX, 0);
        // crashY starts from the road node's y at the crash, which is minus the distance driven.
        EXPECT_FLOAT_EQ(game.crashY, static_cast<float>(-SPEED * expected));
        EXPECT_EQ(crashes(), 1);
    }
}

TEST_F(DrivingTest, ACrashedCarSkidsOnAndSpinsToAHaltInThirtyFramesAndTheBoxIsLost) {
    MinigameDriving& game = startDriving(7);
    steerUntil(50);
    steer(30);
    stepFrames(1);
    ASSERT_FALSE(game.succeeded);
    float roadX = game.roadNode->position().x;
    engine::Point crashedAt = game.car->position();
    // The car was rising 3 pixels a frame before the crash. Each skid frame takes off 0.1, so the
    // 29 frames of the loop rise 2.9, 2.8 and so on down to 0.1, and the thirtieth ends the game.
    float lastRise = 3;
    for (int frame = 1; frame < 30; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " after the crash");
        engine::Point before = game.car->position();
        float turnedBefore = game.car->rotation();
        // A finger still on the box no longer steers.
        game.fingerMove(10, FINGER_Y);
        stepFrames(1);
        float rise = game.car->position().y - before.y;
        float turn = game.car->rotation() - turnedBefore;
        EXPECT_NEAR(rise, lastRise - 0.1f, 1e-4);
        // Spin is tied to the skid, 3.08 degrees per pixel, so both die away together.
        EXPECT_NEAR(turn, rise * 3.08f, 1e-3);
        EXPECT_FLOAT_EQ(game.car->position().x, crashedAt.x);
        // crashY keeps the fraction while the node sits on whole pixels. The first skid frame
        // takes crashY from -153 to -153 - 2.9 / 2 = -154.45, which puts the node at -155.
        EXPECT_FLOAT_EQ(game.roadNode->position().y, std::floor(game.crashY));
        EXPECT_FLOAT_EQ(game.roadNode->position().x, roadX);
        EXPECT_FALSE(game.finished);
        lastRise = rise;
    }
    stepFrames(1);
    EXPECT_TRUE(game.finished);
    EXPECT_FALSE(game.succeededWhenFinished());
    // 2.9 + 2.8 + ... + 0.1 pixels skidded, the road scrolling on by half of it.
    EXPECT_NEAR(game.car->position().y - crashedAt.y, 43.5f, 1e-3);
    EXPECT_NEAR(game.car->rotation(), 43.5f * 3.08f, 1e-2);
    // The crash came on frame 51, at 3 * 51 = 153. Half the skid adds 21.75, so crashY ends at
    // -174.75.
    EXPECT_NEAR(game.crashY, -SPEED * 51 - 43.5f / 2, 1e-3);
    EXPECT_EQ(crashes(), 1);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"driving_crash"});
}

TEST_F(DrivingTest, TheCarMovesAsFarAsTheFingerMovesAndDoesNotJumpToWhereItLands) {
    MinigameDriving& game = startDriving(7);
    stepFrames(5);
    // The finger lands once to the right and once to the left of the car, and neither landing may
    // pull the car towards it.
    for (int landing : {70, 20}) {
        SCOPED_TRACE(testing::Message() << "finger down at " << landing);
        float before = carOnScreen();
        game.fingerHold(landing, FINGER_Y);
        stepFrames(1);
        EXPECT_FLOAT_EQ(carOnScreen(), before);
        // The finger also drops from 45 to 20, yet the car is expected to move only by the 6
        // pixels sideways.
        game.fingerMove(landing - 6, 20);
        stepFrames(1);
        EXPECT_FLOAT_EQ(carOnScreen(), before - 6);
        // Let go, it keeps its place on the road.
        float carX = game.carX;
        game.fingerRelease();
        stepFrames(1);
        EXPECT_FLOAT_EQ(game.carX, carX);
    }
}

TEST_F(DrivingTest, SetUpTheCarStandsInTheMiddleOfTheBoxOnTheFootOfTheRoad) {
    MinigameDriving& game = startDriving(7);
    // The car's x of 0 plus the node's 38 gives its starting place on screen.
    EXPECT_EQ(game.roadNode->position(), (engine::Point{38, 0}));
    EXPECT_EQ(game.car->position(), (engine::Point{0, 20}));
    EXPECT_TRUE(game.drawsOffscreen);
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(missingFrames().empty());
}

// A made-up road whose rows are easy to tell apart.
TEST_F(DrivingTest, TheRoadRunsStraightBetweenRowsAndStraightOnPastTheLastRow) {
    MinigameDriving& game = startDriving(7);
    for (int row = 0; row < ROWS; ++row) {
        game.roadX[static_cast<size_t>(row)] = static_cast<float>(8 * row);
    }
    // The last row breaks the steady 8 pixel step, so a wrong neighbour or a line carried on past
    // the end shows up at once.
    game.roadX[ROWS - 1] = 1000;
    struct Case {
        int distance;
        float roadX;
    };
    // Distance 11 is half of row 0, giving 4. Distance 44 * 22 + 11 lies midway between 352 and
    // 1000, giving 676. From 45 * 22 on, the x stays at 1000.
    const Case cases[] = {
        {0, 0},          {11, 4},
        {22, 8},         {3 * 22 + 11, 28},
        {44 * 22, 352},  {44 * 22 + 11, (352 + 1000) / 2.0f},
        {45 * 22, 1000}, {45 * 22 + 11, 1000},
        {3 * 400, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game.roadXAt(c.distance), c.roadX) << "distance " << c.distance;
    }
}

TEST_F(DrivingTest, TheRoadStartsWithTwoStraightRowsAndBendsEightPixelsAfterTwoToFourMore) {
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MinigameDriving& game = startDriving(seed * 7919);
        // Collects the road pieces in scenery order, which the checks below take to be row order
        // from the bottom up.
        std::vector<engine::Sprite*> pieces;
        for (engine::Sprite* sprite : game.scenery) {
            if (sprite->displayFrame() == frame("driving_road_straight") ||
                sprite->displayFrame() == frame("driving_road_bend")) {
                pieces.push_back(sprite);
            }
        }
        ASSERT_EQ(pieces.size(), static_cast<size_t>(ROWS));
        int lastBend = -1;
        for (int row = 0; row < ROWS; ++row) {
            engine::Sprite* piece = pieces[static_cast<size_t>(row)];
            float x = game.roadX[static_cast<size_t>(row)];
            // Row 0 has no row below it, so its shift is measured from x 0.
            float shift = row == 0 ? x : x - game.roadX[static_cast<size_t>(row - 1)];
            EXPECT_EQ(piece->position(), (engine::Point{x, ROW_HEIGHT * static_cast<float>(row)}));
            EXPECT_EQ(piece->anchorPoint(), (engine::Point{0.5f, 0}));
            if (piece->displayFrame() == frame("driving_road_bend")) {
                EXPECT_FLOAT_EQ(std::fabs(shift), 8) << "row " << row;
                // The unflipped bend leans left, so a bend to the right has to be mirrored.
                EXPECT_EQ(piece->isFlipX(), shift > 0) << "row " << row;
                // Counts the straight rows between two bends: with bends at rows 2 and 6 it is 6 -
                // 2 - 1 = 3. Starting lastBend at -1 makes the same sum give 2 for a first bend at
                // row 2.
                int straight = row - lastBend - 1;
                EXPECT_TRUE(lastBend < 0 ? straight == 2 : straight >= 2 && straight <= 4)
                    << "row " << row << " after " << straight << " straight rows";
                lastBend = row;
            } else {
                EXPECT_FLOAT_EQ(shift, 0) << "row " << row;
            }
        }
    }
}

TEST_F(DrivingTest, EachSideHasATreeOrAPondInEachOfItsRowsButARowAfterAPond) {
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MinigameDriving& game = startDriving(seed * 7919);
        // Sorts trees and ponds by row, so each row holds at most one sprite and null marks an
        // empty row.
        std::vector<engine::Sprite*> byRow(ROWS, nullptr);
        std::vector<bool> isPond(ROWS, false);
        for (engine::Sprite* pond : sceneryShowing("driving_pond")) {
            byRow[static_cast<size_t>(rowOf(pond))] = pond;
            isPond[static_cast<size_t>(rowOf(pond))] = true;
        }
        for (engine::Sprite* tree : sceneryShowing("driving_tree")) {
            ASSERT_EQ(byRow[static_cast<size_t>(rowOf(tree))], nullptr) << "two in a row";
            byRow[static_cast<size_t>(rowOf(tree))] = tree;
            EXPECT_FLOAT_EQ(std::fmod(tree->rotation(), 90), 0);
            EXPECT_EQ(tree->zOrder(), 1);
        }
        for (size_t row = 0; row < static_cast<size_t>(ROWS); ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            // Rows alternate sides, so the next row on the same side is two further on. A pond in
            // row 4 therefore empties row 6, and row 8 is filled again.
            bool afterPond = row >= 2 && isPond[row - 2] && byRow[row - 2];
            ASSERT_EQ(byRow[row] != nullptr, !afterPond);
            if (!byRow[row]) {
                continue;
            }
            engine::Sprite* sprite = byRow[row];
            // Even rows fill the right side, odd rows the left. Ponds stand 50 pixels from the
            // road's middle and trees 36.
            float side = row % 2 == 0 ? 1.0f : -1.0f;
            float away = isPond[row] ? 50 : 36;
            EXPECT_EQ(sprite->position(),
                      (engine::Point{game.roadX[row] + side * away, ROW_HEIGHT * row}));
            EXPECT_EQ(sprite->anchorPoint(), (engine::Point{0.5f, 0.5f}));
        }
    }
}

TEST_F(DrivingTest, TheHeartTakesTheFirstPlaceBesideTheRoadAfterRowTwentyOutsideTheBend) {
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MinigameDriving& game = startDriving(seed * 7919, true);
        ASSERT_NE(game.oneUpSprite, nullptr);
        ASSERT_EQ(game.oneUpSprite->parent(), game.roadNode);
        int heartRow = rowOf(game.oneUpSprite);
        ASSERT_GT(heartRow, 20);
        // Gathers the row of each tree and pond, so that the counts below tell whether a row is
        // filled.
        std::vector<int> taken;
        for (const char* prefix : {"driving_tree", "driving_pond"}) {
            for (engine::Sprite* sprite : sceneryShowing(prefix)) {
                taken.push_back(rowOf(sprite));
            }
        }
        // Every earlier place past row 20 was left empty by a pond two rows below it.
        for (int row = 21; row <= heartRow; ++row) {
            EXPECT_EQ(std::count(taken.begin(), taken.end(), row), 0) << "row " << row;
        }
        float x = game.roadX[static_cast<size_t>(heartRow)];
        float previous = game.roadX[0];
        // Ends as the direction of the latest bend at or below the heart's row. Straight rows
        // leave it unchanged, and since the first bend is at row 2 it is not 0 by row 21.
        float lastShift = 0;
        for (int row = 1; row <= heartRow; ++row) {
            float here = game.roadX[static_cast<size_t>(row)];
            if (here != previous) {
                lastShift = here - previous;
            }
            previous = here;
        }
        // Drifting left it stands on the right, and the other way round.
        float side = lastShift < 0 ? 1.0f : -1.0f;
        EXPECT_EQ(game.oneUpSprite->position(),
                  (engine::Point{x + side * 35, ROW_HEIGHT * static_cast<float>(heartRow)}));
        // It leaves the rows after it their trees and ponds, on either side.
        float rowSide = heartRow % 2 == 0 ? 1.0f : -1.0f;
        // The heart does not act like a pond: the next row on its row's side must still hold
        // exactly one sprite.
        EXPECT_EQ(std::count(taken.begin(), taken.end(), heartRow + 2), 1);
        // The bend picks the heart's side, so it can differ from its row's side. A heart in row 22
        // on a road drifting right stands on the left, the side of row 23, which must still be
        // filled.
        if (side != rowSide) {
            EXPECT_EQ(std::count(taken.begin(), taken.end(), heartRow + 1), 1);
        }
        EXPECT_EQ(game.oneUpSprite->zOrder(), 1);
        EXPECT_TRUE(game.oneUpByTouch);
    }
}

TEST_F(DrivingTest, OnlyTheSceneryInTheBoxIsShownWhileTheRoadScrollsAndWhileTheCarSkids) {
    MinigameDriving& game = startDriving(7);
    auto expectOnlyTheBoxShown = [&] {
        SCOPED_TRACE(testing::Message() << "frame " << game.frameCount);
        int shown = 0;
        for (engine::Sprite* sprite : game.scenery) {
            engine::Rect box = sprite->boundingBox();
            // Sprite boxes are in road coordinates, so the node's y brings them into the box,
            // which is 90 high. A sprite just touching an edge counts as shown.
            float bottom = box.origin.y + game.roadNode->position().y;
            float top = bottom + box.size.height;
            EXPECT_EQ(sprite->isVisible(), top >= 0 && bottom <= 90) << "from " << bottom;
            shown += sprite->isVisible();
        }
        // The bounds make sure that the box is neither empty nor showing the whole road, which has
        // 46 road pieces alone.
        EXPECT_GE(shown, 5);
        EXPECT_LT(shown, 15);
    };
    expectOnlyTheBoxShown();
    for (int frame : {70, 140, 210}) {
        steerUntil(frame);
        expectOnlyTheBoxShown();
    }
    steer(30);
    // The first of these frames crashes the car, and the other eleven are skid, during which the
    // road still scrolls.
    stepFrames(12);
    ASSERT_FALSE(game.succeeded);
    expectOnlyTheBoxShown();
}

} // namespace
