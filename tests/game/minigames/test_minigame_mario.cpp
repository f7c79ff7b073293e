/*
 * Plays the jumping minigame frame by frame with simulated taps and checks its physics, generated
 * levels, drawing, scrolling and sounds. Tests start either on a level generated from a fixed seed
 * or on one built by hand from text or a flat height, then read the game's own fields between
 * steps. Heights grow upwards and a block is 12 pixels, so feet standing on row r are at 12 * (r +
 * 1), which is 84 on row 6. A test that moves the runner sets his sprite position and groundY
 * together before the next step. The games of one test share one audio log, so loops that count
 * sounds clear it between rounds.
 */
#include "MinigameTest.h"
#include "minigames/MarioLevel.h"
#include "minigames/MinigameMario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int MARIO_INDEX = 25;
constexpr int COLUMNS = MarioLevel::COLUMNS;
constexpr int ROWS = MarioLevel::ROWS;
constexpr float BLOCK = MarioLevel::BLOCK_SIZE;

// The top solid row of a column, or -1 for a pit.
int groundTop(const MarioLevel& level, int column) {
    // Searching from the top down finds the highest solid cell, so air beneath a ledge does not
    // hide it.
    for (int row = ROWS - 1; row >= 0; --row) {
        if (level.isSolid(column, row)) {
            return row;
        }
    }
    return -1;
}

// A level drawn as text: the first line is the highest row given, the last
// is row 0; '#' is a block. Columns the lines do not reach are empty.
MarioLevel drawnLevel(const std::vector<std::string>& lines) {
    MarioLevel level;
    for (size_t line = 0; line < lines.size(); ++line) {
        size_t row = lines.size() - 1 - line;
        for (size_t column = 0; column < lines[line].size(); ++column) {
            level.blocks[column][row] = lines[line][column] == '#';
        }
    }
    return level;
}

// Rows 0 to `top` solid in every column.
MarioLevel flatLevel(int top) {
    MarioLevel level;
    for (auto& column : level.blocks) {
        // The end of the range is exclusive, hence the + 1: a top of 6 fills seven cells, rows 0
        // to 6. The largest valid top is ROWS - 1, which fills the column.
        std::fill(column.begin(), column.begin() + top + 1, true);
    }
    return level;
}

class MarioTest : public MinigameTest {
protected:
    MinigameMario& startMario(long seed) {
        // The seed must be set before the game starts, because the level is drawn from this random
        // sequence during the start.
        srand48(seed);
        return start<MinigameMario>(MARIO_INDEX);
    }

    // Plays on a level of the test's own; the tiles of the generated one stay
    // on screen, and no pit is announced.
    MinigameMario& startOn(const MarioLevel& level) {
        MinigameMario& game = startMario(1);
        // The level is copied into the game, so callers may pass a temporary.
        game.level = level;
        game.level.pitColumns.clear();
        return game;
    }

    engine::Point runner() { return game<MinigameMario>().runnerSprite->position(); }

    void tap() {
        // No frame passes between finger down and finger up, so the jump has already begun, or
        // been refused, when this returns.
        game<MinigameMario>().fingerHold(38, 45);
        game<MinigameMario>().fingerRelease();
    }

    // Jumps whenever the ground ends just ahead of his feet or a wall stands there.
    void jumpAtEdges() {
        MinigameMario& game = this->game<MinigameMario>();
        engine::Point p = runner();
        // The look-ahead is 8 pixels in front of his x. With feet at 84, y - 1 = 83 falls in row
        // 6, the ground he stands on, and y + 1 = 85 in row 7, where a wall would be.
        int ahead = MarioLevel::cellAt(p.x + 8);
        bool edge = !game.level.isSolid(ahead, MarioLevel::cellAt(p.y - 1));
        bool wall = game.level.isSolid(ahead, MarioLevel::cellAt(p.y + 1));
        if (game.onGround && (edge || wall)) {
            tap();
        }
    }

    bool showsFrame(const char* name) {
        return game<MinigameMario>().runnerSprite->displayFrame() == frame(name);
    }
};

TEST_F(MarioTest, JumpingAtEveryEdgeCrossesTheLevelAndTheTimeLimitWins) {
    for (long seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        MinigameMario& game = startMario(seed);
        int jumps = 0;
        while (!game.finished) {
            bool wasOnGround = game.onGround;
            jumpAtEdges();
            // An accepted tap sets airFrames to 100 at once. Reading it before the step, together
            // with the earlier onGround, counts each jump on the frame it starts, since the step
            // then moves the count on to 101.
            jumps += wasOnGround && game.airFrames == 100 ? 1 : 0;
            stepFrames(1);
        }
        EXPECT_TRUE(game.succeededWhenFinished()) << "seed " << seed;
        EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
        EXPECT_GT(runner().x, 500) << "seed " << seed;
        EXPECT_EQ(env.audio().timesPlayed("mario_jump"), jumps) << "seed " << seed;
        EXPECT_EQ(env.audio().timesPlayed("mario_die"), 0) << "seed " << seed;

        // The picture holds still under the static, taps or not.
        engine::Point end = runner();
        tap();
        stepFrames(20);
        EXPECT_EQ(runner(), end);
        EXPECT_EQ(env.audio().timesPlayed("mario_jump"), jumps) << "seed " << seed;
        env.audio().clearCalls();
    }
}

TEST_F(MarioTest, LeftAloneHeRunsIntoTheFirstPitHopsUpAndFallsOutLosing) {
    MinigameMario& game = startMario(3);
    // A copy is needed because the game removes pits from its own list as it announces them.
    const std::vector<int> pits = game.level.pitColumns;
    float x = 0;
    while (game.succeeded && game.frameCount < Minigame::TIME_LIMIT) {
        // Taken before the step, so after the loop x is where he was one frame before the loss.
        x = runner().x;
        stepFrames(1);
        if (game.succeeded) {
            // Down the pit the world follows him until its foot is the box's foot.
            EXPECT_GE(runner().y + game.world->position().y, std::min(0.0f, runner().y));
        }
    }
    ASSERT_FALSE(game.succeeded);
    EXPECT_GT(x, BLOCK * static_cast<float>(pits[0]));
    EXPECT_LT(x, BLOCK * static_cast<float>(pits[1]));
    EXPECT_EQ(soundsPlayed().back(), "mario_die");
    EXPECT_EQ(runner().y, 0);
    EXPECT_TRUE(showsFrame("mario_mariodie"));

    // Five frames of stillness, then the hop up at 6 and the fall.
    stepFrames(5);
    EXPECT_EQ(runner().y, 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(runner().y, 5.5f);
    // This is the sixth frame after the loss, so the 34 frames expected below make 40 from the
    // loss to the end.
    int hopStart = game.frameCount;
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_LT(runner().y, -100);
    EXPECT_NEAR(runner().x, x, 2);
    EXPECT_EQ(game.frameCount - hopStart, 34);
    EXPECT_EQ(env.audio().timesPlayed("mario_die"), 1);
    EXPECT_EQ(env.audio().timesPlayed("mario_jump"), 0);
}

TEST_F(MarioTest, GeneratedLevelsStartOnGroundAtRowSixAndEveryPitCanBeJumped) {
    // These flags gather over all forty seeds: no single level has to contain every feature, but
    // each must turn up at least once.
    bool sawWidePit = false, sawNarrowPit = false, sawStepUp = false, sawPlatform = false;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        MarioLevel level;
        level.generate();
        const std::vector<int>& pits = level.pitColumns;
        ASSERT_FALSE(pits.empty());
        EXPECT_GE(pits.front(), 10);
        EXPECT_LE(pits.front(), 16);
        for (int column : {0, 1, 2}) {
            EXPECT_EQ(groundTop(level, column), 6) << "seed " << seed << " column " << column;
            EXPECT_TRUE(level.isSolid(column, 0));
        }
        EXPECT_TRUE(std::is_sorted(pits.begin(), pits.end()));
        for (int pit : pits) {
            // A second empty column makes the pit two wide. A third would leave `after` at -1,
            // which the check on `after` reports.
            int width = groundTop(level, pit + 1) < 0 ? 2 : 1;
            int before = groundTop(level, pit - 1);
            int after = groundTop(level, pit + width);
            EXPECT_EQ(groundTop(level, pit), -1);
            EXPECT_GE(after, 0) << "seed " << seed << ": a pit wider than two at " << pit;
            // Only steps up are limited: from ground at row 6 the far side may be at row 7 at
            // most, while any lower landing is fine.
            EXPECT_LE(after, before + 1) << "seed " << seed << ": a step too high at " << pit;
            sawWidePit |= width == 2;
            sawNarrowPit |= width == 1;
            sawStepUp |= after > before;
        }
        // The last run reaches the end: the runner never runs out of level.
        for (int column = pits.back() + 3; column < COLUMNS; ++column) {
            EXPECT_GE(groundTop(level, column), 0) << "seed " << seed << " column " << column;
        }
        for (int column = 0; column < COLUMNS; ++column) {
            // The column has a solid top but nothing in row 0, so there must be air somewhere
            // below that top.
            sawPlatform |= groundTop(level, column) >= 0 && !level.isSolid(column, 0);
        }
    }
    EXPECT_TRUE(sawWidePit);
    EXPECT_TRUE(sawNarrowPit);
    EXPECT_TRUE(sawStepUp);
    EXPECT_TRUE(sawPlatform) << "a ledge or a floating platform with air under it";
}

struct LateJumpCase {
    int framesInAir;
    bool jumps;
};

TEST_F(MarioTest, AJumpIsStillAllowedThreeFramesAfterRunningOffAnEdge) {
    const LateJumpCase cases[] = {{1, true}, {2, true}, {3, true}, {4, false}};
    for (const LateJumpCase& c : cases) {
        env.audio().clearCalls();
        MinigameMario& game = startOn(drawnLevel({
            "#####",
            "#####",
        }));
        // The game starts him at 84, on row 6. This ground is two rows high, so its top is 24, and
        // its five columns end at x = 60.
        game.runnerSprite->setPosition(12, 24);
        game.groundY = 24;
        // The loop stops on the first frame off the ground, when airFrames is already 1. That is
        // why one frame fewer is stepped below.
        while (game.onGround) {
            stepFrames(1);
        }
        stepFrames(c.framesInAir - 1);
        ASSERT_EQ(game.airFrames, c.framesInAir);
        tap();
        // He is falling by now, so an upward velocity can only come from the tap.
        EXPECT_EQ(game.runnerVelocity.y > 0, c.jumps) << c.framesInAir << " frames in the air";
        EXPECT_EQ(env.audio().timesPlayed("mario_jump"), c.jumps ? 1 : 0);
    }
}

TEST_F(MarioTest, NoSecondJumpInTheAir) {
    MinigameMario& game = startOn(flatLevel(6));
    tap();
    stepFrames(1);
    EXPECT_FALSE(game.onGround);
    // Counting from 100 puts a real jump far beyond the 3 frames at which a tap still works after
    // running off an edge.
    EXPECT_EQ(game.airFrames, 101);
    EXPECT_TRUE(showsFrame("mario_mariojump"));
    float rising = game.runnerVelocity.y;
    tap();
    EXPECT_EQ(game.runnerVelocity.y, rising);
    EXPECT_EQ(env.audio().timesPlayed("mario_jump"), 1);
    while (!game.onGround) {
        stepFrames(1);
    }
    EXPECT_EQ(runner().y, 84);
    EXPECT_EQ(game.airFrames, 0);
}

TEST_F(MarioTest, AWallStopsHimWhileHeKeepsRunningUntilAJumpTakesHimOver) {
    MinigameMario& game = startOn(drawnLevel({
        ".....#######",
        "############",
        "############",
    }));
    game.runnerSprite->setPosition(12, 24);
    game.groundY = 24;
    // The wall is column 5, starting at x = 60, and he is stopped 6 pixels short of it at 54. At
    // 1.8 a frame the 42 pixels from 12 take about 24 frames, so 40 leave him pressed against it.
    stepFrames(40);
    EXPECT_EQ(runner(), (engine::Point{54, 24}));
    EXPECT_TRUE(game.onGround);
    EXPECT_EQ(game.runnerVelocity.x, 1.8f);
    // One frame shows only one of the two running pictures, so both are collected over eight
    // frames.
    bool ranPictures[2] = {false, false};
    for (int i = 0; i < 8; ++i) {
        stepFrames(1);
        ranPictures[0] |= showsFrame("mario_mario1");
        ranPictures[1] |= showsFrame("mario_mario2");
    }
    EXPECT_TRUE(ranPictures[0] && ranPictures[1]) << "his legs keep running";
    EXPECT_EQ(runner().x, 54);

    tap();
    stepFrames(30);
    EXPECT_GT(runner().x, 70);
    // The higher ground has three solid rows, so its top is 3 * 12 = 36.
    EXPECT_EQ(runner().y, 36);
}

// He stands on row 6 under a block in row 9: his head, 15 pixels above his
// feet, meets its underside at 108 and the jump is cut to 2 a frame.
TEST_F(MarioTest, HittingABlockFromBelowCapsTheRiseAtTwo) {
    MarioLevel level = flatLevel(6);
    for (int column = 0; column < 4; ++column) {
        level.blocks[column][9] = true;
    }
    MinigameMario& game = startOn(level);
    tap();
    stepFrames(1);
    EXPECT_FLOAT_EQ(runner().y, 88.5f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(runner().y, 92.5f);
    // The rise was 4.5 and then 4. A further 3.5 would bring his feet to 96 and his head to 111,
    // inside the block, so he is held at 93 instead.
    stepFrames(1);
    EXPECT_FLOAT_EQ(runner().y, 108 - 15);
    EXPECT_FLOAT_EQ(game.runnerVelocity.y, 2);
    float highest = runner().y;
    while (!game.onGround) {
        stepFrames(1);
        highest = std::max(highest, runner().y);
    }
    EXPECT_FLOAT_EQ(highest, 93);
    EXPECT_EQ(runner().y, 84);
}

// Standing on row 7, his head passes row 9 during a jump. Rows above the
// grid are empty: nothing cuts the jump short there.
TEST_F(MarioTest, AboveTheTopRowThereIsNoCeiling) {
    MinigameMario& game = startOn(flatLevel(7));
    game.runnerSprite->setPosition(12, 96);
    game.groundY = 96;
    tap();
    float highest = 0;
    for (int i = 0; i < 25; ++i) {
        stepFrames(1);
        highest = std::max(highest, runner().y);
    }
    // The rise shrinks by half a pixel a frame: 4.5 + 4 + 3.5 and so on down to 0.5 makes 22.5. At
    // that height his head is at 133.5, above the grid's top edge at 120.
    EXPECT_FLOAT_EQ(highest, 96 + 22.5f);
    EXPECT_TRUE(game.onGround);
    EXPECT_EQ(runner().y, 96);
}

TEST_F(MarioTest, OutsideTheGridEveryTestFindsNothing) {
    // Every cell inside the grid is solid here, so a false answer can only come from the bounds.
    const MarioLevel full = flatLevel(ROWS - 1);
    struct Cell {
        int column, row;
        bool solid;
    } cells[] = {{0, 0, true},    {51, 9, true},   {-1, 5, false},  {52, 0, false},
                 {20, -1, false}, {20, 10, false}, {20, 13, false}, {51, 10, false}};
    for (const Cell& cell : cells) {
        EXPECT_EQ(full.isSolid(cell.column, cell.row), cell.solid)
            << cell.column << ", " << cell.row;
    }
}

// Bushes look at most three blocks ahead, and never past the last column.
TEST_F(MarioTest, TheBushLookAheadStopsAtAGapOrTheLastColumn) {
    const MarioLevel full = flatLevel(ROWS - 1);
    MarioLevel gap = full;
    // From column 20 only column 21 counts before the hole at 22, giving 1; from column 21 the
    // hole is next, giving 0.
    gap.blocks[22][4] = false;
    struct Case {
        const MarioLevel& level;
        int column;
        int ahead;
    } cases[] = {{full, 20, 3}, {full, 48, 3}, {full, 49, 2}, {full, 50, 1},
                 {full, 51, 0}, {gap, 20, 1},  {gap, 21, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.level.solidBlocksAhead(c.column, 4, 3), c.ahead) << "column " << c.column;
    }
}

// Every block has a tile, checkered, with an outline on a side open to a pit;
// bushes stand on tops, on solid blocks only, never two overlapping.
TEST_F(MarioTest, TilesCoverTheBlocksAndBushesStandOnTheGround) {
    for (long seed : {1, 2, 3, 4, 5}) {
        MinigameMario& game = startMario(seed);
        const MarioLevel& level = game.level;
        int tiles = 0;
        int solid = 0;
        // For each row, the right ends of the bushes met so far. Comparing with the last one alone
        // relies on the bushes of a row being children in left-to-right order.
        std::vector<std::vector<float>> bushEnds(ROWS);
        for (const auto& child : game.world->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->texture(), game.world->texture()) << "one texture for the batch";
            if (sprite == game.runnerSprite) {
                continue;
            }
            engine::Point at = sprite->position();
            bool isBush = sprite->displayFrame() == frame("mario_bush1") ||
                          sprite->displayFrame() == frame("mario_bush2");
            if (!isBush) {
                int column = MarioLevel::cellAt(at.x + 1);
                int row = MarioLevel::cellAt(at.y);
                ASSERT_TRUE(level.isSolid(column, row)) << column << ", " << row;
                std::string expected = (column + row) % 2 == 0 ? "mario_tile1" : "mario_tile2";
                // The conditional applies to the whole `||`, so column 0 takes "b" without looking
                // at column -1. Column 3, row 4 with a solid left neighbour gives 7, which is odd,
                // and so "mario_tile2b".
                expected += column == 0 || level.isSolid(column - 1, row) ? "b" : "a";
                EXPECT_EQ(sprite->displayFrame(), frame(expected)) << column << ", " << row;
                ++tiles;
                continue;
            }
            int column = MarioLevel::cellAt(at.x);
            // A bush's y is the top of the block it stands on, which already belongs to the row
            // above: 84 is in row 7, so the block is in row 6.
            int row = MarioLevel::cellAt(at.y) - 1;
            int width = sprite->displayFrame() == frame("mario_bush1") ? 3 : 2;
            EXPECT_FALSE(level.isSolid(column, row + 1));
            for (int c = column; c < column + width; ++c) {
                EXPECT_TRUE(level.isSolid(c, row)) << "seed " << seed << " bush at " << column;
            }
            std::vector<float>& ends = bushEnds[static_cast<size_t>(row)];
            EXPECT_TRUE(ends.empty() || ends.back() <= at.x) << "overlapping bushes";
            ends.push_back(at.x + BLOCK * static_cast<float>(width));
        }
        for (int c = 0; c < COLUMNS; ++c) {
            for (int r = 0; r < ROWS; ++r) {
                solid += level.isSolid(c, r) ? 1 : 0;
            }
        }
        EXPECT_EQ(tiles, solid);
        EXPECT_GT(game.world->children().size(), 29u);
    }
}

TEST_F(MarioTest, EachPitIsAnnouncedOnceInOrderAsItComesIntoView) {
    MinigameMario& game = startMario(2);
    std::vector<int> pits = game.level.pitColumns;
    std::vector<int> announced;
    std::vector<bool> signShown;
    while (!game.finished) {
        size_t before = game.level.pitColumns.size();
        float x = runner().x;
        jumpAtEdges();
        stepFrames(1);
        if (game.level.pitColumns.size() < before) {
            // Pits are announced from left to right, so the number already announced is the index
            // of the next one.
            int pit = pits[announced.size()];
            announced.push_back(pit);
            // The announcement falls on the frame that carries him past 77 pixels before the pit.
            // For a pit at column 10 that is 120 - 77 = 43.
            EXPECT_LE(x, BLOCK * static_cast<float>(pit) - 77);
            EXPECT_GT(runner().x, BLOCK * static_cast<float>(pit) - 77);
            EXPECT_EQ(soundsPlayed().back(), "mario_warning");
        }
        // Recording begins on the very frame of the first announcement and takes 21 samples, one
        // more than the sign lasts.
        if (announced.size() == 1 && signShown.size() < 21) {
            signShown.push_back(game.warningSprite->isVisible());
        }
    }
    EXPECT_EQ(env.audio().timesPlayed("mario_warning"), static_cast<int>(announced.size()));
    ASSERT_GE(announced.size(), 3u);
    EXPECT_TRUE(std::equal(announced.begin(), announced.end(), pits.begin()));
    // Twenty frames of a sign that blinks off every fourth frame, then none.
    const std::vector<bool> blinking = {true,  true,  true, false, true,  true,  true,
                                        false, true,  true, true,  false, true,  true,
                                        true,  false, true, true,  true,  false, false};
    EXPECT_EQ(signShown, blinking);
}

TEST_F(MarioTest, TheWorldScrollsWithHimAndLiftsToShowHighGround) {
    MinigameMario& game = startOn(flatLevel(8));
    game.runnerSprite->setPosition(12, 108);
    game.groundY = 108;
    // The world aims to show his feet 40 pixels up: 40 - 84 = -44 at the start. It has not yet
    // reacted to the move to 108, for which the aim is -68, reached at one pixel a frame.
    EXPECT_EQ(game.world->position(), (engine::Point{0, -44}));
    stepFrames(10);
    EXPECT_FLOAT_EQ(game.world->position().x, 10 - runner().x);
    EXPECT_FLOAT_EQ(game.world->position().y, -54);
    stepFrames(20);
    EXPECT_FLOAT_EQ(game.world->position().y, -68);
    EXPECT_FLOAT_EQ(game.cloudLayer->position().x, 0.3f * game.world->position().x);
    EXPECT_FLOAT_EQ(game.cloudLayer->position().y, 0.3f * game.world->position().y);

    // On low ground the world comes down at once to keep him in the box, then
    // settles back to its foot.
    game.level = flatLevel(1);
    game.runnerSprite->setPosition(runner().x, 24);
    game.groundY = 24;
    stepFrames(1);
    // At the old -68 his feet would be far below the box, so the world jumps to -24, which puts
    // them exactly at its foot. It then rises a pixel a frame and stops at 0, although 40 - 24
    // would be 16.
    EXPECT_FLOAT_EQ(game.world->position().y, -24);
    stepFrames(12);
    EXPECT_FLOAT_EQ(game.world->position().y, -12);
    stepFrames(12);
    EXPECT_FLOAT_EQ(game.world->position().y, 0);
}

} // namespace
