#include "minigames/MinigameCatapult.h"

#include "common/Helpers.h"

#include <array>
#include <cmath>

namespace {
constexpr int CORNER_SIZE = 50;
// A touch aims only once the ball has rested in the cup longer than this.
constexpr int RELOAD_FRAMES = 4;
// Rested long enough already, so the first touch of a round aims at once.
constexpr int READY_REST_FRAMES = 100;
// The finger must be farther than this from the ball for a release to fire.
constexpr int AIM_DEAD_ZONE = 10;
constexpr float LOWEST_AIM = 10;
constexpr float HIGHEST_AIM = 80;
constexpr float DEGREES_TO_RADIANS = 3.14159265f / 180;
constexpr float RADIANS_TO_DEGREES = 180 / 3.14159265f;

constexpr engine::Point BALL_IN_CUP{11, 25};
constexpr engine::Point BALL_DRAWN_BACK{9, 19};
constexpr engine::Point BALL_RELEASE{16, 33};
constexpr float SHOT_SPEED = 4;
constexpr float FLIGHT_GRAVITY = 0.04f;
constexpr float LEFT_BOX_X = 81;
constexpr float LEFT_BOX_Y = 100;
constexpr float RELOAD_DROP = 6;
constexpr float SETTLE_GRAVITY = 0.3f;
constexpr float CUP_BOUNCE = -0.5f;
// The ball passes in front of the arm from this flight frame on.
constexpr int FLIGHT_FRAMES_BEHIND_ARM = 3;
constexpr int BALL_Z_BEHIND = 1;
constexpr int BALL_Z_IN_FRONT = 3;

constexpr int ARM_AT_REST = 0;
constexpr int ARM_DRAWN_BACK = 1;
// The arm swings through frames 2, 3 and 4, two game frames each, as the ball leaves.
constexpr int ARM_FIRST_SWING = 2;
constexpr int ARM_SWING_FRAMES = 6;

constexpr engine::Point BAT_START{60, 80};
constexpr float BAT_PHASE_PER_FRAME = 0.06f;
constexpr float BAT_SWING_CENTRE_X = 50;
constexpr float BAT_SWING_CENTRE_Y = 70;
constexpr float BAT_SWING_REACH = 10;
// The bat's flight patterns: a sway from side to side, a bob up and down, a circle.
constexpr int BAT_SWAYS = 0;
constexpr int BAT_BOBS = 1;
constexpr int BAT_CIRCLES = 2;
constexpr int BAT_PATHS = 3;
// Wings up to down and back, two game frames a picture.
constexpr std::array<int, 8> BAT_FLAP = {0, 1, 2, 3, 4, 3, 2, 1};
constexpr float HIT_DISTANCE_SQUARED = 144;
constexpr float BAT_KNOCK_SPEED = 2;
constexpr float BAT_FALL_GRAVITY = 0.2f;
constexpr float BAT_GROUND = 9;
constexpr int BAT_FALL_PICTURES = 4;
constexpr engine::Point BALL_REBOUND{-1, 1};
constexpr int IMPACT_FRAMES = 6;

float distanceSquared(engine::Point a, engine::Point b) {
    return square(a.x - b.x) + square(a.y - b.y);
}
} // namespace

engine::RefPtr<MinigameCatapult> MinigameCatapult::make() {
    return makeMinigame<MinigameCatapult>();
}

void MinigameCatapult::setup() {
    targets[0].right = CORNER_SIZE;
    targets[0].top = CORNER_SIZE;
    succeeded = false;
    drawsOffscreen = true;

    addSprite(this, "catapult_bg", {0, 0}, 0);
    ball = addSprite(this, "catapult_ball1", BALL_DRAWN_BACK, BALL_Z_BEHIND, {0.5f, 0.5f});
    arm = addSprite(this, "catapult_arm1", {37, 11}, 2, {1, 0});
    addSprite(this, "catapult_base", {2, 6}, 2);
    bat = addSprite(this, "catapult_bat_fly1", BAT_START, 2, {0.5f, 0.5f});
    impact = addSprite(this, "catapult_impact1", {0, 0}, 2, {0.5f, 0.5f});
    impact->setVisible(false);
    // Turned about a point under its tail, at the ball's place in the cup.
    aimArrow = addSprite(this, "catapult_arrow", BALL_IN_CUP, 2, {3.0f / 7, -0.4f});

    makeAnimation("catapult_bat_fly", 1, 5, "catapult_bat_fly");
    makeAnimation("catapult_bat_fall", 1, BAT_FALL_PICTURES, "catapult_bat_fall");
    makeAnimation("catapult_arm", 1, 5, "catapult_arm");
    makeAnimation("catapult_ball", 1, 2, "catapult_ball");
    makeAnimation("catapult_impact", 1, 3, "catapult_impact");
    makeSingleFrameAnimation("catapult_bat_land", "catapult_bat_land");

    aiming = false;
    inFlight = false;
    ballHeight = 0;
    restFrames = READY_REST_FRAMES;
    batHit = false;
    impactFrames = 0;
    loadedSoundPlayed = false;
    batPath = randomInt(BAT_PATHS);
}

void MinigameCatapult::advance() {
    if (batHit) {
        dropBat();
        showImpact();
    } else {
        flutterBat();
    }
    pointArrow();
    if (inFlight) {
        fly();
    } else if (aiming) {
        animateSprite(arm, "catapult_arm", ARM_DRAWN_BACK);
        ball->setPosition(BALL_DRAWN_BACK);
    } else {
        settleBall();
    }
    // It spins in flight, and passes in front of the arm once clear of the cup.
    animateSprite(ball, "catapult_ball", inFlight ? frameCount % 2 : 0);
    bool clearOfTheCup = inFlight && flightFrames > FLIGHT_FRAMES_BEHIND_ARM;
    ball->setZOrder(clearOfTheCup ? BALL_Z_IN_FRONT : BALL_Z_BEHIND);
}

void MinigameCatapult::holdTarget(int, int, int) {
    if (restFrames <= RELOAD_FRAMES || inFlight) {
        return;
    }
    aiming = true;
    aimValid = false;
    playSfx("catapult_aiming", false);
}

// Aims whether or not the finger holds the catapult; only a release while aiming fires.
void MinigameCatapult::moveTarget(int, int x, int y) {
    auto dx = static_cast<int>(static_cast<float>(x) - ball->position().x);
    auto dy = static_cast<int>(static_cast<float>(y) - ball->position().y);
    aimValid = dx * dx + dy * dy > AIM_DEAD_ZONE * AIM_DEAD_ZONE;
    if (aimValid) {
        float degrees =
            std::atan2(static_cast<float>(dy), static_cast<float>(dx)) * RADIANS_TO_DEGREES;
        aimAngle = limitf(degrees, LOWEST_AIM, HIGHEST_AIM);
    }
}

void MinigameCatapult::releaseTarget(int) {
    if (!aiming) {
        return;
    }
    aiming = false;
    if (aimValid) {
        fire();
    }
}

// The bat's phase is in radians: a sway of about four seconds.
void MinigameCatapult::flutterBat() {
    float phase = BAT_PHASE_PER_FRAME * static_cast<float>(frameCount);
    engine::Point at = bat->position();
    if (batPath == BAT_SWAYS || batPath == BAT_CIRCLES) {
        at.x = BAT_SWING_CENTRE_X + BAT_SWING_REACH * std::sin(phase);
    }
    if (batPath == BAT_BOBS) {
        at.y = BAT_SWING_CENTRE_Y + BAT_SWING_REACH * std::sin(phase);
    }
    if (batPath == BAT_CIRCLES) {
        at.y = BAT_SWING_CENTRE_Y + BAT_SWING_REACH * std::cos(phase);
    }
    bat->setPosition(at);
    auto flap = static_cast<size_t>(frameCount / 2 % static_cast<int>(BAT_FLAP.size()));
    animateSprite(bat, "catapult_bat_fly", BAT_FLAP[flap]);
}

void MinigameCatapult::dropBat() {
    batFallSpeed += BAT_FALL_GRAVITY;
    float y = bat->position().y - batFallSpeed;
    if (y >= BAT_GROUND) {
        bat->setPosition(bat->position().x, y);
        animateSprite(bat, "catapult_bat_fall", frameCount / 2 % BAT_FALL_PICTURES);
        return;
    }
    bat->setPosition(bat->position().x, BAT_GROUND);
    if (!ending) {
        playSfx("catapult_land", false);
    }
    ending = true;
    animateSprite(bat, "catapult_bat_land", 0);
}

void MinigameCatapult::showImpact() {
    if (impactFrames < IMPACT_FRAMES) {
        animateSprite(impact, "catapult_impact", impactFrames / 2);
    } else {
        impact->setVisible(false);
    }
    ++impactFrames;
}

void MinigameCatapult::pointArrow() {
    aimArrow->setVisible(aiming && aimValid);
    aimArrow->setRotation(90 - aimAngle);
}

void MinigameCatapult::fly() {
    int swing = flightFrames < ARM_SWING_FRAMES ? ARM_FIRST_SWING + flightFrames / 2 : ARM_AT_REST;
    animateSprite(arm, "catapult_arm", swing);
    ++flightFrames;
    ballVelocity.y -= FLIGHT_GRAVITY;
    ball->setPosition(ball->position() + ballVelocity);
    hitBatIfClose();
    reloadIfGone();
}

// Runs on every frame of flight, also after the hit: a ball still touching the
// falling bat knocks it again.
void MinigameCatapult::hitBatIfClose() {
    if (distanceSquared(ball->position(), bat->position()) >= HIT_DISTANCE_SQUARED) {
        return;
    }
    succeeded = true;
    batHit = true;
    batFallSpeed = BAT_KNOCK_SPEED;
    ballVelocity = BALL_REBOUND;
    engine::Point midpoint = (ball->position() + bat->position()) * 0.5f;
    impact->setPosition(midpoint);
    impact->setVisible(true);
    playSfx("catapult_hit", false);
}

// After a hit the ball flies on under gravity and is never reloaded.
void MinigameCatapult::reloadIfGone() {
    engine::Point at = ball->position();
    if (batHit || (at.x <= LEFT_BOX_X && at.y <= LEFT_BOX_Y)) {
        return;
    }
    inFlight = false;
    ballHeight = RELOAD_DROP;
    ballVelocity = {0, 0};
    restFrames = 0;
}

// The ball drops into the cup and bounces to rest; its first landing clunks.
void MinigameCatapult::settleBall() {
    ballVelocity.y -= SETTLE_GRAVITY;
    ballHeight += ballVelocity.y;
    if (ballHeight < 0) {
        ballHeight = 0;
        ballVelocity.y *= CUP_BOUNCE;
        if (!loadedSoundPlayed) {
            loadedSoundPlayed = true;
            playSfx("catapult_loaded", false);
        }
    }
    ++restFrames;
    animateSprite(arm, "catapult_arm", ARM_AT_REST);
    ball->setPosition(BALL_IN_CUP.x, BALL_IN_CUP.y + ballHeight);
}

void MinigameCatapult::fire() {
    inFlight = true;
    flightFrames = 0;
    ball->setPosition(BALL_RELEASE);
    float radians = aimAngle * DEGREES_TO_RADIANS;
    ballVelocity = {SHOT_SPEED * std::cos(radians), SHOT_SPEED * std::sin(radians)};
    loadedSoundPlayed = false;
    playSfx("catapult_fire", false);
}
