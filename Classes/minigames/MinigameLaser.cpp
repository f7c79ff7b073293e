#include "minigames/MinigameLaser.h"

#include "common/Helpers.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {
constexpr int CELL = 12;
// A cell's corner point, where the beam turns, lies this far into the cell
// from the grid's origin.
constexpr engine::Point CORNER_OFFSET{11, 12};
// Where a mirror's picture and its touch point stand from its cell's origin.
constexpr engine::Point MIRROR_OFFSET{3, 4};
constexpr int TOUCH_OFFSET_X = 9;
constexpr int TOUCH_OFFSET_Y = 10;
// A tap flips a mirror whose touch point is closer than 30 pixels.
constexpr int TOUCH_REACH_SQUARED = 900;

// The beam may run one column past the laser before it has left.
constexpr int LEFTMOST_COLUMN = -1;
constexpr int RIGHTMOST_COLUMN = 5;
constexpr int TOP_ROW = 5;
// Rows and columns a mirror or the gem may take.
constexpr int FIRST_PLACE = 1;
constexpr int LAST_PLACE = 4;
// Two places on the solution's path lie at least this far apart.
constexpr int PLACE_SPACING = 2;
constexpr int FIRST_MIRROR_COLUMNS = 3;
constexpr int FIRST_MIRROR_LEFTMOST = 2;

// The top border is one wide strip with the gem in it, slid sideways so
// that the gem stands over its column.
constexpr float TOP_OFFSET = -49;
constexpr float GEM_GLOW_OFFSET = -2;
constexpr float GEM_GLOW_BOTTOM = 73;
constexpr float MISS_GLOW_OFFSET = 5;
constexpr float MISS_GLOW_BOTTOM = 78;
// The last stretch into the top stops half a cell short of the edge.
constexpr float TOP_STRETCH_SHORTENING = 0.5f;

constexpr int BACKGROUND_Z = 0;
constexpr int GLOW_Z = 2;
constexpr int GREEN_BEAM_Z = 2;
constexpr int WHITE_BEAM_Z = 3;
constexpr int DEVICE_Z = 4;

constexpr int LOOP_PICTURES = 4;
constexpr int MIRROR_PICTURES = 3;
constexpr int FRAMES_PER_PICTURE = 2;

// Directions, each the index of its step.
enum Direction { RIGHT, LEFT, UP, DOWN };

struct Step {
    int columns;
    int rows;
};
constexpr std::array<Step, 4> STEPS{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// The direction the beam takes off a mirror, and the picture that lights
// the face it hits: the one toward the top left of "/" or the top right of
// "\" is picture 1, the other face picture 2.
struct Turn {
    int direction;
    int litPicture;
};
// Indexed by the direction the beam comes in with.
constexpr std::array<Turn, 4> OFF_FRONT{{{UP, 1}, {DOWN, 2}, {RIGHT, 2}, {LEFT, 1}}};
constexpr std::array<Turn, 4> OFF_BACK{{{DOWN, 2}, {UP, 1}, {LEFT, 2}, {RIGHT, 1}}};

const char* mirrorAnimation(bool front) {
    return front ? "laser_mirror_front" : "laser_mirror_back";
}

engine::Point cellOrigin(int column, int row) {
    return {static_cast<float>(CELL * column), static_cast<float>(CELL * row)};
}

bool onGrid(int column, int row) {
    return column >= LEFTMOST_COLUMN && column <= RIGHTMOST_COLUMN && row >= 0 && row <= TOP_ROW;
}

// A place on the path, uniform among those at least PLACE_SPACING from
// `previous`. Drawing again and again until one is far enough gives the same
// choice, but with no bound on the number of draws.
int placeFarFrom(int previous) {
    std::array<int, LAST_PLACE> allowed{};
    int count = 0;
    for (int place = FIRST_PLACE; place <= LAST_PLACE; ++place) {
        if (std::abs(place - previous) >= PLACE_SPACING) {
            allowed[static_cast<size_t>(count++)] = place;
        }
    }
    return allowed[static_cast<size_t>(randomInt(count))];
}

void showGlow(engine::Node* parent, engine::Sprite*& glow, const char* frame, engine::Point at) {
    if (!glow) {
        glow = addSprite(parent, frame, at, GLOW_Z);
    }
    glow->setPosition(at);
}

void removeGlow(engine::Sprite*& glow) {
    if (glow) {
        glow->removeFromParent(true);
        glow = nullptr;
    }
}

void animateGlow(engine::Sprite* glow, const char* animation, int picture) {
    if (glow) {
        animateSprite(glow, animation, picture);
    }
}
} // namespace

engine::RefPtr<MinigameLaser> MinigameLaser::make() {
    return makeMinigame<MinigameLaser>();
}

void MinigameLaser::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    endSprite = nullptr;
    missEndSprite = nullptr;
    addSprite(this, "laser_bg", {0, 0}, BACKGROUND_Z);
    sourceRow = randomInt(LAST_PLACE) + FIRST_PLACE;
    sourceSprite =
        addSprite(this, "laser_source1", {0, static_cast<float>(CELL * sourceRow - 1)}, DEVICE_Z);
    placeMirrors();
    addSprite(this, "laser_top", {static_cast<float>(CELL * gemColumn) + TOP_OFFSET, 90},
              BACKGROUND_Z, {0, 1});
    makeAnimation("laser_source", 1, LOOP_PICTURES, "laser_source");
    makeAnimation("laser_end", 1, LOOP_PICTURES, "laser_end");
    makeAnimation("laser_miss_end", 1, LOOP_PICTURES, "laser_miss_end");
    makeAnimation("laser_mirror_front", 1, MIRROR_PICTURES, "laser_mirror_front");
    makeAnimation("laser_mirror_back", 1, MIRROR_PICTURES, "laser_mirror_back");
    // Only the solution's tilts lead the beam along its path to the gem: a
    // puzzle drawn solved is unsolved by flipping every mirror.
    if (recheck(false)) {
        flipAllMirrors();
        recheck(false);
    }
}

void MinigameLaser::advance() {
    int picture = frameCount / FRAMES_PER_PICTURE % LOOP_PICTURES;
    animateSprite(sourceSprite, "laser_source", picture);
    animateGlow(endSprite, "laser_end", picture);
    animateGlow(missEndSprite, "laser_miss_end", picture);
}

void MinigameLaser::holdTarget(int /*target*/, int x, int y) {
    if (succeeded) {
        return;
    }
    int index = nearestMirror(x, y);
    if (index < 0) {
        return;
    }
    LaserMirror& mirror = mirrors[static_cast<size_t>(index)];
    mirror.front = !mirror.front;
    if (recheck(true)) {
        playSfx("laser_gem", false);
    }
    playSfx("laser_mirror", false);
}

bool MinigameLaser::recheck(bool win) {
    removeBeam();
    resetMirrorGraphics();
    int startColumn = 0;
    int startRow = sourceRow;
    int column = startColumn;
    int row = startRow;
    int direction = RIGHT;
    // The beam never runs in a circle: its path can be traced back step by
    // step, so it could only circle back to the laser's cell moving right,
    // and nothing on the grid sends it there.
    do {
        const Step& step = STEPS[static_cast<size_t>(direction)];
        column += step.columns;
        row += step.rows;
        if (LaserMirror* mirror = mirrorAt(column, row)) {
            direction = reflect(*mirror, direction);
            drawLaser(startColumn, startRow, column, row);
            startColumn = column;
            startRow = row;
        }
    } while (onGrid(column, row));
    drawLaser(startColumn, startRow, column, row);
    bool reachesGem = column == gemColumn && row == GEM_ROW;
    if (reachesGem) {
        showGemGlow(win);
    } else {
        showMissGlow(column, row);
    }
    return reachesGem;
}

void MinigameLaser::drawLaser(int c0, int r0, int c1, int r1) {
    float dx = static_cast<float>(c1 - c0);
    float dy = static_cast<float>(r1 - r0);
    if (r1 == GEM_ROW) {
        dy -= TOP_STRETCH_SHORTENING;
    }
    float rotation = 0;
    if (dy > 0) {
        rotation = 270;
    } else if (dx < 0) {
        rotation = 180;
    } else if (dy < 0) {
        rotation = 90;
    }
    engine::Point start = cellOrigin(c0, r0) + CORNER_OFFSET;
    for (auto [frame, z] : {std::pair{"laser_beam_green", GREEN_BEAM_Z},
                            std::pair{"laser_beam_white", WHITE_BEAM_Z}}) {
        engine::Sprite* beam = addSprite(this, frame, start, z, {0, 0.5f});
        beam->setScaleX(std::fabs(dx) + std::fabs(dy));
        beam->setRotation(rotation);
        beamSprites.push_back(beam);
    }
}

void MinigameLaser::resetMirrorGraphics() {
    for (LaserMirror& mirror : mirrors) {
        animateSprite(mirror.sprite, mirrorAnimation(mirror.front), 0);
    }
}

// Along the solution's path: the beam meets the first mirror on its own
// row, turns up or down to the second in that column, along to the third
// on that row, and up from there to the gem.
void MinigameLaser::placeMirrors() {
    addMirror(0, randomInt(FIRST_MIRROR_COLUMNS) + FIRST_MIRROR_LEFTMOST, sourceRow);
    addMirror(1, mirrors[0].column, placeFarFrom(sourceRow));
    addMirror(2, placeFarFrom(mirrors[0].column), mirrors[1].row);
    gemColumn = mirrors[2].column;
}

void MinigameLaser::addMirror(int index, int column, int row) {
    LaserMirror& mirror = mirrors[static_cast<size_t>(index)];
    mirror.column = column;
    mirror.row = row;
    mirror.front = randomInt(2) == 1;
    mirror.sprite = addSprite(this, mirror.front ? "laser_mirror_front1" : "laser_mirror_back1",
                              cellOrigin(column, row) + MIRROR_OFFSET, DEVICE_Z);
}

void MinigameLaser::flipAllMirrors() {
    for (LaserMirror& mirror : mirrors) {
        mirror.front = !mirror.front;
    }
}

int MinigameLaser::nearestMirror(int x, int y) const {
    int nearest = -1;
    int nearestDistance = TOUCH_REACH_SQUARED;
    for (int i = 0; i < MIRRORS; ++i) {
        const LaserMirror& mirror = mirrors[static_cast<size_t>(i)];
        int dx = CELL * mirror.column + TOUCH_OFFSET_X - x;
        int dy = CELL * mirror.row + TOUCH_OFFSET_Y - y;
        int distance = dx * dx + dy * dy;
        // Strictly nearer, so that a tie keeps the lower index.
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void MinigameLaser::removeBeam() {
    for (engine::Sprite* beam : beamSprites) {
        beam->removeFromParent(true);
    }
    beamSprites.clear();
}

MinigameLaser::LaserMirror* MinigameLaser::mirrorAt(int column, int row) {
    for (LaserMirror& mirror : mirrors) {
        if (mirror.column == column && mirror.row == row) {
            return &mirror;
        }
    }
    return nullptr;
}

int MinigameLaser::reflect(LaserMirror& mirror, int direction) {
    const Turn& turn = (mirror.front ? OFF_FRONT : OFF_BACK)[static_cast<size_t>(direction)];
    animateSprite(mirror.sprite, mirrorAnimation(mirror.front), turn.litPicture);
    return turn.direction;
}

void MinigameLaser::showGemGlow(bool win) {
    showGlow(this, endSprite, "laser_end1",
             {static_cast<float>(CELL * gemColumn) + GEM_GLOW_OFFSET, GEM_GLOW_BOTTOM});
    removeGlow(missEndSprite);
    if (win) {
        ending = true;
        succeeded = true;
    }
}

void MinigameLaser::showMissGlow(int column, int row) {
    removeGlow(endSprite);
    if (row == GEM_ROW) {
        showGlow(this, missEndSprite, "laser_miss_end1",
                 {static_cast<float>(CELL * column) + MISS_GLOW_OFFSET, MISS_GLOW_BOTTOM});
    } else {
        removeGlow(missEndSprite);
    }
}
