#include "minigames/MinigameFishing.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {
constexpr engine::Color4B DEEP_WATER{42, 80, 102, 255};
constexpr float SURFACE_Y = 56;
// The sea below the surface is one pixel of the surface strip, stretched; it
// is see-through, so that the weeds and the hull below the waterline show dimly.
constexpr uint8_t SEA_FILL_OPACITY = 200;
constexpr int WATER_FRAMES = 4;
constexpr int WATER_FRAME_LENGTH = 4;
// The surface strip jumps sideways and back to make the waves roll.
constexpr int WAVE_SHIFT_PERIOD = 16;
constexpr float WAVE_SHIFT = -5;

constexpr engine::Point BOAT_AT{77, 52};
constexpr engine::Point FISHER_AT{63, 57};
constexpr int FISHER_FRAMES = 5;
constexpr int FISHER_PULLING_OUT = 2;
constexpr int FISHER_HOLDING_BIG = 3;
constexpr int FISHER_HOLDING_SMALL = 4;
constexpr std::array<int, 4> BOBBING = {0, 1, 2, 1};
constexpr int BOBBING_STEP_LENGTH = 8;

// The rod's tip, where the line leaves it.
constexpr engine::Point LINE_TOP{27, 59};
constexpr engine::Point HOOK_START{27, 20};
// The hook follows a finger between these x only, to its y plus 2 within these y.
constexpr int FINGER_LEFTMOST = 11;
constexpr int FINGER_RIGHTMOST = 59;
constexpr int FINGER_LOWEST = 5;
constexpr int FINGER_HIGHEST = 55;
constexpr int HOOK_ABOVE_FINGER = 2;

// A fish bites when its swim point is this close to the hook's bait, which
// hangs this far right of and below the hook's top-left corner.
constexpr float BITE_REACH = 10;
constexpr float BAIT_RIGHT = 2;
constexpr float BAIT_BELOW = 7;

// A fish is drawn this far above its swim line.
constexpr int FISH_DRAW_OFFSET = 5;
constexpr float FISH_START_MIN_X = 60;
constexpr float FISH_START_X_RANGE = 120;
constexpr float FISH_LOWEST_LINE = 20;
constexpr float FISH_HIGHEST_LINE = 40;
constexpr float FISH_SLOWEST = 0.3f;
constexpr float FISH_FASTEST = 0.9f;
constexpr float FISH_SMALLEST_WAVE = 10;
constexpr float FISH_LARGEST_WAVE = 13;
constexpr float FISH_WAVE_PER_FRAME = 0.02f;
// Past the left edge a fish comes back from the right.
constexpr float SWIM_OUT_X = -10;
constexpr float SWIM_IN_X = 120;
constexpr engine::Point SMALL_FISH_ANCHOR{0.5f, 3.f / 7};
constexpr engine::Point BIG_FISH_ANCHOR{0.5f, 0.5f};
constexpr int FISH_FRAMES = 4;
constexpr int FISH_FRAME_LENGTH = 5;

constexpr float REEL_ACCELERATION = 0.5f;
// Reeled above this, the hook is out of the water and the fish is flung.
constexpr float OUT_OF_WATER_Y = 60;
constexpr int HOOK_FRAMES = 4;
constexpr int HOOK_FRAME_LENGTH = 4;
constexpr float FLING_SPEED = 2.5f;
constexpr float FLING_GRAVITY = 0.2f;
constexpr float FLING_TURN = 30;
constexpr float FLUNG_UPRIGHT = 90;
// The man's hands: the fish drifts over them and is caught falling back to them.
constexpr float HANDS_X = 50;
constexpr float HANDS_Y = 70;
constexpr float FLING_DRIFT = 1;

// The heart swims loops about this point of the seabed.
constexpr engine::Point HEART_LOOP_CENTRE{45, 0};
constexpr engine::Point HEART_START{30, -10};
constexpr float HEART_LOOP_RADIUS = 10;
constexpr float HEART_LOOP_PULSE = 3;
constexpr float HEART_PULSE_PER_FRAME = 0.1f;
constexpr float HEART_TURN_PER_FRAME = 0.02f;
constexpr float HEART_LOOP_SQUASH = 0.8f;
} // namespace

engine::RefPtr<MinigameFishing> MinigameFishing::make() {
    return makeMinigame<MinigameFishing>();
}

// The heart swims along the seabed and is tapped.
bool MinigameFishing::add1Up() {
    oneUpSprite = addSprite(this, "fishing_1up", HEART_START, 1);
    return true;
}

void MinigameFishing::setup() {
    targets[0] = FULL_CLICK_TARGET;
    drawsOffscreen = true;
    succeeded = false;

    addChild(
        engine::LayerColor::create(DEEP_WATER, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT),
        0);
    addSprite(this, "fishing_weeds", {0, 0});
    boatSprite = addSprite(this, "fishing_boat", BOAT_AT, 0, {1, 0});
    waterSurface = addSprite(this, "fishing_water_1", {0, SURFACE_Y});
    makeAnimation("fishing_water_", 1, WATER_FRAMES, "fishing_water");
    addSeaFill();
    fisherSprite = addSprite(this, "fishing_guy_1", FISHER_AT, 0, {1, 0});
    makeAnimation("fishing_guy_", 1, FISHER_FRAMES, "fishing_guy");
    lineSprite = addSprite(this, "fishing_line", LINE_TOP, 0, {0, 1});
    hookSprite = addSprite(this, "fishing_hook", HOOK_START, 0, {0, 1});

    makeAnimation("fishing_hook_catchsmall_", 1, HOOK_FRAMES, "fishing_hook_catchsmall");
    makeAnimation("fishing_hook_catchbig_", 1, HOOK_FRAMES, "fishing_hook_catchbig");
    makeAnimation("fishing_fish_", 1, FISH_FRAMES, "fishing_fish_small");
    makeAnimation("fishing_fish_", FISH_FRAMES + 1, 2 * FISH_FRAMES, "fishing_fish_big");
    for (Fish& one : fish) {
        addFish(one);
    }

    caughtFish = -1;
    reelSpeed = 0;
    advance();
}

void MinigameFishing::advance() {
    rollWaves();
    bobBoat();
    for (int i = 0; i < FISH_COUNT; ++i) {
        if (i != caughtFish) {
            swim(i);
        }
    }
    if (caughtFish >= 0) {
        if (hookSprite->isVisible()) {
            reelIn();
        } else if (reelSpeed > 0 || hookedFish().sprite->position().y > HANDS_Y) {
            flyIntoTheBoat();
        } else {
            landInTheBoat();
        }
    } else {
        followFinger();
    }
    stretchLine();
    swimHeart();
}

// The sea below the surface: the strip's top-left pixel, stretched over it.
void MinigameFishing::addSeaFill() {
    engine::Sprite* fill = addSprite(this, "fishing_water_1", {0, 0});
    fill->setTextureRect({fill->textureRect().origin, {1, 1}});
    fill->setScaleX(ScreenSizing::BOX_WIDTH);
    fill->setScaleY(SURFACE_Y);
    fill->setOpacity(SEA_FILL_OPACITY);
}

void MinigameFishing::addFish(Fish& one) {
    one.big = randomInt(2) == 1;
    one.x = randomFloat(0, FISH_START_X_RANGE) + FISH_START_MIN_X;
    one.baseY = randomFloat(FISH_LOWEST_LINE, FISH_HIGHEST_LINE);
    one.drawOffset = FISH_DRAW_OFFSET;
    one.sprite = addSprite(this, "fishing_fish_1", {one.x, one.baseY}, 0,
                           one.big ? BIG_FISH_ANCHOR : SMALL_FISH_ANCHOR);
    one.speed = randomFloat(FISH_SLOWEST, FISH_FASTEST);
    one.amplitude = randomFloat(FISH_SMALLEST_WAVE, FISH_LARGEST_WAVE);
    one.phase = randomFloat(0, 2 * std::numbers::pi_v<float>);
}

void MinigameFishing::rollWaves() {
    animateSprite(waterSurface, "fishing_water",
                  (frameCount / WATER_FRAME_LENGTH + 3) % WATER_FRAMES);
    bool shifted = frameCount / WAVE_SHIFT_PERIOD % 2 == 1;
    waterSurface->setPosition(shifted ? WAVE_SHIFT : 0, SURFACE_Y);
}

void MinigameFishing::bobBoat() {
    auto bob = static_cast<float>(
        BOBBING[static_cast<size_t>(frameCount / BOBBING_STEP_LENGTH % BOBBING.size())]);
    boatSprite->setPosition(BOAT_AT.x, BOAT_AT.y + bob);
    fisherSprite->setPosition(FISHER_AT.x, FISHER_AT.y + bob);
}

void MinigameFishing::swim(int index) {
    Fish& one = fish[static_cast<size_t>(index)];
    one.x -= one.speed;
    if (one.x < SWIM_OUT_X) {
        one.x = SWIM_IN_X;
    }
    float wave = FISH_WAVE_PER_FRAME * static_cast<float>(frameCount) + one.phase;
    float swimY = game::roundf(one.amplitude * std::sin(wave) + one.baseY);
    one.sprite->setPosition(game::roundf(one.x), swimY + static_cast<float>(one.drawOffset));
    animateSprite(one.sprite, one.big ? "fishing_fish_big" : "fishing_fish_small",
                  frameCount / FISH_FRAME_LENGTH % FISH_FRAMES);
    biteIfTouching(index, swimY);
}

// Only the first fish to reach the hook bites; the rest swim on.
void MinigameFishing::biteIfTouching(int index, float swimY) {
    if (caughtFish >= 0) {
        return;
    }
    engine::Sprite* sprite = fish[static_cast<size_t>(index)].sprite;
    engine::Point hook = hookSprite->position();
    if (std::fabs(sprite->position().x - (hook.x + BAIT_RIGHT)) >= BITE_REACH ||
        std::fabs(swimY - hook.y + BAIT_BELOW) >= BITE_REACH) {
        return;
    }
    caughtFish = index;
    sprite->setVisible(false);
    succeeded = true;
    playSfx("fishing_hook", false);
}

MinigameFishing::Fish& MinigameFishing::hookedFish() {
    return fish[static_cast<size_t>(caughtFish)];
}

void MinigameFishing::reelIn() {
    const char* wriggle = hookedFish().big ? "fishing_hook_catchbig" : "fishing_hook_catchsmall";
    animateSprite(hookSprite, wriggle, frameCount / HOOK_FRAME_LENGTH % HOOK_FRAMES);
    reelSpeed += REEL_ACCELERATION;
    engine::Point hook = hookSprite->position();
    hookSprite->setPosition(hook.x, hook.y + reelSpeed);
    if (hook.y + reelSpeed > OUT_OF_WATER_Y) {
        pullOutOfTheWater();
    }
}

// The fish leaves the hook where it broke the surface and is flung upward, head first.
void MinigameFishing::pullOutOfTheWater() {
    hookSprite->setVisible(false);
    lineSprite->setVisible(false);
    animateSprite(fisherSprite, "fishing_guy", FISHER_PULLING_OUT);
    reelSpeed = FLING_SPEED;
    engine::Sprite* flung = hookedFish().sprite;
    flung->setPosition(hookSprite->position());
    flung->setRotation(FLUNG_UPRIGHT);
    flung->setVisible(true);
    playSfx("fishing_surface", false);
}

void MinigameFishing::flyIntoTheBoat() {
    engine::Sprite* flung = hookedFish().sprite;
    engine::Point at = flung->position();
    flung->setPosition(slidef(at.x, HANDS_X, FLING_DRIFT), at.y + reelSpeed);
    reelSpeed -= FLING_GRAVITY;
    flung->setRotation(flung->rotation() + FLING_TURN);
    flung->setVisible(true);
}

void MinigameFishing::landInTheBoat() {
    engine::Sprite* flung = hookedFish().sprite;
    if (flung->isVisible()) {
        playSfx("fishing_grab", false);
    }
    flung->setVisible(false);
    bool big = hookedFish().big;
    animateSprite(fisherSprite, "fishing_guy", big ? FISHER_HOLDING_BIG : FISHER_HOLDING_SMALL);
    ending = true;
}

// A finger held in the middle band of the box sets the hook's depth; elsewhere it does nothing.
void MinigameFishing::followFinger() {
    const ClickTarget& finger = targets[0];
    if (!finger.held || finger.lastX < FINGER_LEFTMOST || finger.lastX > FINGER_RIGHTMOST) {
        return;
    }
    int depth = limit(finger.lastY, FINGER_LOWEST, FINGER_HIGHEST) + HOOK_ABOVE_FINGER;
    hookSprite->setPosition(hookSprite->position().x, static_cast<float>(depth));
}

void MinigameFishing::stretchLine() {
    float length = lineSprite->position().y - hookSprite->position().y;
    lineSprite->setScaleY(length / lineSprite->textureRect().size.height);
}

void MinigameFishing::swimHeart() {
    if (!oneUpSprite) {
        return;
    }
    float f = static_cast<float>(frameCount);
    float r = HEART_LOOP_PULSE * std::sin(HEART_PULSE_PER_FRAME * f) + HEART_LOOP_RADIUS;
    float turn = HEART_TURN_PER_FRAME * f;
    oneUpSprite->setPosition(HEART_LOOP_SQUASH * r * std::sin(turn) + HEART_LOOP_CENTRE.x,
                             HEART_LOOP_CENTRE.y - r * std::cos(turn));
}
