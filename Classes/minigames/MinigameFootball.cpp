#include "minigames/MinigameFootball.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
constexpr float BALL_COLUMN = 43;
constexpr float BALL_START_Y = 15;
constexpr float KICKED_BALL_Y = 20;
constexpr float KICK_SPEED = 4;
constexpr float GRAVITY = 0.15f;
// Only a falling ball lower than this can be kicked: below the advertising boards, in front
// of the grass.
constexpr float KICK_HEIGHT = 40;
constexpr float GROUND_Y = 7;
constexpr int BALL_FRAMES = 3;

constexpr float KICKED_LEG_ROTATION = -100;
constexpr float LEG_RETURN = 0.9f;
constexpr int KICK_POSE_FRAMES = 3;

// A lost ball can still be kicked up this many frames after it landed; the
// boy sets off after it once he has stood there this long.
constexpr int SAVE_FRAMES = 5;
constexpr int STANDING_AFTER_MISS = 7;
constexpr float RUN_SPEED = 2;
constexpr float RUNNING_Y = 3;
constexpr int RUN_FRAMES = 3;

constexpr float ROLL_SPEED = 0.5f;
constexpr float BOUNCE_GRAVITY = 0.2f;
constexpr float BOUNCE_KEPT = 0.6f;
constexpr float LANDING_BOUNCE = 2;
// The minigame ends once the rolling ball passes here.
constexpr float ROLLED_AWAY_X = 60;

constexpr int STROKE_START = -3;
constexpr int STROKE_LAST = 5;
constexpr float STROKE_X = 39;
constexpr float STROKE_BELOW_BALL = 18;

constexpr int HEART_FIRST_FRAME = 151;
constexpr int HEART_STEADY_FRAME = 170;

float truncated(float value) {
    return std::trunc(value);
}
} // namespace

engine::RefPtr<MinigameFootball> MinigameFootball::make() {
    return makeMinigame<MinigameFootball>();
}

// Up in the sky at the left, clear of the ball's column; it appears halfway through.
bool MinigameFootball::add1Up() {
    oneUpSprite = addSprite(this, "football_1up", {17, 66}, 1);
    oneUpSprite->setVisible(false);
    return true;
}

void MinigameFootball::setup() {
    targets[0] = FULL_CLICK_TARGET;
    drawsOffscreen = true;
    succeeded = true;
    strokeFrames = 100;
    framesSinceKick = 100;
    framesSinceMiss = 0;

    addSprite(this, "football_bg", {0, 0});
    legSprite = addSprite(this, "football_guy_leg", {36, 10}, 0, {0.5f, 1});
    guySprite = addSprite(this, "football_guy_stand", {31, 2});
    makeSingleFrameAnimation("football_guy_stand", "football_guy_stand");
    makeSingleFrameAnimation("football_guy_kick", "football_guy_kick");
    makeAnimation("football_guy_run", 1, RUN_FRAMES, "football_guy_run");
    guyX = 27;

    ballSprite = addSprite(this, "football_ball1", {BALL_COLUMN, 43}, 0, {0.5f, 0.5f});
    makeAnimation("football_ball", 1, BALL_FRAMES, "football_ball");
    ballX = BALL_COLUMN;
    ballY = BALL_START_Y;
    ballVY = KICK_SPEED;

    strokeSprite = addSprite(this, "football_stroke1", {STROKE_X, 33});
    strokeSprite->setVisible(false);
    makeAnimation("football_stroke", 1, 3, "football_stroke");
}

void MinigameFootball::advance() {
    animateSprite(ballSprite, "football_ball", frameCount / 2 % BALL_FRAMES);
    if (succeeded) {
        keepBallUp();
    }
    // Not an else: the frame that loses the ball already starts its bounce.
    if (!succeeded) {
        chaseLostBall();
    }
    advanceStroke();
    advanceHeart();
}

// Every tap swings the leg; only a low falling ball, or one that has just
// landed, is sent up again.
void MinigameFootball::holdTarget(int, int, int) {
    legSprite->setRotation(KICKED_LEG_ROTATION);
    framesSinceKick = 0;
    if (succeeded && ballY < KICK_HEIGHT && ballVY < 0) {
        kick();
    }
    if (!succeeded && framesSinceMiss <= SAVE_FRAMES) {
        kick();
        succeeded = true;
        framesSinceMiss = 0;
        ballX = BALL_COLUMN;
    }
}

void MinigameFootball::kick() {
    ballY = KICKED_BALL_Y;
    ballVY = KICK_SPEED;
    strokeFrames = STROKE_START;
    playSfx("football_kick", false);
}

void MinigameFootball::keepBallUp() {
    legSprite->setRotation(slidef(legSprite->rotation() * LEG_RETURN, 0, 1));
    ballVY -= GRAVITY;
    ballY += ballVY;
    if (ballY < GROUND_Y) {
        ballY = GROUND_Y;
        ballVY = LANDING_BOUNCE;
        succeeded = false;
        playSfx("football_miss", false);
    }
    ballSprite->setPosition(BALL_COLUMN, truncated(ballY));
    const char* pose =
        framesSinceKick <= KICK_POSE_FRAMES ? "football_guy_kick" : "football_guy_stand";
    ++framesSinceKick;
    animateSprite(guySprite, pose, 0);
}

void MinigameFootball::chaseLostBall() {
    ++framesSinceMiss;
    if (framesSinceMiss > STANDING_AFTER_MISS) {
        guyX -= RUN_SPEED;
        animateSprite(guySprite, "football_guy_run", frameCount / 4 % RUN_FRAMES);
        guySprite->setPosition(truncated(guyX), RUNNING_Y);
        legSprite->setVisible(false);
    }
    ballX += ROLL_SPEED;
    ballY += ballVY;
    ballVY -= BOUNCE_GRAVITY;
    if (ballY < GROUND_Y) {
        ballY = GROUND_Y;
        ballVY = std::fabs(ballVY) * BOUNCE_KEPT;
    }
    ballSprite->setPosition(truncated(ballX), truncated(ballY));
    if (ballX > ROLLED_AWAY_X) {
        ending = true;
    }
}

// The flash trails under the ball as it flies up from the kick.
void MinigameFootball::advanceStroke() {
    if (strokeFrames <= STROKE_LAST) {
        animateSprite(strokeSprite, "football_stroke", limit(strokeFrames / 2, 0, 2));
        strokeSprite->setVisible(true);
        strokeSprite->setPosition(STROKE_X, ballSprite->position().y - STROKE_BELOW_BALL);
    } else {
        strokeSprite->setVisible(false);
    }
    ++strokeFrames;
}

// Flickers into view for a while, then stays.
void MinigameFootball::advanceHeart() {
    if (!oneUpSprite || frameCount < HEART_FIRST_FRAME) {
        return;
    }
    oneUpSprite->setVisible(frameCount >= HEART_STEADY_FRAME || frameCount % 3 == 2);
}
