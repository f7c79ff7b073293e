#include "minigames/MinigameVolcano.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int SKY_FRAMES = 6;
constexpr int SKY_FRAME_LENGTH = 5;
constexpr int LAVA_SPRITES = 5;
// The lava strip's pattern repeats every 20 pixels.
constexpr float LAVA_WRAP = -19;
// Touches in the lava band below this do not count.
constexpr int TOUCH_FLOOR = 20;

constexpr engine::Point GUY_START{18, 90};
// A finger catches him within this reach of the end of his rope.
constexpr int GRAB_POINT_X = 10;
constexpr int GRAB_POINT_Y = -15;
constexpr int GRAB_REACH_X = 30;
constexpr int GRAB_REACH_Y = 60;
// Held, he hangs this far from the finger.
constexpr int HANG_X = -6;
constexpr int HANG_Y = 3;
constexpr int FINGER_LEFTMOST = 10;
constexpr int FINGER_RIGHTMOST = 67;

constexpr float FALL_ACCELERATION = 0.03f;
constexpr float FASTEST_FALL = -0.6f;
// His top-left corner below this line is in the lava.
constexpr float LAVA_LINE = 57;
constexpr engine::Point SINKING_INTO_LAVA{-6, -12};
constexpr int DYING_FRAMES = 9;

constexpr int HEART_RISE_FRAME = 80;
constexpr float HEART_TOP = 6;

// One step of `value` toward zero.
int towardZero(int value) {
    return value - (value > 0) + (value < 0);
}
} // namespace

engine::RefPtr<MinigameVolcano> MinigameVolcano::make() {
    return makeMinigame<MinigameVolcano>();
}

// The heart waits under the lava and bobs up out of it.
bool MinigameVolcano::add1Up() {
    oneUpSprite = addSprite(this, "volcano_1up", {static_cast<float>(randomInt(10) + 30), -10}, 1);
    return true;
}

void MinigameVolcano::setup() {
    skySprite = addSprite(this, "volcano_bg1", {0, 90}, 0, {0, 1});
    makeAnimation("volcano_bg", 1, SKY_FRAMES, "volcano_bg_top");
    addSprite(this, "volcano_bg7", {0, 0});
    guySprite = addSprite(this, "volcano_guy1", GUY_START, 0, {0, 1});
    makeAnimation("volcano_guy", 1, 4, "volcano_guy_free");
    makeAnimation("volcano_guy", 5, 8, "volcano_guy_held");
    makeAnimation("volcano_guy_dying", 1, 5, "volcano_guy_dying");
    fallSpeed = 0;
    dying = false;
    dyingFrames = 0;

    engine::RefPtr<engine::Node> strip = engine::Node::create();
    lava = strip.get();
    addChild(strip, 0);
    for (int i = 0; i < LAVA_SPRITES; ++i) {
        engine::Sprite* piece = addSprite(lava, "volcano_lava", {0, 0});
        piece->setPosition(static_cast<float>(i) * piece->contentSize().width, 0);
    }
    addSprite(this, "volcano_edge", {0, 0});

    targets[0] = FULL_CLICK_TARGET;
    targets[0].bottom = TOUCH_FLOOR;
    succeeded = true;
}

void MinigameVolcano::advance() {
    scrollScenery();
    tryToGrab();
    if (dying) {
        advanceDying();
    } else {
        advanceAlive();
    }
    bobHeart();
}

// Each new touch has to catch him again.
void MinigameVolcano::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    grabbed = false;
}

void MinigameVolcano::scrollScenery() {
    animateSprite(skySprite, "volcano_bg_top", frameCount / SKY_FRAME_LENGTH % SKY_FRAMES);
    lava->setPosition(lava->position().x - 1, 0);
    if (lava->position().x < LAVA_WRAP) {
        lava->setPosition(0, 0);
    }
}

void MinigameVolcano::tryToGrab() {
    const ClickTarget& finger = targets[0];
    if (!finger.held || grabbed) {
        return;
    }
    engine::Point at = guySprite->position();
    auto across = static_cast<int>(static_cast<float>(finger.lastX) - (at.x + GRAB_POINT_X));
    auto down = static_cast<int>(static_cast<float>(finger.lastY) - (at.y + GRAB_POINT_Y));
    if (std::abs(across) > GRAB_REACH_X || std::abs(down) > GRAB_REACH_Y) {
        return;
    }
    grabbed = true;
    grabOffsetX = static_cast<int>(at.x) - finger.lastX;
    grabOffsetY = static_cast<int>(at.y) - finger.lastY;
    grabY = finger.lastY;
}

void MinigameVolcano::advanceDying() {
    if (++dyingFrames > DYING_FRAMES) {
        guySprite->setVisible(false);
        terminate();
        return;
    }
    animateSprite(guySprite, "volcano_guy_dying", dyingFrames / 2);
}

void MinigameVolcano::advanceAlive() {
    const ClickTarget& finger = targets[0];
    const char* pose = finger.held ? "volcano_guy_held" : "volcano_guy_free";
    animateSprite(guySprite, pose, frameCount / 2 % 4);
    if (finger.held && grabbed) {
        followFinger();
    } else {
        fallSpeed = std::max(fallSpeed - FALL_ACCELERATION, FASTEST_FALL);
    }
    guySprite->setPosition(guySprite->position() + engine::Point{0, fallSpeed});
    burnIfInLava();
}

// He settles onto the finger two pixels a frame; a finger that rises closes
// the gap below it at once.
void MinigameVolcano::followFinger() {
    ClickTarget& finger = targets[0];
    for (int i = 0; i < 2; ++i) {
        grabOffsetX = towardZero(grabOffsetX);
        grabOffsetY = towardZero(grabOffsetY);
    }
    int rise = finger.lastY - grabY;
    if (grabOffsetY > 0 && rise > 0) {
        grabOffsetY = std::max(grabOffsetY - rise, 0);
    }
    finger.lastX = limit(finger.lastX, FINGER_LEFTMOST, FINGER_RIGHTMOST);
    guySprite->setPosition(static_cast<float>(finger.lastX + grabOffsetX + HANG_X),
                           static_cast<float>(finger.lastY + grabOffsetY + HANG_Y));
    fallSpeed = 0;
}

// Dragged down or falling, the lava takes him all the same.
void MinigameVolcano::burnIfInLava() {
    if (guySprite->position().y >= LAVA_LINE) {
        return;
    }
    dying = true;
    succeeded = false;
    playSfx("volcano_die", false);
    animateSprite(guySprite, "volcano_guy_dying", 0);
    guySprite->setPosition(guySprite->position() + SINKING_INTO_LAVA);
}

void MinigameVolcano::bobHeart() {
    if (!oneUpSprite || frameCount < HEART_RISE_FRAME) {
        return;
    }
    auto t = static_cast<float>(frameCount - HEART_RISE_FRAME);
    float swing = -10 * std::cos(0.2f * t) * std::pow(0.95f, t);
    oneUpSprite->setPosition(oneUpSprite->position().x, std::min(HEART_TOP, swing));
}
