#include "minigames/MinigameUnscrew.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr engine::Point NUT_START{17, 65};
constexpr engine::Point THREAD_TOP_LEFT{21, 90};

// A pixel of finger movement is worth this much spin, up to the limit either way.
constexpr float SWIPE_GAIN = 1.8f;
constexpr float MAX_SPIN = 15;
// A spin slower than the finger's slows toward it by this much a frame,
// in whole units; a free spin loses this much a frame.
constexpr int SPIN_SLOWDOWN = 2;
constexpr float COAST_SLOWDOWN = 0.5f;
constexpr float WHIRR_SPEED = 10;

// Right swipes can lift the nut 6 pixels above where it starts.
constexpr float LOWEST_TURNED = -60;
constexpr float TURNED_WHEN_OFF = 520;
constexpr float UNITS_PER_NUT_FRAME = 10;
constexpr int NUT_FRAMES = 4;
constexpr float PIXELS_PER_UNIT = 0.1f;

constexpr float DEGREES_PER_FALL_PIXEL = 2;
constexpr float LANDING_FALL_SPEED = 10;
constexpr float ENDING_FALL_SPEED = 20;

// Which of the nut's frames `turned` shows; it can be negative, and the
// frames must still come round in the same order below zero.
int nutFrame(float turned) {
    auto step = static_cast<int>(std::floor(turned / UNITS_PER_NUT_FRAME));
    return (step % NUT_FRAMES + NUT_FRAMES) % NUT_FRAMES;
}
} // namespace

engine::RefPtr<MinigameUnscrew> MinigameUnscrew::make() {
    return makeMinigame<MinigameUnscrew>();
}

void MinigameUnscrew::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    drawsOffscreen = true;

    addSprite(this, "unscrew_bg", {0, 0});
    addSprite(this, "unscrew_thread", THREAD_TOP_LEFT, 0, {0, 1});
    nut = addSprite(this, "unscrew_nut1", NUT_START);
    makeAnimation("unscrew_nut", 1, NUT_FRAMES, "unscrew_nut");

    turned = 0;
    spinSpeed = 0;
    fallSpeed = 0;
    whirrReady = false;
    landPlayed = false;
}

void MinigameUnscrew::advance() {
    if (succeeded) {
        dropNut();
        return;
    }
    if (targets[0].held) {
        spinWithFinger();
    } else {
        coast();
    }
    turnNut();
}

void MinigameUnscrew::holdTarget(int, int x, int) {
    previousX = x;
    whirrReady = true;
}

// A swipe to the left gives a positive pull. A faster pull takes over at
// once; a slower one lets the spin run down to it.
void MinigameUnscrew::spinWithFinger() {
    int x = targets[0].lastX;
    float pull = limitf(static_cast<float>(previousX - x) * SWIPE_GAIN, -MAX_SPIN, MAX_SPIN);
    previousX = x;
    if (std::abs(pull) > std::abs(spinSpeed)) {
        spinSpeed = pull;
    } else {
        spinSpeed = static_cast<float>(
            slide(static_cast<int>(spinSpeed), static_cast<int>(pull), SPIN_SLOWDOWN));
    }
    if (std::abs(spinSpeed) > WHIRR_SPEED && whirrReady) {
        whirrReady = false;
        playSfx("unscrew_whirr", false);
    }
}

void MinigameUnscrew::coast() {
    spinSpeed = slidef(spinSpeed, 0, COAST_SLOWDOWN);
}

void MinigameUnscrew::turnNut() {
    turned = std::max(turned + spinSpeed, LOWEST_TURNED);
    if (turned > TURNED_WHEN_OFF) {
        succeeded = true;
    }
    animateSprite(nut, "unscrew_nut", nutFrame(turned));
    auto down = static_cast<float>(static_cast<int>(turned * PIXELS_PER_UNIT));
    nut->setPosition(NUT_START.x, NUT_START.y - down);
}

void MinigameUnscrew::dropNut() {
    fallSpeed += 1;
    nut->setPosition(nut->position() - engine::Point{0, fallSpeed});
    nut->setRotation(nut->rotation() + fallSpeed * DEGREES_PER_FALL_PIXEL);
    if (fallSpeed > ENDING_FALL_SPEED) {
        ending = true;
    }
    if (fallSpeed > LANDING_FALL_SPEED && !landPlayed) {
        landPlayed = true;
        playSfx("unscrew_land", false);
    }
}
