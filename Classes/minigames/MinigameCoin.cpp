#include "minigames/MinigameCoin.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float PATH_UNIT = 15;
constexpr float LEVEL_HEIGHT = 35;
constexpr float BACKGROUND_HEIGHT = 73;
// The scene starts this far down and rises 5 pixels a level, so the last
// ledge ends up on the floor of the box.
constexpr float WORLD_START_DROP = 15;
constexpr float WORLD_RISE_PER_LEVEL = 5;

// The top of the first ledge; each next one hangs a level lower.
constexpr float TOP_LEDGE_Y = 105;
constexpr int LEDGE_Z = 1;
constexpr int SILHOUETTE_Z = 2;
constexpr int SILHOUETTE_SHAPES = 5;
// Silhouettes stand 2 to 6 pixels clear of their ledge, up to 14 above the next one.
constexpr int SILHOUETTE_MIN_GAP = 2;
constexpr int SILHOUETTE_GAP_SPREAD = 5;
constexpr int SILHOUETTE_HEIGHT_SPREAD = 15;

// The centre of the coin at rest on the first ledge's middle stop.
constexpr engine::Point COIN_START{38.5f, 93.5f};
constexpr int COIN_Z = 1;
constexpr float FALL_ACCELERATION = 0.03f;
// A coin this close above its level counts as lying on it.
constexpr float LANDING_MARGIN = 0.1f;
constexpr float ROLL_DAMPING = 0.9f;
constexpr float ROLL_PUSH = 0.06f;
constexpr float WALL_DAMPING = 0.5f;
// One path unit is about a third of the coin's rim.
constexpr float RIM_DEGREES_PER_UNIT = 120;
constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180;

struct LedgeShape {
    const char* frame;
    // Added to 15 times the stop the ledge starts from.
    float x;
};

// By the step from a ledge's stop to the next level's: -2, -1, +1, +2.
LedgeShape ledgeShape(int step) {
    switch (step) {
    case -2:
        return {"coin_pathleft2", -2};
    case -1:
        return {"coin_pathleft1", 13};
    case 1:
        return {"coin_pathright1", 28};
    default:
        return {"coin_pathright2", 28};
    }
}

// -1, 0 or 1, but never `other`.
int stopOtherThan(int other) {
    int stop = randomInt(3) - 1;
    while (stop == other) {
        stop = randomInt(3) - 1;
    }
    return stop;
}
} // namespace

engine::RefPtr<MinigameCoin> MinigameCoin::make() {
    return makeMinigame<MinigameCoin>();
}

void MinigameCoin::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;

    engine::RefPtr<engine::Node> scene = engine::Node::create();
    scene->setPosition(0, -WORLD_START_DROP);
    addChild(scene);
    world = scene.get();
    addSprite(world, "coin_bg", {0, 0});
    addSprite(world, "coin_bg", {0, BACKGROUND_HEIGHT})->setFlipX(true);

    drawPath();
    int bareLeft = randomInt(3);
    int bareRight = randomInt(3);
    while (bareRight == bareLeft) {
        bareRight = randomInt(3);
    }
    for (int i = 0; i < LEDGES; ++i) {
        addLedge(i, i != bareLeft, i != bareRight);
    }

    depth = 0;
    coinX = 0;
    level = 0;
    landed = true;
    fallSpeed = 0;
    rollSpeed = 0;
    coinRim = addSprite(world, "coin_coin2", COIN_START, COIN_Z, {0.5f, 0.5f});
    coinFace = addSprite(world, "coin_coin1", COIN_START, COIN_Z, {0.5f, 0.5f});
}

void MinigameCoin::advance() {
    if (depth <= static_cast<float>(level) - LANDING_MARGIN) {
        drop();
    } else if (level < LEDGES) {
        roll();
    }
    placeCoin();
    if (level >= LEDGES) {
        succeeded = true;
        ending = true;
    }
    advanceWrongInputIndicator();
}

void MinigameCoin::holdTarget(int, int, int) {
    showWrongInputIndicator(true);
}

void MinigameCoin::releaseTarget(int) {
    removeWrongInputIndicator();
}

// Consecutive stops differ, and the path turns at least once each way.
void MinigameCoin::drawPath() {
    path[0] = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        path[i] = stopOtherThan(path[i - 1]);
    }
    auto wasDrawn = [this](int stop) {
        return std::find(path.begin() + 1, path.end(), stop) != path.end();
    };
    bool leftDrawn = wasDrawn(-1);
    bool rightDrawn = wasDrawn(1);
    if (!leftDrawn) {
        path[LEDGES] = -1;
    }
    if (!rightDrawn) {
        path[LEDGES] = 1;
    }
}

void MinigameCoin::addLedge(int index, bool decorateLeft, bool decorateRight) {
    auto i = static_cast<size_t>(index);
    int from = path[i];
    LedgeShape shape = ledgeShape(path[i + 1] - from);
    float y = TOP_LEDGE_Y - LEVEL_HEIGHT * static_cast<float>(index);
    engine::Sprite* ledge = addSprite(
        world, shape.frame, {PATH_UNIT * static_cast<float>(from) + shape.x, y}, LEDGE_Z, {0, 1});
    ledgeSprites[i] = ledge;

    float left = ledge->position().x;
    float right = left + ledge->contentSize().width;
    float floor = y - LEVEL_HEIGHT;
    int leftRise = randomInt(SILHOUETTE_HEIGHT_SPREAD);
    int rightRise = randomInt(SILHOUETTE_HEIGHT_SPREAD);
    int leftGap = randomInt(SILHOUETTE_GAP_SPREAD) + SILHOUETTE_MIN_GAP;
    int rightGap = randomInt(SILHOUETTE_GAP_SPREAD) + SILHOUETTE_MIN_GAP;
    std::string leftFrame = "coin_silhouette" + toString<int>(randomInt(SILHOUETTE_SHAPES) + 1);
    std::string rightFrame = "coin_silhouette" + toString<int>(randomInt(SILHOUETTE_SHAPES) + 1);
    if (decorateLeft) {
        addSilhouette(leftFrame.c_str(),
                      {left - static_cast<float>(leftGap), floor + static_cast<float>(leftRise)},
                      {1, 0});
    }
    if (decorateRight) {
        addSilhouette(rightFrame.c_str(),
                      {right + static_cast<float>(rightGap), floor + static_cast<float>(rightRise)},
                      {0, 0});
    }
}

void MinigameCoin::addSilhouette(const char* frame, engine::Point position, engine::Point anchor) {
    engine::Sprite* silhouette = addSprite(world, frame, position, SILHOUETTE_Z, anchor);
    silhouette->setFlipX(randomInt(2) == 1);
}

void MinigameCoin::drop() {
    fallSpeed += FALL_ACCELERATION;
    depth += fallSpeed;
    if (depth >= static_cast<float>(level)) {
        depth = static_cast<float>(level);
        fallSpeed = 0;
        if (!landed) {
            playSfx("coin_land", false);
        }
        landed = true;
    }
    rollSpeed = 0;
}

void MinigameCoin::roll() {
    auto i = static_cast<size_t>(level);
    int low = std::min(path[i], path[i + 1]);
    int high = std::max(path[i], path[i + 1]);
    rollSpeed = rollSpeed * ROLL_DAMPING - ROLL_PUSH * std::sin(tilt * DEGREES_TO_RADIANS);
    coinX += rollSpeed;
    if (coinX < static_cast<float>(low)) {
        reachEnd(low);
    }
    if (coinX > static_cast<float>(high)) {
        reachEnd(high);
    }
}

// The coin does not bounce off a wall: it stays there, slowed, while the tilt presses it on.
void MinigameCoin::reachEnd(int end) {
    coinX = static_cast<float>(end);
    if (end == path[static_cast<size_t>(level) + 1]) {
        ++level;
        landed = false;
    } else {
        rollSpeed *= WALL_DAMPING;
    }
}

void MinigameCoin::placeCoin() {
    engine::Point centre{game::roundf(PATH_UNIT * coinX) + COIN_START.x,
                         COIN_START.y - game::roundf(LEVEL_HEIGHT * depth)};
    coinRim->setPosition(centre);
    coinFace->setPosition(centre);
    coinRim->setRotation(RIM_DEGREES_PER_UNIT * coinX);
    world->setPosition(0, -(WORLD_START_DROP - game::roundf(WORLD_RISE_PER_LEVEL * depth)));
}
