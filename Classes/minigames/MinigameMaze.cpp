#include "minigames/MinigameMaze.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int CELL = 16;
// Where cell (0, 0) has its top-left corner; rows count down the box.
constexpr int GRID_LEFT = 7;
constexpr int GRID_TOP = 84;
constexpr int SEED_COLUMN = 1;
constexpr int SEED_ROW = 2;
constexpr int CELLS_IN_MAZE = MinigameMaze::COLUMNS * MinigameMaze::ROWS - 1;

// The desk under the paper, seen where the paper is cut away for the countdown.
constexpr engine::Color4B DESK_COLOUR{128, 46, 46, 255};
// The paper is symmetric about the maze, so that mirrored it cuts away the other corner.
constexpr engine::Point PAPER_POSITION{-1, 0};

// A finger this close to the point the dot steers from does not move it.
constexpr int DEAD_ZONE = 8;
constexpr int STEER_X = 11;
constexpr int STEER_Y = 80;
constexpr int TARGET_LEFT = -19;
constexpr int TARGET_RIGHT = 41;
constexpr int TARGET_BOTTOM = 50;
constexpr int TARGET_TOP = 110;
constexpr ClickTarget START_TARGET{.left = 0, .right = 30, .bottom = 60, .top = 90};

constexpr int DOT_X = 10;
constexpr int DOT_Y = 81;
// A line's top-left corner from its cell's column and row.
constexpr int VERTICAL_LINE_X = 13;
constexpr int HORIZONTAL_LINE_X = -3;
constexpr int LINE_Y = 78;
constexpr int ARROW_X = 10;
constexpr float ARROW_Y = 14;
constexpr int MOVE_SOUND_GAP = 1;
constexpr int FRAMES_SHOWING_WIN = 10;

constexpr int HEART_X = 9;
constexpr int HEART_Y = 73;
constexpr int HEART_BLINK_FROM = 90;
constexpr int HEART_STEADY_FROM = 100;
constexpr int BOB_PERIOD = 24;
constexpr int BOB_HALF = 12;
constexpr int BOB_PHASE = 6;

float cellLeft(int column) {
    return static_cast<float>(CELL * column + GRID_LEFT);
}

float cellTop(int row) {
    return static_cast<float>(GRID_TOP - CELL * row);
}

const char* cellFrame(bool right, bool down) {
    if (right && down) {
        return "maze_cell_both";
    }
    if (right) {
        return "maze_cell_right";
    }
    return down ? "maze_cell_down" : "maze_cell_none";
}

// +1 or -1 toward a positive or a non-positive difference.
int towards(bool positive) {
    return positive ? 1 : -1;
}
} // namespace

engine::RefPtr<MinigameMaze> MinigameMaze::make() {
    return makeMinigame<MinigameMaze>();
}

// Hidden in a cell of the right half, away from the way in; the dot has to fetch it.
bool MinigameMaze::add1Up() {
    oneUpSprite = addSprite(this, "maze_1up", {0, 0}, 1);
    oneUpColumn = randomInt(2) + 2;
    oneUpRow = randomInt(3) + 1;
    oneUpSprite->setPosition(static_cast<float>(CELL * oneUpColumn + HEART_X),
                             static_cast<float>(HEART_Y - CELL * oneUpRow));
    oneUpSprite->setVisible(false);
    oneUpByTouch = false;
    return true;
}

void MinigameMaze::setup() {
    addChild(
        engine::LayerColor::create(DESK_COLOUR, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT));
    addSprite(this, "maze_paper", PAPER_POSITION)->setFlipX(countdownOnLeft);
    generateMaze();
    addCells();

    exitColumn = randomInt(2) + 1;
    exitRow = ROWS - 1;
    arrowSprite = addSprite(this, "maze_arrow",
                            {static_cast<float>(CELL * exitColumn + ARROW_X), ARROW_Y}, 0, {0, 1});
    // Above the lines, which end under its middle.
    dotSprite = addSprite(this, "maze_dot", {DOT_X, DOT_Y}, 1, {0, 1});
    path = {MazeMovement{}};

    targets[0] = START_TARGET;
    framesSinceWin = 0;
    lastMoveSoundFrame = 0;
}

void MinigameMaze::advance() {
    if (succeeded && ++framesSinceWin > FRAMES_SHOWING_WIN) {
        terminate();
    }
    if (oneUpSprite) {
        advanceHeart();
    }
}

void MinigameMaze::holdTarget(int target, int x, int y) {
    moveTarget(target, x, y);
}

// One step at most per call: toward the finger along the axis it is
// further off, else along the other one. Touches still arrive while the
// static covers a finished box; a lost maze must not be solved then.
void MinigameMaze::moveTarget(int, int x, int y) {
    if (succeeded || finished) {
        return;
    }
    const MazeMovement& end = path.back();
    int dx = x - (CELL * end.column + STEER_X);
    int dy = y - (STEER_Y - CELL * end.row);
    if (std::abs(dx) <= DEAD_ZONE && std::abs(dy) <= DEAD_ZONE) {
        return;
    }
    int sideways = end.column + towards(dx > 0);
    int vertical = end.row - towards(dy > 0);
    if (std::abs(dx) > std::abs(dy)) {
        if (isOpen(end.column, end.row, sideways, end.row)) {
            step(sideways, end.row);
        } else if (isOpen(end.column, end.row, end.column, vertical)) {
            step(end.column, vertical);
        }
        return;
    }
    sideways = end.column + towards(dx >= 1);
    if (isOpen(end.column, end.row, end.column, vertical)) {
        step(end.column, vertical);
    } else if (isOpen(end.column, end.row, sideways, end.row)) {
        step(sideways, end.row);
    }
}

void MinigameMaze::generateMaze() {
    rightOpen = {};
    downOpen = {};
    Visited visited{};
    visited[SEED_COLUMN][SEED_ROW] = true;
    for (int cells = 1; cells < CELLS_IN_MAZE; cells += 1) {
        std::vector<newAssign> candidates = candidatePassages(visited);
        newAssign passage;
        do {
            passage =
                candidates[static_cast<size_t>(randomInt(static_cast<int>(candidates.size())))];
        } while (leadsIntoMissingCell(passage));
        auto column = static_cast<size_t>(passage.column);
        auto row = static_cast<size_t>(passage.row);
        visited[column][row] = true;
        if (passage.horizontal) {
            rightOpen[column][row] = true;
            visited[column + 1][row] = true;
        } else {
            downOpen[column][row] = true;
            visited[column][row + 1] = true;
        }
    }
}

bool MinigameMaze::isMissingCell(int column, int row) const {
    return row == ROWS - 1 && column == (countdownOnLeft ? 0 : COLUMNS - 1);
}

// Every closed passage between an unvisited cell and a visited one, cell by
// cell, column by column. The missing cell is never visited, so its own
// passages are among them.
std::vector<MinigameMaze::newAssign> MinigameMaze::candidatePassages(const Visited& visited) const {
    std::vector<newAssign> candidates;
    auto isVisited = [&visited](int column, int row) {
        return visited[static_cast<size_t>(column)][static_cast<size_t>(row)];
    };
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (isVisited(c, r)) {
                continue;
            }
            if (c > 0 && isVisited(c - 1, r)) {
                candidates.push_back({c - 1, r, true});
            }
            if (c < COLUMNS - 1 && isVisited(c + 1, r)) {
                candidates.push_back({c, r, true});
            }
            if (r > 0 && isVisited(c, r - 1)) {
                candidates.push_back({c, r - 1, false});
            }
            if (r < ROWS - 1 && isVisited(c, r + 1)) {
                candidates.push_back({c, r, false});
            }
        }
    }
    return candidates;
}

bool MinigameMaze::leadsIntoMissingCell(const newAssign& passage) const {
    if (passage.horizontal) {
        return isMissingCell(passage.column, passage.row) ||
               isMissingCell(passage.column + 1, passage.row);
    }
    return isMissingCell(passage.column, passage.row + 1);
}

void MinigameMaze::addCells() {
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            if (isMissingCell(c, r)) {
                continue;
            }
            bool right =
                c < COLUMNS - 1 && rightOpen[static_cast<size_t>(c)][static_cast<size_t>(r)];
            bool down = r < ROWS - 1 && downOpen[static_cast<size_t>(c)][static_cast<size_t>(r)];
            addSprite(this, cellFrame(right, down), {cellLeft(c), cellTop(r)}, 0, {0, 1});
        }
    }
}

// Blinks in from frame 90, steady from 100, bobbing a pixel; the dot collects it by
// standing in its cell.
void MinigameMaze::advanceHeart() {
    int f = frameCount;
    bool visible = !succeeded && (f >= HEART_STEADY_FROM || (f >= HEART_BLINK_FROM && f % 2 == 1));
    oneUpSprite->setVisible(visible);
    if (!visible) {
        return;
    }
    const MazeMovement& end = path.back();
    if (end.column == oneUpColumn && end.row == oneUpRow) {
        oneUpCollected = true;
    }
    int bx = f % BOB_PERIOD > BOB_HALF ? 1 : 0;
    // Before frame 6 the remainder is negative, and counts as the low half.
    int by = (f - BOB_PHASE) % BOB_PERIOD <= BOB_HALF ? -1 : 0;
    oneUpSprite->setPosition(static_cast<float>(CELL * oneUpColumn + HEART_X + bx),
                             static_cast<float>(HEART_Y - CELL * oneUpRow + by));
}

bool MinigameMaze::isOpen(int column, int row, int toColumn, int toRow) const {
    if (toColumn < 0 || toColumn >= COLUMNS || toRow < 0 || toRow >= ROWS) {
        return false;
    }
    if (toRow == row) {
        return rightOpen[static_cast<size_t>(std::min(column, toColumn))][static_cast<size_t>(row)];
    }
    return downOpen[static_cast<size_t>(column)][static_cast<size_t>(std::min(row, toRow))];
}

// Back onto the previous cell erases the last line; anywhere else draws a new one.
void MinigameMaze::step(int toColumn, int toRow) {
    bool backwards = path.size() >= 2 && path[path.size() - 2].column == toColumn &&
                     path[path.size() - 2].row == toRow;
    if (backwards) {
        path.back().line->removeFromParent(true);
        path.pop_back();
    } else {
        addLine(toColumn, toRow);
    }
    dotSprite->setPosition(static_cast<float>(CELL * toColumn + DOT_X),
                           static_cast<float>(DOT_Y - CELL * toRow));
    aimTargetAt(toColumn, toRow);
    if (toColumn == exitColumn && toRow == exitRow) {
        win();
        return;
    }
    if (frameCount > lastMoveSoundFrame + MOVE_SOUND_GAP) {
        playSfx("maze_move", false);
        lastMoveSoundFrame = frameCount;
    }
}

void MinigameMaze::addLine(int toColumn, int toRow) {
    const MazeMovement& from = path.back();
    engine::Sprite* line = nullptr;
    if (toColumn == from.column) {
        auto top = static_cast<float>(LINE_Y - CELL * std::min(from.row, toRow));
        line =
            addSprite(this, "maze_line_vert",
                      {static_cast<float>(CELL * from.column + VERTICAL_LINE_X), top}, 0, {0, 1});
    } else {
        auto left = static_cast<float>(CELL * std::max(from.column, toColumn) + HORIZONTAL_LINE_X);
        line = addSprite(this, "maze_line_horz",
                         {left, static_cast<float>(LINE_Y - CELL * from.row)}, 0, {0, 1});
    }
    path.push_back({toColumn, toRow, line});
}

// The finger keeps its hold; only the square it must come down in follows the dot.
void MinigameMaze::aimTargetAt(int column, int row) {
    ClickTarget& target = targets[0];
    target.left = CELL * column + TARGET_LEFT;
    target.right = CELL * column + TARGET_RIGHT;
    target.bottom = TARGET_BOTTOM - CELL * row;
    target.top = TARGET_TOP - CELL * row;
    target.limit();
}

void MinigameMaze::win() {
    ending = true;
    succeeded = true;
    arrowSprite->setVisible(false);
    playSfx("maze_finish", false);
}
