#include "minigames/MinigameMario.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
constexpr engine::Color4B SKY_COLOUR{66, 161, 255, 255};
constexpr std::array<float, 4> CLOUD_XS{-2, 58, 118, 178};
constexpr int CLOUD_LOWEST = 40;
constexpr int CLOUD_SPREAD = 30;
constexpr float PARALLAX = 0.3f;

constexpr engine::Point WORLD_START{0, -44};
constexpr engine::Point RUNNER_START{12, 84};
constexpr int RUNNER_Z = 2;
constexpr engine::Point WARNING_POSITION{55, 45};

constexpr int BLOCK = MarioLevel::BLOCK_SIZE;
// The tiles reach a pixel left of their block, where the open side's outline is drawn.
constexpr float TILE_OVERHANG = 1;
constexpr int BUSH_LOOK_AHEAD = 3;
constexpr float BUSH_CHANCE = 0.8f;

constexpr float RUN_SPEED = 1.8f;
constexpr float GRAVITY = 0.5f;
constexpr float JUMP_SPEED = 5;
// A jump is still allowed this many frames after running off an edge.
constexpr int LATE_JUMP_FRAMES = 3;
constexpr int AIR_FRAMES_AFTER_JUMP = 100;
constexpr float HEAD_BUMP_SPEED = 2;
// His body, from his feet: a wall stops him 6 pixels before it, his feet
// stand on 4 pixels either side and his head is 15 pixels up.
constexpr float BODY_HALF_WIDTH = 6;
constexpr float FEET_HALF_WIDTH = 4;
constexpr float HEAD_HEIGHT = 15;

constexpr float PIT_DEATH_DEPTH = -6;
constexpr float DEATH_HOP_SPEED = 6;
constexpr int DEATH_PAUSE_FRAMES = 5;
constexpr float FALLEN_OUT_DEPTH = -100;

// The world scrolls to keep him 10 pixels from the left and, when he stands
// high, his ground 40 pixels up the box.
constexpr float RUNNER_SCREEN_X = 10;
constexpr float GROUND_SCREEN_Y = 40;
constexpr float WORLD_RISE_SPEED = 1;

constexpr int FRAMES_PER_RUN_PICTURE = 4;
constexpr int RUN_PICTURES = 2;
constexpr int WARNING_FRAMES = 20;
constexpr int WARNING_BLINK = 4;

float blockEdge(int cell) {
    return static_cast<float>(BLOCK * cell);
}

// A cooldown of 0 allows a bush; otherwise it counts down and allows one when it runs out.
bool cooledDown(int& cooldown) {
    return cooldown == 0 || --cooldown == 0;
}
} // namespace

engine::RefPtr<MinigameMario> MinigameMario::make() {
    return makeMinigame<MinigameMario>();
}

void MinigameMario::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    deathPause = 0;

    addChild(
        engine::LayerColor::create(SKY_COLOUR, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT));
    addClouds();
    engine::SpriteFrame* runnerFrame =
        engine::SpriteFrameCache::shared().requiredSpriteFrame("mario_mario1");
    engine::RefPtr<engine::SpriteBatchNode> worldNode =
        engine::SpriteBatchNode::create(runnerFrame ? runnerFrame->texture() : nullptr);
    world = worldNode.get();
    world->setPosition(WORLD_START);
    addChild(world);
    runnerSprite = addSprite(world, "mario_mario1", RUNNER_START, RUNNER_Z, {0.5f, 0});
    level.generate();
    setupWorldNode();
    warningSprite = addSprite(this, "mario_warning", WARNING_POSITION, 0, {0, 0.5f});
    warningSprite->setVisible(false);

    makeAnimation("mario_mario", 1, RUN_PICTURES, "mario_mario");
    makeSingleFrameAnimation("mario_mariojump", "mario_mariojump");
    makeSingleFrameAnimation("mario_mariodie", "mario_mariodie");
    runnerVelocity = {RUN_SPEED, 0};
    onGround = true;
    airFrames = 0;
    groundY = RUNNER_START.y;
    warningFrames = 0;
}

// Once the verdict is in, the picture holds still under the static, taps or not.
void MinigameMario::advance() {
    if (finished) {
        return;
    }
    if (deathPause >= 1) {
        --deathPause;
        return;
    }
    runnerVelocity.y -= GRAVITY;
    engine::Point p = runnerSprite->position();
    runSideways(p);
    if (succeeded) {
        moveAlive(p);
    } else {
        fallDead(p);
    }
    placeRunner(p);
    scroll(p);
    showRunnerFrame();
    warnOfPits(p);
    cloudLayer->setPosition(world->position() * PARALLAX);
}

void MinigameMario::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    bool mayJump = onGround || airFrames <= LATE_JUMP_FRAMES;
    if (finished || !mayJump) {
        return;
    }
    runnerVelocity.y = JUMP_SPEED;
    airFrames = AIR_FRAMES_AFTER_JUMP;
    playSfx("mario_jump", false);
}

void MinigameMario::addClouds() {
    engine::RefPtr<engine::Node> clouds = engine::Node::create();
    cloudLayer = clouds.get();
    addChild(cloudLayer);
    for (float x : CLOUD_XS) {
        float y = static_cast<float>(randomInt(CLOUD_SPREAD) + CLOUD_LOWEST);
        addSprite(cloudLayer, "mario_cloud", {x, y});
    }
}

// A tile for every block, columns left to right, and bushes on the tops of
// the ground, never two overlapping in a row.
void MinigameMario::setupWorldNode() {
    std::array<int, MarioLevel::ROWS> bushCooldowns{};
    for (int column = 0; column < MarioLevel::COLUMNS; ++column) {
        for (int row = 0; row < MarioLevel::ROWS; ++row) {
            if (!level.isSolid(column, row)) {
                continue;
            }
            addTile(column, row);
            int& cooldown = bushCooldowns[static_cast<size_t>(row)];
            if (row < MarioLevel::ROWS - 1 && !level.isSolid(column, row + 1) &&
                cooledDown(cooldown)) {
                maybeAddBush(column, row, cooldown);
            }
        }
    }
}

// Tiles alternate in a checkerboard; one with an open left side has its outline there.
void MinigameMario::addTile(int column, int row) {
    std::string frame = (column + row) % 2 == 0 ? "mario_tile1" : "mario_tile2";
    frame += column == 0 || level.isSolid(column - 1, row) ? "b" : "a";
    addSprite(world, frame.c_str(), {blockEdge(column) - TILE_OVERHANG, blockEdge(row)});
}

// A bush two or three blocks wide, only where the ground reaches that far.
void MinigameMario::maybeAddBush(int column, int row, int& cooldown) {
    int room = level.solidBlocksAhead(column, row, BUSH_LOOK_AHEAD);
    if (room < 1 || randomFloat(0, 1) > BUSH_CHANCE) {
        return;
    }
    bool wide = randomFloat(0, 1) > 0.5f && room >= 2;
    cooldown = wide ? 3 : 2;
    addSprite(world, wide ? "mario_bush1" : "mario_bush2", {blockEdge(column), blockEdge(row + 1)});
}

// Running into a wall pushes him back to stand just before it.
void MinigameMario::runSideways(engine::Point& p) {
    if (runnerVelocity.x == 0) {
        return;
    }
    p.x += runnerVelocity.x;
    int column = MarioLevel::cellAt(p.x + BODY_HALF_WIDTH);
    for (int row = MarioLevel::cellAt(p.y + 1); row <= MarioLevel::cellAt(p.y + HEAD_HEIGHT - 1);
         ++row) {
        if (level.isSolid(column, row)) {
            p.x = blockEdge(column) - BODY_HALF_WIDTH;
        }
    }
}

void MinigameMario::moveAlive(engine::Point& p) {
    onGround = false;
    p.y += runnerVelocity.y;
    int firstColumn = MarioLevel::cellAt(p.x - FEET_HALF_WIDTH);
    int lastColumn = MarioLevel::cellAt(p.x + FEET_HALF_WIDTH);
    if (runnerVelocity.y <= 0) {
        land(p, firstColumn, lastColumn);
    } else {
        bumpHead(p, firstColumn, lastColumn);
    }
    if (p.y < PIT_DEATH_DEPTH) {
        die(p);
    }
}

void MinigameMario::land(engine::Point& p, int firstColumn, int lastColumn) {
    int row = MarioLevel::cellAt(p.y);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (level.isSolid(column, row)) {
            runnerVelocity.y = 0;
            onGround = true;
            airFrames = 0;
            p.y = blockEdge(row + 1);
        }
    }
}

void MinigameMario::bumpHead(engine::Point& p, int firstColumn, int lastColumn) {
    int row = MarioLevel::cellAt(p.y + HEAD_HEIGHT);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (level.isSolid(column, row)) {
            p.y = blockEdge(row) - HEAD_HEIGHT;
            runnerVelocity.y = std::min(runnerVelocity.y, HEAD_BUMP_SPEED);
        }
    }
}

// He hops up from the foot of the box and falls out of it.
void MinigameMario::die(engine::Point& p) {
    succeeded = false;
    runnerVelocity = {0, DEATH_HOP_SPEED};
    p.y = 0;
    deathPause = DEATH_PAUSE_FRAMES;
    playSfx("mario_die", false);
}

void MinigameMario::fallDead(engine::Point& p) {
    p.y += runnerVelocity.y;
    if (p.y < FALLEN_OUT_DEPTH) {
        ending = true;
        terminate();
    }
}

void MinigameMario::placeRunner(engine::Point p) {
    runnerSprite->setPosition(p);
    if (onGround) {
        groundY = p.y;
    } else {
        ++airFrames;
    }
}

// The world rises to show high ground, and follows him down a pit so that
// he never drops out of the box alive.
void MinigameMario::scroll(engine::Point p) {
    float x = std::min(0.0f, RUNNER_SCREEN_X - p.x);
    float groundLift = GROUND_SCREEN_Y - groundY;
    float lift = succeeded && groundLift < 1 ? groundLift : 0;
    float y = slidef(world->position().y, lift, WORLD_RISE_SPEED);
    if (p.y + y < 0) {
        y = std::min(0.0f, -p.y);
    }
    world->setPosition(x, y);
}

void MinigameMario::showRunnerFrame() {
    if (!succeeded) {
        animateSprite(runnerSprite, "mario_mariodie", 0);
    } else if (onGround) {
        animateSprite(runnerSprite, "mario_mario",
                      frameCount / FRAMES_PER_RUN_PICTURE % RUN_PICTURES);
    } else {
        animateSprite(runnerSprite, "mario_mariojump", 0);
    }
}

// Each pit is announced once, as soon as its first column comes into view.
void MinigameMario::warnOfPits(engine::Point p) {
    std::vector<int>& pits = level.pitColumns;
    if (!pits.empty() && p.x > blockEdge(pits.front()) - ScreenSizing::BOX_WIDTH) {
        warningFrames = WARNING_FRAMES;
        pits.erase(pits.begin());
        playSfx("mario_warning", false);
    }
    if (warningFrames > 0) {
        --warningFrames;
    }
    warningSprite->setVisible(warningFrames % WARNING_BLINK != 0);
}
