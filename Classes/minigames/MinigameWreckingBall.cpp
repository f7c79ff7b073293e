#include "minigames/MinigameWreckingBall.h"

#include "common/Helpers.h"
#include "minigames/WreckingBallChain.h"

#include <cmath>
#include <numbers>

namespace {
constexpr engine::Point PIVOT{39, 45};
constexpr float CHAIN_LENGTH = 29;
constexpr engine::Point HANGING_OFFSET{0, -CHAIN_LENGTH};
constexpr float GRAVITY = 0.5f;
constexpr float DRAG_PUSH = 0.3f;
// Hitting the end of the chain turns the outward speed into a fifth of it inward.
constexpr float CHAIN_REBOUND = 1.2f;
constexpr float HIT_DISTANCE = 10;
// The chain's eye is this far into the ball's picture; the ball turns about it.
constexpr engine::Point BALL_EYE{6.0f / 11, 7.0f / 12};

constexpr int FIRST_APPEARANCE_MIN = 30;
constexpr int APPEARANCE_INTERVAL_MIN = 60;
constexpr int APPEARANCE_SPREAD = 30;
constexpr int IDLE_APPEAR_FRAMES = 100;

constexpr float KNOCKED_UP_SPEED = 4;
constexpr float FALL_GRAVITY = 0.5f;
constexpr int IMPACT_FRAMES = 3;
// Each picture of the hit flash stays this many frames.
constexpr int IMPACT_FRAME_LENGTH = 3;

constexpr int ENEMY_A = 0;
constexpr int ENEMY_B = 1;

// What tells the two enemies apart, A then B.
struct EnemyKind {
    const char* firstFrame;
    const char* animation;
    engine::Point position;
    // Degrees a frame while it falls away.
    float spin;
};
constexpr std::array<EnemyKind, 2> ENEMY_KINDS{{
    {"wreckingball_enemya1", "wreckingball_enemya", {3, 37}, -2},
    {"wreckingball_enemyb1", "wreckingball_enemyb", {52, 58}, 2},
}};
// From an enemy's sprite position to its middle.
constexpr engine::Point ENEMY_MIDDLE{8, 10};

// A comes up, stays out for 24 frames and goes down; or peeks out one side, then the other.
int enemyAFrame(int appearFrames, bool variant) {
    if (variant) {
        constexpr std::array<int, 4> PEEKS{3, 0, 4, 0};
        int step = appearFrames / 8;
        return step < 4 ? PEEKS[static_cast<size_t>(step)] : 0;
    }
    int step = appearFrames / 3;
    if (step >= 1 && step <= 8) {
        return 2;
    }
    return step == 0 || step == 9 ? 1 : 0;
}

// B jeers in two alternating poses; or shakes a fist.
int enemyBFrame(int appearFrames, bool variant) {
    if (variant) {
        constexpr std::array<int, 3> FIST{3, 4, 3};
        int step = appearFrames / 8;
        return step < 3 ? FIST[static_cast<size_t>(step)] : 0;
    }
    int step = appearFrames / 4;
    return step <= 6 ? step % 2 + 1 : 0;
}

int nextAppearanceIn(int minimum) {
    return randomInt(APPEARANCE_SPREAD) + minimum;
}

float degrees(float radians) {
    return radians * 180 / std::numbers::pi_v<float>;
}
} // namespace

engine::RefPtr<MinigameWreckingBall> MinigameWreckingBall::make() {
    return makeMinigame<MinigameWreckingBall>();
}

void MinigameWreckingBall::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    drawsOffscreen = true;

    mirrored = randomInt(2) == 1;
    scene = addStage(this, mirrored);

    addSprite(scene, "wreckingball_bg", {0, 0}, 0);
    engine::RefPtr<WreckingBallChain> chainNode = WreckingBallChain::create(this);
    scene->addChild(chainNode, 2);
    chain = chainNode.get();
    ballSprite = addSprite(scene, "wreckingball_ball", PIVOT + HANGING_OFFSET, 2, BALL_EYE);
    for (size_t i = 0; i < enemies.size(); ++i) {
        enemies[i].sprite = addSprite(scene, ENEMY_KINDS[i].firstFrame, ENEMY_KINDS[i].position, 1);
    }

    ballOffset = HANGING_OFFSET;
    ballVelocity = {0, 0};
    for (WreckingBallEnemy& enemy : enemies) {
        enemy.timer = nextAppearanceIn(FIRST_APPEARANCE_MIN);
        enemy.appearFrames = IDLE_APPEAR_FRAMES;
        enemy.alive = true;
        enemy.variant = false;
    }

    makeAnimation("wreckingball_enemya", 1, 5, "wreckingball_enemya");
    makeAnimation("wreckingball_enemyb", 1, 5, "wreckingball_enemyb");
    makeAnimation("wreckingball_impact", 1, IMPACT_FRAMES, "wreckingball_impact");
}

void MinigameWreckingBall::advance() {
    swingBall();
    placeBall();
    advanceEnemy(ENEMY_A);
    advanceEnemy(ENEMY_B);
    if (!enemies[ENEMY_A].alive && !enemies[ENEMY_B].alive) {
        ending = true;
        succeeded = true;
    }
}

// The finger's movement on screen pushes the ball the same way, mirrored scene or not.
void MinigameWreckingBall::moveTarget(int, int, int) {
    float towardScreenRight = mirrored ? -1 : 1;
    ballVelocity += engine::Point{DRAG_PUSH * static_cast<float>(targets[0].dx) * towardScreenRight,
                                  DRAG_PUSH * static_cast<float>(targets[0].dy)};
}

// Gravity, then the chain: it goes slack when the ball comes closer but never
// stretches past its length.
void MinigameWreckingBall::swingBall() {
    ballVelocity.y -= GRAVITY;
    ballOffset += ballVelocity;
    if (ballOffset.lengthSquared() <= CHAIN_LENGTH * CHAIN_LENGTH) {
        return;
    }
    engine::Point outward = ballOffset / ballOffset.length();
    ballOffset = outward * CHAIN_LENGTH;
    if (ballVelocity.dot(ballOffset) > 0) {
        ballVelocity += outward * (-CHAIN_REBOUND * outward.dot(ballVelocity));
    }
}

// Upright while hanging straight down, its eye always toward the pivot.
void MinigameWreckingBall::placeBall() {
    ballSprite->setPosition(PIVOT + ballOffset);
    ballSprite->setRotation(-90 - degrees(std::atan2(ballOffset.y, ballOffset.x)));
}

void MinigameWreckingBall::advanceEnemy(int index) {
    WreckingBallEnemy& enemy = enemies[static_cast<size_t>(index)];
    if (!enemy.alive) {
        fall(index);
        advanceImpact(enemy);
        return;
    }
    startAppearanceWhenDue(enemy);
    int frame = index == ENEMY_A ? enemyAFrame(enemy.appearFrames, enemy.variant)
                                 : enemyBFrame(enemy.appearFrames, enemy.variant);
    animateSprite(enemy.sprite, ENEMY_KINDS[static_cast<size_t>(index)].animation, frame);
    ++enemy.appearFrames;
    knockOutWhenHit(index);
}

void MinigameWreckingBall::startAppearanceWhenDue(WreckingBallEnemy& enemy) {
    if (--enemy.timer > 0) {
        return;
    }
    enemy.timer = nextAppearanceIn(APPEARANCE_INTERVAL_MIN);
    enemy.appearFrames = 0;
    enemy.variant = randomInt(2) == 1;
}

// The ball knocks an enemy out whatever it is showing, even an empty window,
// and stops dead against it.
void MinigameWreckingBall::knockOutWhenHit(int index) {
    WreckingBallEnemy& enemy = enemies[static_cast<size_t>(index)];
    engine::Point middle = enemy.sprite->position() + ENEMY_MIDDLE;
    if ((PIVOT + ballOffset).distance(middle) >= HIT_DISTANCE) {
        return;
    }
    enemy.alive = false;
    enemy.sprite->setDisplayFrame(
        engine::SpriteFrameCache::shared().spriteFrameByName("wreckingball_enemydie"));
    enemy.sprite->setFlipX(index == ENEMY_B);
    enemy.fallSpeed = KNOCKED_UP_SPEED;
    ballVelocity = {0, 0};
    enemy.impactSprite = addSprite(scene, "wreckingball_impact1", middle, 3, {0.5f, 0.5f});
    enemy.impactFrames = 0;
    playSfx("wreckingball_hit", false);
}

// Thrown up out of the window, then falling away spinning.
void MinigameWreckingBall::fall(int index) {
    WreckingBallEnemy& enemy = enemies[static_cast<size_t>(index)];
    enemy.fallSpeed -= FALL_GRAVITY;
    enemy.sprite->setPosition(enemy.sprite->position() + engine::Point{0, enemy.fallSpeed});
    enemy.sprite->setRotation(enemy.sprite->rotation() +
                              ENEMY_KINDS[static_cast<size_t>(index)].spin);
}

void MinigameWreckingBall::advanceImpact(WreckingBallEnemy& enemy) {
    if (!enemy.impactSprite) {
        return;
    }
    int picture = enemy.impactFrames / IMPACT_FRAME_LENGTH;
    if (picture < IMPACT_FRAMES) {
        animateSprite(enemy.impactSprite, "wreckingball_impact", picture);
    } else {
        enemy.impactSprite->removeFromParent(true);
        enemy.impactSprite = nullptr;
    }
    ++enemy.impactFrames;
}
