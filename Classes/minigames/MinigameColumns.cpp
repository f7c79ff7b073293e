#include "minigames/MinigameColumns.h"

#include "common/Helpers.h"

namespace {
constexpr int COLOURS = 4;
// The gem frame of each colour; its flashing frame is HIGHLIGHT_STEP further.
constexpr std::array<int, COLOURS> GEM_FRAMES{1, 3, 4, 5};
constexpr int HIGHLIGHT_STEP = 6;

constexpr float CELL_SIZE = 12;
constexpr engine::Point GRID_ORIGIN{3, 6};
constexpr engine::Point PAIR_GLOW_AT{-1, -1};
constexpr int PAIR_Z = 1;

// Five gems land on random columns; a column of at most two may get one more.
constexpr int STARTING_GEMS = 5;
constexpr int LOW_COLUMN = 2;

// A gem with this many orthogonal neighbours of its colour starts a match.
constexpr int MATCH_NEIGHBOURS = 2;

constexpr int SPAWN_COLUMN = 2;
constexpr int HALF_CELL = 6;
// The pair falls half a cell every this many frames.
constexpr int DESCEND_EVERY = 8;
constexpr int MAX_SIDEWAYS_STEPS = 5;
// The finger picks the column whose gems lie 3 pixels to the left of it.
constexpr int FINGER_LEAD = 6;

// A match flashes for this many frames, then hides until it is removed.
constexpr int FLASH_FRAMES = 15;
constexpr int MATCH_FRAMES = 17;

bool isInGrid(int column, int row) {
    return column >= 0 && column < MinigameColumns::COLUMNS && row >= 0 &&
           row < MinigameColumns::ROWS;
}

engine::Point cellPosition(int column, int row) {
    return GRID_ORIGIN + engine::Point{CELL_SIZE * static_cast<float>(column),
                                       CELL_SIZE * static_cast<float>(row)};
}
} // namespace

engine::RefPtr<MinigameColumns> MinigameColumns::make() {
    return makeMinigame<MinigameColumns>();
}

void MinigameColumns::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    addSprite(this, "columns_bg", {0, 0});
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = 0; row < ROWS; ++row) {
            cellAt(column, row) = Cell{.column = column, .row = row};
        }
    }
    makeAnimation("columns_gem_", 1, 6, "columns_gem");
    pileStartingGems();
    breakUpStartingMatches();
    createFalling();
}

// Once the verdict is in, the board stands still under the box's static.
void MinigameColumns::advance() {
    if (!succeeded || finished) {
        return;
    }
    if (matching) {
        advanceMatch();
        return;
    }
    steerTowardFinger();
    if (frameCount % DESCEND_EVERY == 0) {
        descend();
    }
    if (!matching && isOccupied(fallingColumn, fallingRow)) {
        succeeded = false;
        terminate();
    }
}

std::string MinigameColumns::frameNameForColour(int colour, bool highlighted) {
    int frame = GEM_FRAMES[colour >= 0 && colour < COLOURS ? static_cast<size_t>(colour) : 0];
    return "columns_gem_" + toString<int>(highlighted ? frame + HIGHLIGHT_STEP : frame);
}

void MinigameColumns::addCell(int column, int row, int colour) {
    if (!isInGrid(column, row) || cellAt(column, row).occupied) {
        return;
    }
    Cell& cell = cellAt(column, row);
    cell.occupied = true;
    cell.colour = colour;
    cell.sprite =
        addSprite(this, frameNameForColour(colour, false).c_str(), cellPosition(column, row));
}

void MinigameColumns::removeCell(int column, int row) {
    Cell& cell = cellAt(column, row);
    cell.occupied = false;
    cell.marked = false;
    if (cell.sprite) {
        cell.sprite->removeFromParent(true);
        cell.sprite = nullptr;
    }
}

MinigameColumns::Cell& MinigameColumns::cellAt(int column, int row) {
    return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// Cells outside the grid, above its top too, are free.
bool MinigameColumns::isOccupied(int column, int row) {
    return isInGrid(column, row) && cellAt(column, row).occupied;
}

std::vector<MinigameColumns::Cell*> MinigameColumns::occupiedNeighbours(const Cell& cell) {
    constexpr std::array<engine::Point, 4> SIDES{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    std::vector<Cell*> neighbours;
    for (engine::Point side : SIDES) {
        int column = cell.column + static_cast<int>(side.x);
        int row = cell.row + static_cast<int>(side.y);
        if (isOccupied(column, row)) {
            neighbours.push_back(&cellAt(column, row));
        }
    }
    return neighbours;
}

int MinigameColumns::sameColourNeighbours(const Cell& cell) {
    int count = 0;
    for (const Cell* neighbour : occupiedNeighbours(cell)) {
        count += neighbour->colour == cell.colour ? 1 : 0;
    }
    return count;
}

void MinigameColumns::showColour(Cell& cell, bool highlighted) {
    cell.sprite->setDisplayFrame(engine::SpriteFrameCache::shared().spriteFrameByName(
        frameNameForColour(cell.colour, highlighted)));
}

void MinigameColumns::pileStartingGems() {
    std::array<int, COLUMNS> heights{};
    for (int i = 0; i < STARTING_GEMS; ++i) {
        ++heights[static_cast<size_t>(randomInt(COLUMNS))];
    }
    for (int& height : heights) {
        if (randomInt(2) == 1 && height <= LOW_COLUMN) {
            ++height;
        }
    }
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = 0; row < heights[static_cast<size_t>(column)]; ++row) {
            addCell(column, row, randomInt(COLOURS));
        }
    }
}

// Each gem is judged by the colours its neighbours have by then, so a gem
// fixed early may still end up beside a later one of its colour.
void MinigameColumns::breakUpStartingMatches() {
    for (auto& column : cells) {
        for (Cell& cell : column) {
            if (cell.occupied && sameColourNeighbours(cell) >= MATCH_NEIGHBOURS) {
                recolourWithoutMatch(cell);
            }
        }
    }
}

// Picks one of the colours at most one neighbour has.
void MinigameColumns::recolourWithoutMatch(Cell& cell) {
    std::array<int, COLOURS> counts{};
    for (const Cell* neighbour : occupiedNeighbours(cell)) {
        ++counts[static_cast<size_t>(neighbour->colour)];
    }
    std::vector<int> choices;
    for (int colour = 0; colour < COLOURS; ++colour) {
        if (counts[static_cast<size_t>(colour)] < MATCH_NEIGHBOURS) {
            choices.push_back(colour);
        }
    }
    cell.colour = choices[static_cast<size_t>(randomInt(static_cast<int>(choices.size())))];
    showColour(cell, false);
}

engine::Point MinigameColumns::fallingPosition() const {
    return cellPosition(fallingColumn, fallingRow) +
           engine::Point{0, static_cast<float>(fallingOffset)};
}

void MinigameColumns::createFalling() {
    fallingColumn = SPAWN_COLUMN;
    fallingRow = ROWS - 1;
    fallingOffset = HALF_CELL;
    topColour = randomInt(COLOURS);
    bottomColour = randomInt(COLOURS);
    engine::RefPtr<engine::Node> pair = engine::Node::create();
    pair->setPosition(fallingPosition());
    addChild(pair, PAIR_Z);
    fallingNode = pair.get();
    addSprite(fallingNode, "columns_alivebg", PAIR_GLOW_AT);
    fallingGems[0] =
        addSprite(fallingNode, frameNameForColour(bottomColour, false).c_str(), {0, 0});
    fallingGems[1] =
        addSprite(fallingNode, frameNameForColour(topColour, false).c_str(), {0, CELL_SIZE});
}

void MinigameColumns::advanceMatch() {
    ++matchFrames;
    if (matchFrames <= MATCH_FRAMES) {
        flashMatch();
        return;
    }
    deleteAndDrop();
    matching = false;
    searchForThrees();
    if (!matching) {
        createFalling();
    }
}

void MinigameColumns::flashMatch() {
    for (auto& column : cells) {
        for (Cell& cell : column) {
            if (!cell.occupied || !cell.marked) {
                continue;
            }
            if (matchFrames <= FLASH_FRAMES) {
                showColour(cell, frameCount % 2 == 0);
            } else {
                cell.sprite->setVisible(false);
            }
        }
    }
}

void MinigameColumns::steerTowardFinger() {
    const ClickTarget& finger = targets[0];
    if (!finger.held) {
        return;
    }
    int wanted = (finger.lastX - FINGER_LEAD) / static_cast<int>(CELL_SIZE);
    int direction = fallingColumn >= wanted ? -1 : 1;
    bool moved = false;
    for (int step = 0; step < MAX_SIDEWAYS_STEPS && fallingColumn != wanted; ++step) {
        if (!horizontal(direction)) {
            break;
        }
        moved = true;
    }
    if (moved) {
        playSfx("columns_sideways", false);
    }
}

// While the pair hangs half a cell up it also reaches into the row above its upper gem.
bool MinigameColumns::horizontal(int direction) {
    int column = fallingColumn + (direction > 0 ? 1 : -1);
    if (column < 0 || column >= COLUMNS) {
        return false;
    }
    int highest = fallingRow + (fallingOffset > 0 ? 2 : 1);
    for (int row = fallingRow; row <= highest; ++row) {
        if (isOccupied(column, row)) {
            return false;
        }
    }
    fallingColumn = column;
    fallingNode->setPosition(fallingPosition());
    return true;
}

void MinigameColumns::descend() {
    if (fallingOffset > 0) {
        movePair(fallingRow, 0);
    } else if (fallingRow > 0 && !isOccupied(fallingColumn, fallingRow - 1)) {
        movePair(fallingRow - 1, HALF_CELL);
    } else {
        land();
    }
}

void MinigameColumns::movePair(int row, int offset) {
    fallingRow = row;
    fallingOffset = offset;
    fallingNode->setPosition(fallingPosition());
    playSfx("columns_down", false);
}

// A pair landing on the top row keeps only its lower gem.
void MinigameColumns::land() {
    playSfx("contact", false);
    addCell(fallingColumn, fallingRow, bottomColour);
    addCell(fallingColumn, fallingRow + 1, topColour);
    fallingNode->removeFromParent(true);
    fallingNode = nullptr;
    fallingGems = {};
    searchForThrees();
    if (!matching) {
        createFalling();
    }
}

void MinigameColumns::searchForThrees() {
    for (auto& column : cells) {
        for (Cell& cell : column) {
            if (cell.occupied && !cell.marked && sameColourNeighbours(cell) >= MATCH_NEIGHBOURS) {
                cell.marked = true;
                matching = true;
                matchFrames = 0;
            }
        }
    }
    if (matching) {
        playSfx("columns_match", false);
    }
    spreadMatch();
}

// The match takes in every gem connected to it through its colour.
void MinigameColumns::spreadMatch() {
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto& column : cells) {
            for (Cell& cell : column) {
                if (!cell.occupied || !cell.marked) {
                    continue;
                }
                for (Cell* neighbour : occupiedNeighbours(cell)) {
                    if (neighbour->colour == cell.colour && !neighbour->marked) {
                        neighbour->marked = true;
                        changed = true;
                    }
                }
            }
        }
    }
}

// Going down from the top, so the gems that drop are never marked themselves.
void MinigameColumns::deleteAndDrop() {
    for (int column = 0; column < COLUMNS; ++column) {
        for (int row = ROWS - 1; row >= 0; --row) {
            if (cellAt(column, row).marked) {
                removeCell(column, row);
                dropCellsAbove(column, row);
            }
        }
    }
}

// Only gems move down: an empty cell above stays empty instead of bringing
// down the colour of a gem that has long gone.
void MinigameColumns::dropCellsAbove(int column, int row) {
    for (int above = row + 1; above < ROWS; ++above) {
        Cell& cell = cellAt(column, above);
        if (cell.occupied) {
            addCell(column, above - 1, cell.colour);
            removeCell(column, above);
        }
    }
}
