/*
 * Runs the shooting game one frame at a time. The formation shares one x, swarmX, which march
 * changes and the sprites take up in turn. A hit only clears entries in `alive`; advanceExplosions
 * then plays the blast and finally nulls the sprite pointer, so an invader is living, exploding or
 * gone. The order inside advance matters, since advanceHeart has to see a dead cell while its
 * sprite still exists.
 */
#include "minigames/MinigameInvaders.h"

#include "common/Helpers.h"

#include <cmath>
#include <string>

namespace {
constexpr const char* SHIP_ANIMATION = "invaders_ship";
constexpr const char* EXPLOSION_ANIMATION = "invaders_enemy";
constexpr std::array<const char*, MinigameInvaders::ROWS> ROW_PREFIXES = {
    "invader_yellow_", "invader_green_", "invader_blue_"};
constexpr std::array<const char*, MinigameInvaders::ROWS> HEART_FRAMES = {
    "invaders_1up_yellow", "invaders_1up_green", "invaders_1up_blue"};
constexpr int INVADER_LOOKS = 20;

constexpr float SHIP_Y = 25;
constexpr float SHIP_START_X = 20;
constexpr int SHIP_MIN_X = 5;
constexpr int SHIP_MAX_X = 72;
constexpr int SHOT_COOL_DOWN = 4;
constexpr float BULLET_OFFSET_X = -1.5f;
constexpr float BULLET_SPEED = 5;
constexpr float BULLET_TOP = 95;
constexpr float HIT_REACH_X = 8;
constexpr float HIT_REACH_Y = 10;
// randomInt(10) giving this spares a neighbour of a struck invader.
constexpr int NEIGHBOUR_SPARED = 9;

constexpr float SWARM_START_X = 40.5f;
constexpr float GRID_LEFT = 18.5f;
constexpr float GRID_TOP = 82.5f;
constexpr float CELL_SIZE = 11;
// A cell's x relative to swarmX: the middle column sits on it.
constexpr float SWARM_OFFSET = -22;
constexpr int MARCH_PERIOD = 15;
constexpr float MARCH_STEP = 2;
constexpr float TURN_RIGHT_EDGE = 50;
constexpr float TURN_LEFT_EDGE = 27;
constexpr float DROP_STEP = 4;

constexpr int EXPLOSION_FRAMES = 15;
constexpr int FRAMES_PER_EXPLOSION_PICTURE = 4;
constexpr float HEART_FALL = 2;
// The minigame waits for a falling heart until it is this far below the box.
constexpr float HEART_GONE_Y = -10;

int cellOf(int column, int row) {
    return column * MinigameInvaders::ROWS + row;
}

bool insideGrid(int column, int row) {
    return column >= 0 && column < MinigameInvaders::COLUMNS && row >= 0 &&
           row < MinigameInvaders::ROWS;
}
} // namespace

engine::RefPtr<MinigameInvaders> MinigameInvaders::make() {
    return makeMinigame<MinigameInvaders>();
}

// The row drawn here picks both the heart's picture and, with the column, the invader that hides
// it. advanceHeart does nothing while oneUpSprite is null.
bool MinigameInvaders::add1Up() {
    oneUpColumn = randomInt(COLUMNS);
    oneUpRow = randomInt(ROWS);
    oneUpSprite =
        addSprite(this, HEART_FRAMES[static_cast<size_t>(oneUpRow)], {0, 0}, 0, {0.5f, 0.5f});
    oneUpSprite->setVisible(false);
    oneUpByTouch = false;
    return true;
}

void MinigameInvaders::setup() {
    targets[0] = FULL_CLICK_TARGET;
    direction = 1;

    addSprite(this, "invaders_bg", {0, 0}, -1);

    makeAnimation("invaders_ship", 1, 2, SHIP_ANIMATION);
    makeAnimation("invaders_enemy", 1, 4, EXPLOSION_ANIMATION);
    ship = addSprite(this, "invaders_ship1", {SHIP_START_X, SHIP_Y}, 0, {0.5f, 0.5f});

    swarmX = SWARM_START_X;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            std::string frame = ROW_PREFIXES[static_cast<size_t>(row)] +
                                toString<int>(randomInt(INVADER_LOOKS) + 1);
            // Agrees with march: column 0 stands at 18.5, which is also 0 - 22 + 40.5, so no
            // invader jumps when its first turn comes.
            engine::Point cellCentre(GRID_LEFT + CELL_SIZE * static_cast<float>(column),
                                     GRID_TOP - CELL_SIZE * static_cast<float>(row));
            size_t cell = static_cast<size_t>(cellOf(column, row));
            invaders[cell] = addSprite(this, frame.c_str(), cellCentre, 0, {0.5f, 0.5f});
            alive[cell] = true;
            explodeFrames[cell] = 0;
        }
    }
    bullets.clear();
    framesSinceShot = 0;
}

void MinigameInvaders::advance() {
    animateSprite(ship, SHIP_ANIMATION, frameCount % 4 >= 2 ? 1 : 0);
    march();
    turnAtTheEdges();
    bool hit = advanceBullets();
    ++framesSinceShot;
    // Runs after all bullets have moved, so lone survivors are judged on the frame's full losses.
    if (hit) {
        killIsolatedInvaders();
        playSfx("invaders_explode", false);
    }
    advanceExplosions();
    advanceHeart();

    bool cleared = !anyAlive();
    succeeded = cleared;
    ending = cleared;
    // Clearing the block counts as success at once, but a falling heart holds the ending back so
    // the ship can still catch it. From the top row at 82.5 it takes 47 steps of 2 to pass -10.
    if (oneUpSprite && oneUpSprite->isVisible() && oneUpSprite->position().y > HEART_GONE_Y) {
        ending = false;
    }
}

void MinigameInvaders::holdTarget(int target, int x, int y) {
    // The ship moves first, even when the shot is refused, so a bullet leaves from the ship's new
    // place.
    moveTarget(target, x, y);
    if (framesSinceShot < SHOT_COOL_DOWN) {
        return;
    }
    engine::Point muzzle(ship->position().x + BULLET_OFFSET_X, ship->position().y);
    bullets.emplace_back(addSprite(this, "invaders_bullet", muzzle, 0, {0, 0.5f}));
    framesSinceShot = 0;
    playSfx("invaders_shoot", false);
}

void MinigameInvaders::moveTarget(int, int x, int) {
    ship->setPosition(static_cast<float>(limit(x, SHIP_MIN_X, SHIP_MAX_X)), SHIP_Y);
}

// Exploding invaders sink too, as their pointers are still set. march keeps y when it sets x, so
// the drops add up.
void MinigameInvaders::dropDown() {
    for (engine::Sprite* invader : invaders) {
        if (invader) {
            invader->setPosition(invader->position().x, invader->position().y - DROP_STEP);
        }
    }
}

// One invader a frame takes the formation's position: the bottom row
// first, left to right, so the block ripples as it marches.
void MinigameInvaders::march() {
    // The period equals the 15 cells, so swarmX moves just as a new pass begins at column 0, row
    // 2, and each sprite takes up the new x before the next change.
    if (frameCount % MARCH_PERIOD == 0) {
        swarmX += MARCH_STEP * static_cast<float>(direction);
    }
    int column = frameCount % COLUMNS;
    int row = ROWS - 1 - (frameCount / COLUMNS) % ROWS;
    engine::Sprite* invader = invaders[static_cast<size_t>(cellOf(column, row))];
    if (invader) {
        invader->setPosition(CELL_SIZE * static_cast<float>(column) + SWARM_OFFSET + swarmX,
                             invader->position().y);
    }
}

void MinigameInvaders::turnAtTheEdges() {
    // Waits for the last frame of a pass, when column 4, row 0 has just moved and the block is in
    // line again. From 40.5, steps of 2 reach 50.5 on the fifth, past 50, so the block turns and
    // drops; on the way back it turns at 26.5.
    if (frameCount % MARCH_PERIOD != MARCH_PERIOD - 1) {
        return;
    }
    if (swarmX > TURN_RIGHT_EDGE) {
        direction = -1;
        dropDown();
    } else if (swarmX < TURN_LEFT_EDGE) {
        direction = 1;
        dropDown();
    }
}

bool MinigameInvaders::advanceBullets() {
    bool hit = false;
    // Runs backwards because removeBullet erases from the vector, which shifts only bullets
    // already handled.
    for (size_t i = bullets.size(); i-- > 0;) {
        engine::Sprite* bullet = bullets[i].get();
        bullet->setPosition(bullet->position().x, bullet->position().y + BULLET_SPEED);
        if (bullet->position().y > BULLET_TOP) {
            // The vector may hold the last reference, so `bullet` must not be used after this.
            removeBullet(i);
            continue;
        }
        int cell = struckCell(bullet->position());
        if (cell >= 0) {
            // These cells die at once, so a bullet handled later in the same frame passes through
            // them.
            killWithNeighbours(cell);
            hit = true;
            removeBullet(i);
        }
    }
    return hit;
}

void MinigameInvaders::removeBullet(size_t index) {
    bullets[index]->removeFromParent(true);
    bullets.erase(bullets.begin() + static_cast<std::ptrdiff_t>(index));
}

// Scans in cell order, so with several invaders in reach the leftmost column wins, then the upper
// row. Under a bottom row at 60.5, a bullet at 50 is 10.5 away and misses; its next step, 55, is
// 5.5 away and hits. A living cell has a sprite, because pointers are nulled only for dead ones.
int MinigameInvaders::struckCell(engine::Point position) const {
    for (int cell = 0; cell < CELLS; ++cell) {
        if (!alive[static_cast<size_t>(cell)]) {
            continue;
        }
        engine::Point invader = invaders[static_cast<size_t>(cell)]->position();
        if (std::fabs(invader.x - position.x) <= HIT_REACH_X &&
            std::fabs(invader.y - position.y) <= HIT_REACH_Y) {
            return cell;
        }
    }
    return -1;
}

// The spare draw is made for all four neighbours, inside the grid or not,
// so the random sequence does not depend on where the hit lands.
void MinigameInvaders::killWithNeighbours(int cell) {
    // Cell 7 gives column 2, row 1, so its neighbours are cells 4, 6, 8 and 10.
    int column = cell / ROWS;
    int row = cell % ROWS;
    alive[static_cast<size_t>(cell)] = false;
    constexpr std::array<std::array<int, 2>, 4> LEFT_ABOVE_BELOW_RIGHT = {
        {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}};
    for (const auto& [dColumn, dRow] : LEFT_ABOVE_BELOW_RIGHT) {
        bool spared = randomInt(10) == NEIGHBOUR_SPARED;
        // The grid test keeps a hit from spilling into another column: cell 3 is the top of column
        // 1, while cell 2 is the bottom of column 0.
        if (!spared && insideGrid(column + dColumn, row + dRow)) {
            alive[static_cast<size_t>(cellOf(column + dColumn, row + dRow))] = false;
        }
    }
}

// An invader never lingers alone: one left with no living invader around
// it goes with the blast. It has no living neighbour, so removing it cannot
// leave another one alone, and one pass suffices.
void MinigameInvaders::killIsolatedInvaders() {
    for (int cell = 0; cell < CELLS; ++cell) {
        if (alive[static_cast<size_t>(cell)] && !hasLivingNeighbour(cell)) {
            alive[static_cast<size_t>(cell)] = false;
        }
    }
}

bool MinigameInvaders::hasLivingNeighbour(int cell) const {
    int column = cell / ROWS;
    int row = cell % ROWS;
    for (int dColumn = -1; dColumn <= 1; ++dColumn) {
        for (int dRow = -1; dRow <= 1; ++dRow) {
            bool self = dColumn == 0 && dRow == 0;
            if (!self && insideGrid(column + dColumn, row + dRow) &&
                alive[static_cast<size_t>(cellOf(column + dColumn, row + dRow))]) {
                return true;
            }
        }
    }
    return false;
}

void MinigameInvaders::advanceExplosions() {
    for (size_t cell = 0; cell < CELLS; ++cell) {
        if (alive[cell]) {
            continue;
        }
        // Reaches 1 on the frame of death. Frames 1 to 15 show pictures 0 to 3, as 15 / 4 = 3; at
        // 16 the sprite goes, and the null pointer tells march and dropDown to skip the cell.
        int frames = ++explodeFrames[cell];
        engine::Sprite* invader = invaders[cell];
        if (!invader) {
            continue;
        }
        if (frames <= EXPLOSION_FRAMES) {
            animateSprite(invader, EXPLOSION_ANIMATION, frames / FRAMES_PER_EXPLOSION_PICTURE);
        } else {
            invader->removeFromParent(true);
            invaders[cell] = nullptr;
        }
    }
}

// The heart hides behind one invader and falls from where it died; the
// ship catches it.
void MinigameInvaders::advanceHeart() {
    if (!oneUpSprite) {
        return;
    }
    if (oneUpSprite->isVisible()) {
        oneUpSprite->setPosition(oneUpSprite->position().x, oneUpSprite->position().y - HEART_FALL);
        if (ship->boundingBox().intersectsRect(oneUpSprite->boundingBox())) {
            oneUpCollected = true;
        }
        return;
    }
    size_t cell = static_cast<size_t>(cellOf(oneUpColumn, oneUpRow));
    // On the frame of death the sprite is still there to copy a position from. Once visible, the
    // heart takes the branch above, so this happens only once.
    if (!alive[cell] && invaders[cell]) {
        oneUpSprite->setPosition(invaders[cell]->position());
        oneUpSprite->setVisible(true);
    }
}

bool MinigameInvaders::anyAlive() const {
    for (bool living : alive) {
        if (living) {
            return true;
        }
    }
    return false;
}
