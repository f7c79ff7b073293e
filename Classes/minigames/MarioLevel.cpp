/*
 * Builds a random runner level as a grid of solid blocks and answers questions about it.
 * generate() walks the columns once from left to right, and a Terrain value carries the ground
 * height and what is left of the run, pit or platform, so each column depends on those before it.
 * Pit columns are skipped and stay empty; the others go through fillRunColumn().
 */
#include "minigames/MarioLevel.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
constexpr int FIRST_GROUND_ROW = 6;
constexpr int FIRST_RUN_LEAST = 10;
constexpr int FIRST_RUN_SPREAD = 7;
constexpr int RUN_LEAST = 10;
constexpr int RUN_SPREAD = 5;
// A run that would end past this column goes on to the end of the level.
constexpr int LAST_PIT_COLUMN = 44;
// Far more than 52 columns, so such a run never counts down to 7 or 5 and gets no platform or
// step.
constexpr int ENDLESS_RUN = 10000;
// Counted down from the run's length: a platform may start with 7 columns
// of the run left, the ground may step down with 5 left.
constexpr int RUN_LEFT_AT_PLATFORM = 7;
constexpr int RUN_LEFT_AT_STEP = 5;
constexpr int PLATFORM_ABOVE_GROUND = 3;
constexpr int PLATFORM_LEAST_LENGTH = 2;
constexpr int PLATFORM_LENGTH_SPREAD = 3;
constexpr int LOWEST_STEP_DOWN_FROM = 4;
constexpr int LOWEST_WIDE_PIT_FROM = 2;
constexpr int HIGHEST_STEP_UP_FROM = 6;

bool coinFlip() {
    return randomFloat(0, 1) > 0.5f;
}
} // namespace

void MarioLevel::generate() {
    blocks = {};
    pitColumns.clear();
    Terrain terrain{.groundRow = FIRST_GROUND_ROW,
                    .runLeft = randomInt(FIRST_RUN_SPREAD) + FIRST_RUN_LEAST};
    for (int column = 0; column < COLUMNS; ++column) {
        if (terrain.pitLeft > 0) {
            --terrain.pitLeft;
            continue;
        }
        if (terrain.runLeft == 0) {
            // The pit's first column is this one, so it is left empty.
            startPit(terrain, column);
            --terrain.pitLeft;
            continue;
        }
        fillRunColumn(terrain, column);
    }
}

bool MarioLevel::isSolid(int column, int row) const {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) {
        return false;
    }
    return blocks[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

int MarioLevel::solidBlocksAhead(int column, int row, int most) const {
    int count = 0;
    while (count < most && isSolid(column + count + 1, row)) {
        ++count;
    }
    return count;
}

int MarioLevel::cellAt(float coordinate) {
    // Rounds down, not towards zero: -1 gives cell -1, outside the grid, where a plain cast would
    // give 0.
    return static_cast<int>(std::floor(coordinate / static_cast<float>(BLOCK_SIZE)));
}

// The run is counted down first, so a run of 10 sees 9 to 0 and may get its platform in its third
// column and its step in its fifth. The top row is read after the step, so the step already lowers
// this column.
void MarioLevel::fillRunColumn(Terrain& terrain, int column) {
    --terrain.runLeft;
    startPlatformOrStep(terrain);
    int top = terrain.groundRow;
    int bottom = terrain.ledge ? top - terrain.ledgeThickness + 1 : 0;
    auto& rows = blocks[static_cast<size_t>(column)];
    for (int row = bottom; row <= top; ++row) {
        rows[static_cast<size_t>(row)] = true;
    }
    if (terrain.platformLeft > 0) {
        rows[static_cast<size_t>(terrain.platformRow)] = true;
        --terrain.platformLeft;
    }
}

void MarioLevel::startPlatformOrStep(Terrain& terrain) const {
    if (terrain.runLeft == RUN_LEFT_AT_PLATFORM && coinFlip()) {
        // From ground row 6 this gives 9 or 10, and 10 is above the grid, so no platform is made
        // then.
        terrain.platformRow = terrain.groundRow + PLATFORM_ABOVE_GROUND + randomInt(2);
        if (terrain.platformRow < ROWS) {
            terrain.platformLeft = randomInt(PLATFORM_LENGTH_SPREAD) + PLATFORM_LEAST_LENGTH;
        }
    }
    if (terrain.runLeft == RUN_LEFT_AT_STEP && coinFlip() &&
        terrain.groundRow >= LOWEST_STEP_DOWN_FROM) {
        --terrain.groundRow;
        // Thinning keeps the underside level: rows 5 and 6 become row 5 alone.
        if (terrain.ledge && terrain.ledgeThickness > 1) {
            --terrain.ledgeThickness;
        }
    }
}

void MarioLevel::startPit(Terrain& terrain, int column) {
    pitColumns.push_back(column);
    terrain.runLeft = randomInt(RUN_SPREAD) + RUN_LEAST;
    if (column + terrain.runLeft > LAST_PIT_COLUMN) {
        terrain.runLeft = ENDLESS_RUN;
    }
    // A pit two columns wide always lands one row lower. Ground never falls below row 1, so a
    // ledge two blocks thick still has its bottom at row 0 or above.
    if (coinFlip() && terrain.groundRow >= LOWEST_WIDE_PIT_FROM) {
        --terrain.groundRow;
        terrain.pitLeft = 2;
    } else {
        terrain.pitLeft = 1;
        if (coinFlip() && terrain.groundRow <= HIGHEST_STEP_UP_FROM) {
            ++terrain.groundRow;
        }
    }
    terrain.ledge = coinFlip();
    terrain.ledgeThickness = randomInt(2) + 1;
}
