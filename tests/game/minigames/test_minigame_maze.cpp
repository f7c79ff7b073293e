/*
 * Drives the maze minigame with simulated finger drags and checks maze generation, drawing,
 * steering, sounds, the bonus heart and the ways a game can end. A maze is held as two tables of
 * open passages, and a breadth-first search over them gives the tests a route from the start cell,
 * which they then walk with the finger. The game keeps the dot's route in `path`, whose last entry
 * is the dot's cell and whose later entries own the line drawn into them. Row 0 is the top row
 * while y grows upwards, so each row down takes 16 off y. Tests that depend on a particular maze
 * seed the random sequence before creating the driver; others shut every passage and open their
 * own.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameMaze.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <queue>
#include <string>
#include <vector>

namespace {

constexpr int MAZE_INDEX = 7;
constexpr int COLUMNS = MinigameMaze::COLUMNS;
constexpr int ROWS = MinigameMaze::ROWS;

struct Cell {
    int column;
    int row;
    // Searching a route with std::find and comparing cells in expectations both rely on this.
    bool operator==(const Cell&) const = default;
};

bool isMissing(const MinigameMaze& game, Cell cell) {
    // Of the four by five cells, one bottom corner is left out, on the side where the countdown
    // is: column 0 or column 3.
    return cell.row == ROWS - 1 && cell.column == (game.countdownOnLeft ? 0 : COLUMNS - 1);
}

// The cells joined to `cell` by an open passage.
std::vector<Cell> openNeighbours(const MinigameMaze& game, Cell cell) {
    auto c = static_cast<size_t>(cell.column);
    auto r = static_cast<size_t>(cell.row);
    std::vector<Cell> neighbours;
    // Each passage is stored once, with the cell to its left or above it. The way left is
    // therefore the left neighbour's rightOpen, and the edge test must come first, as c - 1 would
    // wrap around in column 0.
    if (cell.column > 0 && game.rightOpen[c - 1][r]) {
        neighbours.push_back({cell.column - 1, cell.row});
    }
    if (cell.column < COLUMNS - 1 && game.rightOpen[c][r]) {
        neighbours.push_back({cell.column + 1, cell.row});
    }
    if (cell.row > 0 && game.downOpen[c][r - 1]) {
        neighbours.push_back({cell.column, cell.row - 1});
    }
    if (cell.row < ROWS - 1 && game.downOpen[c][r]) {
        neighbours.push_back({cell.column, cell.row + 1});
    }
    return neighbours;
}

// The way through the open passages from the start cell to `goal`, start
// cell first; empty when there is none.
std::vector<Cell> wayTo(const MinigameMaze& game, Cell goal) {
    // The start cell's entry is never written, but it is never read either, as the walk back stops
    // there.
    std::array<std::array<Cell, ROWS>, COLUMNS> cameFrom{};
    std::array<std::array<bool, ROWS>, COLUMNS> seen{};
    std::queue<Cell> queue;
    queue.push({0, 0});
    seen[0][0] = true;
    while (!queue.empty()) {
        Cell cell = queue.front();
        queue.pop();
        for (Cell next : openNeighbours(game, cell)) {
            auto& seenNext = seen[static_cast<size_t>(next.column)][static_cast<size_t>(next.row)];
            if (!seenNext) {
                // Marked when queued rather than when taken out, so no cell is queued twice and
                // cameFrom keeps the first, shortest way in.
                seenNext = true;
                cameFrom[static_cast<size_t>(next.column)][static_cast<size_t>(next.row)] = cell;
                queue.push(next);
            }
        }
    }
    if (!seen[static_cast<size_t>(goal.column)][static_cast<size_t>(goal.row)]) {
        return {};
    }
    std::vector<Cell> way{goal};
    // Follows cameFrom back from the goal, putting each cell in front. A goal equal to the start
    // gives a way of just that cell.
    while (!(way.front() == Cell{0, 0})) {
        Cell back = way.front();
        way.insert(way.begin(),
                   cameFrom[static_cast<size_t>(back.column)][static_cast<size_t>(back.row)]);
    }
    return way;
}

int openPassages(const MinigameMaze& game) {
    int open = 0;
    for (const auto& column : game.rightOpen) {
        // Since a passage is stored with only one of its two cells, adding up both tables counts
        // it once.
        open += static_cast<int>(std::count(column.begin(), column.end(), true));
    }
    for (const auto& column : game.downOpen) {
        open += static_cast<int>(std::count(column.begin(), column.end(), true));
    }
    return open;
}

// Where the dot steers from in `cell`: a finger there does not move it.
void moveFingerTo(Minigame& game, Cell cell) {
    // The steering point of cell {2, 1} is (43, 64). The game measures the finger's offset from
    // the point of the dot's own cell, so a finger one cell away is 16 off along one axis.
    game.fingerMove(16 * cell.column + 11, 80 - 16 * cell.row);
}

Cell dotCell(const MinigameMaze& game) {
    return {game.path.back().column, game.path.back().row};
}

engine::Point dotPosition(Cell cell) {
    // The dot is drawn one pixel left of and one above the steering point: cell {2, 1} gives (42,
    // 65).
    return {static_cast<float>(16 * cell.column + 10), static_cast<float>(81 - 16 * cell.row)};
}

class MazeTest : public GameTest {
protected:
    static MinigameMaze& maze(MinigameDriver& driver) {
        // The cast is unchecked, so the driver must have been made with MAZE_INDEX. The reference
        // belongs to the driver's game and must not outlive it.
        return static_cast<MinigameMaze&>(driver.minigame());
    }

    // The maze of `driver` with every passage shut, for a test to open its own.
    static MinigameMaze& withEveryPassageShut(MinigameDriver& driver) {
        MinigameMaze& game = maze(driver);
        // Assigning {} sets every passage to closed. This happens after the game was built, so
        // only the tables change, not the pictures already chosen for the cells.
        game.rightOpen = {};
        game.downOpen = {};
        return game;
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // Walks the dot along `way` (from the cell after the dot's), a move every other
    // frame so that every step may sound.
    static void walk(MinigameDriver& driver, const std::vector<Cell>& way) {
        // A finger must already be holding the dot, and each cell must be an open neighbour of the
        // one before it, because one finger move makes at most one step.
        for (Cell cell : way) {
            driver.stepFrames(2);
            moveFingerTo(driver.minigame(), cell);
        }
    }
};

TEST_F(MazeTest, EveryMazeJoinsAllNineteenCellsByExactlyOneWayAndLeavesTheMissingCellShut) {
    for (bool countdownOnLeft : {false, true}) {
        for (long seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", countdown on the left " << countdownOnLeft);
            srand48(seed);
            MinigameDriver driver(minigameByIndex(MAZE_INDEX), countdownOnLeft);
            const MinigameMaze& game = maze(driver);
            // Nineteen cells joined by eighteen passages, all reached: a tree.
            ASSERT_EQ(openPassages(game), 18);
            for (int c = 0; c < COLUMNS; ++c) {
                for (int r = 0; r < ROWS; ++r) {
                    Cell cell{c, r};
                    if (isMissing(game, cell)) {
                        EXPECT_TRUE(openNeighbours(game, cell).empty());
                    } else {
                        ASSERT_FALSE(wayTo(game, cell).empty()) << "cell " << c << "," << r;
                    }
                }
            }
            // Keeping the exit to the middle columns means it can never be the missing corner,
            // which is in column 0 or 3.
            EXPECT_TRUE(game.exitColumn == 1 || game.exitColumn == 2);
            EXPECT_EQ(game.exitRow, 4);
        }
    }
}

TEST_F(MazeTest, EachCellShowsItsOpenSidesAndTheMissingCellHasNone) {
    for (bool countdownOnLeft : {false, true}) {
        SCOPED_TRACE(testing::Message() << "countdown on the left " << countdownOnLeft);
        srand48(3);
        MinigameDriver driver(minigameByIndex(MAZE_INDEX), countdownOnLeft);
        const MinigameMaze& game = maze(driver);
        // Frames are compared by pointer, which works because the cache hands out the same object
        // for the same name.
        const std::vector<engine::SpriteFrame*> cellFrames = {
            frame("maze_cell_both"), frame("maze_cell_right"), frame("maze_cell_down"),
            frame("maze_cell_none")};
        int cells = 0;
        for (const auto& child : game.children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (!sprite || std::find(cellFrames.begin(), cellFrames.end(),
                                     sprite->displayFrame()) == cellFrames.end()) {
                continue;
            }
            ++cells;
            EXPECT_EQ(sprite->anchorPoint(), (engine::Point{0, 1}));
            // Turns the top left corner back into a cell: (39, 68) gives column 2 and row 1. The
            // division drops remainders, so the check that follows confirms the sprite sits
            // exactly on the grid.
            int c = (static_cast<int>(sprite->position().x) - 7) / 16;
            int r = (84 - static_cast<int>(sprite->position().y)) / 16;
            EXPECT_EQ(sprite->position(), (engine::Point{static_cast<float>(16 * c + 7),
                                                         static_cast<float>(84 - 16 * r)}));
            ASSERT_FALSE(isMissing(game, {c, r}));
            // The bounds are tested first because the last column has no passage to the right and
            // the last row none downwards.
            bool right = c < 3 && game.rightOpen[static_cast<size_t>(c)][static_cast<size_t>(r)];
            bool down = r < 4 && game.downOpen[static_cast<size_t>(c)][static_cast<size_t>(r)];
            const char* expected = right && down ? "maze_cell_both"
                                   : right       ? "maze_cell_right"
                                   : down        ? "maze_cell_down"
                                                 : "maze_cell_none";
            EXPECT_EQ(sprite->displayFrame(), frame(expected)) << "cell " << c << "," << r;
        }
        EXPECT_EQ(cells, 19);
        EXPECT_EQ(game.arrowSprite->position(),
                  (engine::Point{static_cast<float>(16 * game.exitColumn + 10), 14}));
        EXPECT_EQ(game.dotSprite->position(), dotPosition({0, 0}));
        EXPECT_EQ(game.path.size(), 1u);
    }
}

TEST_F(MazeTest, DraggingTheDotToTheExitWinsAndEndsTenFramesLater) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = maze(driver);
    std::vector<Cell> way = wayTo(game, {game.exitColumn, 4});
    ASSERT_GE(way.size(), 5u);
    size_t children = game.children().size();

    // Put down exactly on the start cell's steering point, the finger takes hold without moving
    // the dot.
    game.fingerHold(11, 80);
    // Without the start cell, way.size() is the number of moves. For a route of 6 cells that is 5:
    // walking all but the last gives 4 lines and 4 ticks, and a path of 5 cells.
    way.erase(way.begin());
    walk(driver, {way.begin(), way.end() - 1});
    EXPECT_EQ(dotCell(game), way[way.size() - 2]);
    EXPECT_EQ(game.path.size(), way.size());
    EXPECT_EQ(game.children().size(), children + way.size() - 1);
    EXPECT_EQ(env.audio().timesPlayed("maze_move"), static_cast<int>(way.size()) - 1);
    EXPECT_FALSE(game.succeeded);

    walk(driver, {way.back()});
    int wonOn = game.frameCount;
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(game.ending);
    EXPECT_FALSE(game.arrowSprite->isVisible());
    EXPECT_EQ(game.dotSprite->position(), dotPosition(way.back()));
    EXPECT_EQ(env.audio().timesPlayed("maze_finish"), 1);
    // The winning step plays the finish sound in place of the tick, so this count is unchanged.
    EXPECT_EQ(env.audio().timesPlayed("maze_move"), static_cast<int>(way.size()) - 1);

    // The dot stays put once the way out is found.
    game.fingerMove(11, 80);
    EXPECT_EQ(dotCell(game), way.back());
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, wonOn + 11);
    EXPECT_TRUE(game.succeededWhenFinished());
}

TEST_F(MazeTest, LeftAloneOrStuckInADeadEndTheDotLosesWhenTheTimeRunsOut) {
    {
        SCOPED_TRACE("left alone");
        MinigameDriver driver(minigameByIndex(MAZE_INDEX));
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_EQ(driver.minigame().frameCount, Minigame::TIME_LIMIT + 1);
        EXPECT_FALSE(driver.minigame().succeededWhenFinished());
        EXPECT_EQ(env.audio().timesPlayed("maze_move"), 0);
    }
    {
        SCOPED_TRACE("stuck in a dead end");
        srand48(5);
        MinigameDriver driver(minigameByIndex(MAZE_INDEX));
        MinigameMaze& game = maze(driver);
        // A cell with one way in, off the way out.
        std::vector<Cell> wayOut = wayTo(game, {game.exitColumn, 4});
        std::vector<Cell> way;
        for (int c = 0; c < COLUMNS && way.empty(); ++c) {
            for (int r = 1; r < ROWS && way.empty(); ++r) {
                Cell cell{c, r};
                // One open side makes it a dead end, and not being on the way out rules out the
                // exit itself. Rows start at 1, which keeps the start cell out of the search.
                if (!isMissing(game, cell) && openNeighbours(game, cell).size() == 1 &&
                    std::find(wayOut.begin(), wayOut.end(), cell) == wayOut.end()) {
                    way = wayTo(game, cell);
                }
            }
        }
        ASSERT_FALSE(way.empty());
        game.fingerHold(11, 80);
        walk(driver, {way.begin() + 1, way.end()});
        EXPECT_EQ(dotCell(game), way.back());
        ASSERT_TRUE(driver.runToEnd());
        EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
        EXPECT_FALSE(game.succeededWhenFinished());
        EXPECT_EQ(env.audio().timesPlayed("maze_finish"), 0);
    }
}

TEST_F(MazeTest, AMazeLostToTheClockCannotBeSolvedWhileTheStaticCoversIt) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = maze(driver);
    std::vector<Cell> way = wayTo(game, {game.exitColumn, 4});
    game.fingerHold(11, 80);
    // Stops one cell short, so the next move would win if the game were still listening.
    walk(driver, {way.begin() + 1, way.end() - 1});
    ASSERT_TRUE(driver.runToEnd());
    int ticks = env.audio().timesPlayed("maze_move");

    walk(driver, {way.back()});
    EXPECT_EQ(dotCell(game), way[way.size() - 2]);
    EXPECT_FALSE(game.succeeded);
    EXPECT_TRUE(game.arrowSprite->isVisible());
    EXPECT_EQ(env.audio().timesPlayed("maze_finish"), 0);
    EXPECT_EQ(env.audio().timesPlayed("maze_move"), ticks);
    EXPECT_FALSE(game.succeededWhenFinished());
}

TEST_F(MazeTest, SteppingBackOntoThePreviousCellErasesItsLine) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = maze(driver);
    std::vector<Cell> way = wayTo(game, {game.exitColumn, 4});
    size_t children = game.children().size();
    game.fingerHold(11, 80);
    walk(driver, {way[1], way[2]});
    ASSERT_EQ(game.path.size(), 3u);
    // Kept to show later that stepping back leaves the earlier line in place instead of drawing it
    // again.
    engine::Sprite* firstLine = game.path[1].line;
    // The start cell was not entered from anywhere, so it has no line.
    EXPECT_EQ(game.path[0].line, nullptr);
    EXPECT_EQ(game.children().size(), children + 2);

    walk(driver, {way[1]});
    EXPECT_EQ(game.path.size(), 2u);
    EXPECT_EQ(game.path[1].line, firstLine);
    EXPECT_EQ(game.children().size(), children + 1);
    EXPECT_EQ(game.dotSprite->position(), dotPosition(way[1]));
    // Two steps forward and one back: a step back ticks like any other.
    EXPECT_EQ(env.audio().timesPlayed("maze_move"), 3);

    walk(driver, {way[0]});
    EXPECT_EQ(game.path.size(), 1u);
    EXPECT_EQ(game.children().size(), children);
    EXPECT_EQ(game.dotSprite->position(), dotPosition({0, 0}));
}

TEST_F(MazeTest, LinesRunFromTheMiddleOfOneCellToTheMiddleOfTheNext) {
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = withEveryPassageShut(driver);
    game.downOpen[0][0] = true;
    game.rightOpen[0][1] = true;
    game.fingerHold(11, 80);
    walk(driver, {{0, 1}, {1, 1}});
    ASSERT_EQ(game.path.size(), 3u);
    // The line of entry i joins cell i - 1 to cell i, so path[1] holds the downward line and
    // path[2] the one across. With top left anchors, the second starts one row, 16 pixels, lower
    // than the first: 78 and 62.
    engine::Sprite* down = game.path[1].line;
    engine::Sprite* across = game.path[2].line;
    EXPECT_EQ(down->displayFrame(), frame("maze_line_vert"));
    EXPECT_EQ(down->position(), (engine::Point{13, 78}));
    EXPECT_EQ(across->displayFrame(), frame("maze_line_horz"));
    EXPECT_EQ(across->position(), (engine::Point{13, 62}));
    for (engine::Sprite* line : {down, across}) {
        EXPECT_EQ(line->anchorPoint(), (engine::Point{0, 1}));
        EXPECT_EQ(line->zOrder(), 0);
    }
    // The dot stands above the lines that end under it.
    EXPECT_GT(game.dotSprite->zOrder(), across->zOrder());
}

struct SteerCase {
    bool rightOpen;
    bool downOpen;
    // The finger's position, not its offset: the offset is what remains after taking off (11, 80).
    int x;
    int y;
    Cell expected;
};

// From the start cell, whose steering point is (11, 80).
TEST_F(MazeTest, TheFingerStepsAlongItsLongerOffsetElseAlongTheOtherAxis) {
    // An offset must be more than 8 along one axis before anything happens: x = 20 is 9 off and
    // steps, x = 19 is 8 off and does not. Once that holds, the other axis needs no minimum: at
    // (12, 90) the way up is closed and a dx of 1 is enough to go right.
    const SteerCase cases[] = {
        {true, true, 20, 80, {1, 0}},  // right
        {true, true, 19, 80, {0, 0}},  // 8 off is still on the dot
        {true, true, 3, 88, {0, 0}},   // 8 off both ways
        {true, true, 11, 71, {0, 1}},  // down
        {true, true, 20, 71, {0, 1}},  // a tie goes vertical
        {true, true, 25, 75, {1, 0}},  // further right than down
        {true, true, 0, 80, {0, 1}},   // left is out of the maze; dy 0 counts as down
        {true, true, 11, 90, {0, 0}},  // up is out, and dx 0 counts as left
        {true, true, 12, 90, {1, 0}},  // up is out, dx 1 goes right
        {false, true, 40, 80, {0, 1}}, // a wall on the right
        {false, true, 40, 85, {0, 0}}, // a wall on the right, finger above
        {true, false, 11, 60, {0, 0}}, // a wall below, no dx
        {true, false, 13, 60, {1, 0}}, // a wall below, dx 2
        {false, false, 40, 40, {0, 0}},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.x << "," << c.y << ", right open "
                                        << c.rightOpen << ", down open " << c.downOpen);
        // Each case needs a new game, because a step moves the dot away from the start cell and
        // its steering point.
        MinigameDriver driver(minigameByIndex(MAZE_INDEX));
        MinigameMaze& game = withEveryPassageShut(driver);
        game.rightOpen[0][0] = c.rightOpen;
        game.downOpen[0][0] = c.downOpen;
        game.fingerHold(11, 80);
        game.fingerMove(c.x, c.y);
        EXPECT_EQ(dotCell(game), c.expected);
        EXPECT_EQ(game.path.size(), (c.expected == Cell{0, 0}) ? 1u : 2u);
    }
}

TEST_F(MazeTest, OnlyAFingerComingDownNearTheDotSteersIt) {
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = withEveryPassageShut(driver);
    game.rightOpen[0][0] = true;
    game.rightOpen[1][0] = true;
    game.downOpen[2][0] = true;
    // The area that takes hold around the start cell. The touch at x = 40 below is outside it and
    // the one at 29 just inside.
    EXPECT_EQ(game.targets[0].left, 0);
    EXPECT_EQ(game.targets[0].right, 30);
    EXPECT_EQ(game.targets[0].bottom, 60);
    EXPECT_EQ(game.targets[0].top, 90);

    // Far from the dot: no hold, and the drag that follows is not heard.
    game.fingerHold(40, 80);
    game.fingerMove(60, 80);
    EXPECT_EQ(game.path.size(), 1u);

    // A touch-down already steps, and the hold survives the target moving with the dot.
    game.fingerRelease();
    // With x at 29 the finger is 18 right of the steering point, enough for a step without any
    // drag.
    game.fingerHold(29, 80);
    EXPECT_EQ(dotCell(game), (Cell{1, 0}));
    // A reference, so the bounds read below follow the dot. While held, the target reaches 30
    // pixels each way from the steering point, cut to the box: around (27, 80) that is 0 to 57
    // across and 50 to 90 up.
    ClickTarget& target = game.targets[0];
    EXPECT_TRUE(target.held);
    EXPECT_EQ(target.left, 0);
    EXPECT_EQ(target.right, 57);
    EXPECT_EQ(target.bottom, 50);
    EXPECT_EQ(target.top, 90);
    // From (27, 80) the finger is 32 to the right, one step; from the new point (43, 80) the next
    // move is 16 right and 40 down, so the longer offset takes the dot down.
    game.fingerMove(59, 80);
    game.fingerMove(59, 40);
    EXPECT_EQ(dotCell(game), (Cell{2, 1}));
    EXPECT_EQ(target.left, 13);
    EXPECT_EQ(target.right, 73);
    // The steering point is now (43, 64): 64 - 30 = 34 below, while 64 + 30 = 94 is cut to 90.
    EXPECT_EQ(target.bottom, 34);
    EXPECT_EQ(target.top, 90);

    // Lifted and put down away from the dot, the finger steers nothing.
    game.fingerRelease();
    game.fingerHold(5, 80);
    game.fingerMove(5, 30);
    EXPECT_EQ(dotCell(game), (Cell{2, 1}));
}

// The tick sounds at most every other frame, for steps back too, and the first
// frames are quiet.
TEST_F(MazeTest, TheMoveTickSoundsAtMostEveryOtherFrame) {
    MinigameDriver driver(minigameByIndex(MAZE_INDEX));
    MinigameMaze& game = withEveryPassageShut(driver);
    game.rightOpen[0][0] = true;
    game.rightOpen[1][0] = true;
    game.fingerHold(11, 80);
    const Cell first{1, 0};
    const Cell second{2, 0};
    struct Move {
        int framesBefore;
        Cell to;
        // The running total of ticks after this move, not the ticks it adds.
        int ticks;
    };
    // The third move makes the first sound. The fourth comes in the same frame and the fifth one
    // frame later, so both are silent; the sixth, two frames after the sound, ticks again.
    const Move moves[] = {
        {1, first, 0}, {0, {0, 0}, 0}, {1, first, 1}, {0, second, 1},
        {1, first, 1}, {1, second, 2}, {2, first, 3}, {2, second, 4},
    };
    for (const Move& move : moves) {
        driver.stepFrames(move.framesBefore);
        SCOPED_TRACE(testing::Message() << "frame " << game.frameCount);
        moveFingerTo(game, move.to);
        EXPECT_EQ(dotCell(game), move.to);
        EXPECT_EQ(env.audio().timesPlayed("maze_move"), move.ticks);
    }
}

TEST_F(MazeTest, TheHeartBlinksInAfterFrame90AndIsFetchedByTheDotOnlyOnceShown) {
    srand48(11);
    MinigameDriver driver(minigameByIndex(MAZE_INDEX), false, true);
    MinigameMaze& game = maze(driver);
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_FALSE(game.oneUpByTouch);
    // These bounds keep the heart away from the start cell and out of the exit's row.
    EXPECT_GE(game.oneUpColumn, 2);
    EXPECT_GE(game.oneUpRow, 1);
    EXPECT_LE(game.oneUpRow, 3);
    EXPECT_EQ(game.oneUpSprite->zOrder(), 1);
    EXPECT_EQ(game.oneUpSprite->anchorPoint(), (engine::Point{0, 0}));
    Cell heart{game.oneUpColumn, game.oneUpRow};

    game.fingerHold(11, 80);
    std::vector<Cell> way = wayTo(game, heart);
    walk(driver, {way.begin() + 1, way.end()});
    ASSERT_EQ(dotCell(game), heart);
    // Guards the choice of seed: a way to the heart that led through the exit would have ended the
    // game first.
    ASSERT_FALSE(game.succeeded);
    // There is always time for the walk: a way has at most 19 cells, so 18 moves of two frames
    // take 36 frames.
    driver.stepFrames(89 - game.frameCount);
    EXPECT_FALSE(game.oneUpSprite->isVisible());
    driver.step();
    // The dot is already standing on the heart, yet at frame 90 nothing is collected; that comes
    // together with the heart's first appearance at 91.
    EXPECT_FALSE(game.oneUpSprite->isVisible());
    EXPECT_FALSE(game.oneUpCollected);
    driver.step();
    EXPECT_TRUE(game.oneUpSprite->isVisible());
    EXPECT_TRUE(game.oneUpCollected);
}

struct HeartFrame {
    int frame;
    bool visible;
    // From the heart's resting place.
    float bx;
    float by;
};

TEST_F(MazeTest, TheShownHeartBobsAPixelEachWayAndHidesOnTheWin) {
    srand48(11);
    MinigameDriver driver(minigameByIndex(MAZE_INDEX), false, true);
    MinigameMaze& game = maze(driver);
    engine::Point rest{static_cast<float>(16 * game.oneUpColumn + 9),
                       static_cast<float>(73 - 16 * game.oneUpRow)};
    // Must stay in rising order, since the loop steps by the difference from the current frame.
    // The samples sit around the changes: down a pixel from 101 to 102, right from 108 to 109, and
    // up again from 114 to 115. Offsets in the hidden rows are not compared.
    const HeartFrame frames[] = {
        {89, false, 0, 0},  {90, false, 0, 0},  {91, true, 1, 0},   {92, false, 0, 0},
        {99, true, 0, 0},   {100, true, 0, 0},  {101, true, 0, 0},  {102, true, 0, -1},
        {108, true, 0, -1}, {109, true, 1, -1}, {114, true, 1, -1}, {115, true, 1, 0},
        {120, true, 0, 0},  {126, true, 0, -1},
    };
    for (const HeartFrame& f : frames) {
        driver.stepFrames(f.frame - game.frameCount);
        SCOPED_TRACE(testing::Message() << "frame " << game.frameCount);
        ASSERT_EQ(game.oneUpSprite->isVisible(), f.visible);
        if (f.visible) {
            EXPECT_EQ(game.oneUpSprite->position(), rest + engine::Point(f.bx, f.by));
        }
    }
    // The dot has not left the start cell, so the heart being on show is not enough to collect it.
    EXPECT_FALSE(game.oneUpCollected);

    std::vector<Cell> way = wayTo(game, {game.exitColumn, 4});
    game.fingerHold(11, 80);
    walk(driver, {way.begin() + 1, way.end()});
    ASSERT_TRUE(game.succeeded);
    // The heart is hidden by the next frame's update, not by the winning move itself.
    driver.step();
    EXPECT_FALSE(game.oneUpSprite->isVisible());
}

// Whatever the player does, the minigame runs to one verdict and stays finished.
TEST_F(MazeTest, AnyInputEndsItExactlyOnce) {
    const PlayerHandling handlings[] = {
        {"nothing", [](MinigameDriver&, int) {}},
        {"a held finger",
         [](MinigameDriver& d, int frame) {
             if (frame == 1) {
                 d.minigame().fingerHold(11, 80);
             }
         }},
        {"a drag across the box",
         [](MinigameDriver& d, int frame) {
             if (frame == 1) {
                 d.minigame().fingerHold(11, 80);
             }
             // Sweeps x through multiples of 7 from 0 to 70 and y from 90 down to 3. At frame 12
             // that is 84 % 77 = 7 and 90 - 36 = 54.
             d.minigame().fingerMove(frame * 7 % 77, 90 - frame * 3 % 90);
         }},
        {"taps everywhere",
         [](MinigameDriver& d, int frame) {
             // The - 2 lets some taps fall at negative coordinates: x runs from -2 to 77 and y
             // from -2 to 92.
             d.minigame().fingerHold(frame * 13 % 80 - 2, frame * 29 % 95 - 2);
             d.minigame().fingerRelease();
         }},
        {"full tilt", [](MinigameDriver& d, int frame) { d.tilt = frame < 200 ? 90 : -90; }},
        {"shakes", [](MinigameDriver& d, int frame) { d.shaken = frame % 3 == 0; }},
    };
    for (bool offerHeart : {false, true}) {
        for (const PlayerHandling& handling : handlings) {
            SCOPED_TRACE(testing::Message() << handling.name << ", heart " << offerHeart);
            // Seeding inside the loop gives every handling the same random sequence, whatever the
            // previous game used up.
            srand48(9);
            // One flag sets both the countdown's side and the heart, so the two are varied
            // together.
            MinigameDriver driver(minigameByIndex(MAZE_INDEX), offerHeart, offerHeart);
            Minigame& game = driver.minigame();
            int finishedOn = playCountingTheEnd(driver, handling);
            EXPECT_GT(finishedOn, 0);
            EXPECT_LE(finishedOn, Minigame::TIME_LIMIT + 1);
            EXPECT_FALSE(game.soundLoopPlaying);
        }
    }
}

TEST_F(MazeTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        // Skipping also leaves the test here, so nothing below runs without the picture resources.
        GTEST_SKIP() << "resources not built";
    }
    for (bool countdownOnLeft : {false, true}) {
        srand48(5);
        MinigameDriver driver(minigameByIndex(MAZE_INDEX), countdownOnLeft, true);
        MinigameMaze& game = maze(driver);
        std::string side = countdownOnLeft ? "left" : "right";
        EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "maze_start_" + side + ".png"));
        std::vector<Cell> way = wayTo(game, {game.exitColumn, 4});
        game.fingerHold(11, 80);
        // Leaves out the exit cell: reaching it would end the game long before frame 110.
        walk(driver, {way.begin() + 1, way.end() - 1});
        // By frame 110 the heart has finished blinking in, so the picture can show it along with
        // the drawn route.
        driver.stepFrames(110 - game.frameCount);
        EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "maze_midway_" + side + ".png"));
    }
}

} // namespace
