/*
 * Runs a popping game in which balloon i and target i share an index. Each advance() moves the
 * balloons that are still whole and rewrites their touch areas, so a tap is tested against the
 * last position set. holdTarget() only marks a balloon as popped and updates the result; later
 * advance() calls play the burst and set ending. The grace frames after ending leave time for the
 * last burst.
 */
#include "minigames/MinigameBalloons.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::array<const char*, 5> COLOURS = {
    "balloons_red", "balloons_orange", "balloons_yellow", "balloons_blue", "balloons_purple"};

// The first balloon starts this high, each next one this much lower, less
// a random drop of up to 19 pixels.
constexpr int FIRST_HEIGHT = 45;
// Neighbouring tops start 6 to 44 pixels apart, so the balloons arrive in index order: balloon 0
// starts at 26 to 45, balloon 7 at -149 to -130.
constexpr int SPACING = 25;
constexpr int HEIGHT_SPREAD = 20;
constexpr int SWAY_CENTRE_MIN = 10;
// Centres run from 10 to 66, so with a sway of 7 each way x stays between 3 and 73, inside the
// 77-pixel box.
constexpr int SWAY_CENTRE_SPREAD = 57;
constexpr float SWAY_WIDTH = 7;
constexpr float SWAY_SPEED_MIN = 0.06f;
constexpr float SWAY_SPEED_STEP = 0.01f;
constexpr int SWAY_SPEEDS = 4;
constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180;
constexpr int RISE = 1;

constexpr int ALIVE_FRAMES = 4;
constexpr int LAST_FRAME = 7;
constexpr int WOBBLE_PHASES = 8;
constexpr int FRAMES_PER_PICTURE = 4;
// The burst shows its three pictures, then the balloon is gone.
constexpr int BURST_FRAMES = 11;
constexpr float POP_LIFT = 2;

// The touch area reaches this far around the balloon's top centre.
constexpr int TARGET_HALF_WIDTH = 20;
constexpr int TARGET_HALF_HEIGHT = 25;
// A balloon whose touch area lies wholly this high has got away.
constexpr int ESCAPE_HEIGHT = 100;

std::string aliveAnimation(const std::string& colour) {
    return colour + "_alive";
}

std::string deadAnimation(const std::string& colour) {
    return colour + "_dead";
}
} // namespace

engine::RefPtr<MinigameBalloons> MinigameBalloons::make() {
    return makeMinigame<MinigameBalloons>();
}

void MinigameBalloons::setup() {
    addSprite(this, "balloons_bg", {0, 0}, 0);
    for (int i = 0; i < BALLOONS; ++i) {
        balloons[static_cast<size_t>(i)] = makeBalloon(i);
    }
    // succeeded stays false until the last balloon is popped.
}

void MinigameBalloons::advance() {
    for (int i = 0; i < BALLOONS; ++i) {
        Balloon& balloon = balloons[static_cast<size_t>(i)];
        if (balloon.popped) {
            advanceBurst(balloon);
            targets[static_cast<size_t>(i)] = DISABLED_TARGET;
        } else {
            advanceRising(i);
        }
    }
    if (allPopped()) {
        ending = true;
    }
}

void MinigameBalloons::holdTarget(int target, int /*x*/, int /*y*/) {
    Balloon& balloon = balloons[static_cast<size_t>(target)];
    // The target is switched off only by the next advance(), so a second tap before then can still
    // land here.
    if (balloon.popped) {
        return;
    }
    balloon.popped = true;
    playSfx("balloons_pop", false);
    // The balloon's own y is left alone: advanceRising() no longer runs for it, so the sprite
    // stays where this puts it.
    balloon.sprite->setPosition(balloon.sprite->position() + engine::Point{0, POP_LIFT});
    succeeded = allPopped();
}

MinigameBalloons::Balloon MinigameBalloons::makeBalloon(int index) {
    Balloon balloon;
    balloon.colour = COLOURS[static_cast<size_t>(randomInt(static_cast<int>(COLOURS.size())))];
    makeAnimation(balloon.colour, 1, ALIVE_FRAMES, aliveAnimation(balloon.colour));
    makeAnimation(balloon.colour, ALIVE_FRAMES + 1, LAST_FRAME, deadAnimation(balloon.colour));
    balloon.baseX = static_cast<float>(randomInt(SWAY_CENTRE_SPREAD) + SWAY_CENTRE_MIN);
    balloon.swayPhase = static_cast<float>(randomInt(360)) * DEGREES_TO_RADIANS;
    balloon.swaySpeed =
        static_cast<float>(randomInt(SWAY_SPEEDS)) * SWAY_SPEED_STEP + SWAY_SPEED_MIN;
    balloon.y = FIRST_HEIGHT - SPACING * index - randomInt(HEIGHT_SPREAD);
    // The lower index wins a tap where two touch areas overlap, so it is drawn in front.
    balloon.sprite =
        addSprite(this, (balloon.colour + "1").c_str(),
                  {balloon.baseX, static_cast<float>(balloon.y)}, BALLOONS - index, {0.5f, 1});
    balloon.animationOffset = randomInt(WOBBLE_PHASES);
    return balloon;
}

void MinigameBalloons::advanceBurst(Balloon& balloon) {
    // advance() keeps calling this for a popped balloon, even after its sprite is gone.
    if (!balloon.sprite) {
        return;
    }
    // Calls 1 to 3 show picture 0, 4 to 7 picture 1 and 8 to 11 picture 2; the twelfth removes the
    // sprite.
    if (++balloon.burstFrames > BURST_FRAMES) {
        balloon.sprite->removeFromParent(true);
        balloon.sprite = nullptr;
        return;
    }
    animateSprite(balloon.sprite, deadAnimation(balloon.colour),
                  balloon.burstFrames / FRAMES_PER_PICTURE);
}

void MinigameBalloons::advanceRising(int index) {
    Balloon& balloon = balloons[static_cast<size_t>(index)];
    // The offset keeps the balloons from wobbling in step: frame 13 with offset 6 gives 19, 19 / 4
    // is 4, and 4 % 4 is picture 0.
    animateSprite(balloon.sprite, aliveAnimation(balloon.colour),
                  (frameCount + balloon.animationOffset) / FRAMES_PER_PICTURE % ALIVE_FRAMES);
    balloon.y += RISE;
    float sway = std::sin(static_cast<float>(frameCount) * balloon.swaySpeed + balloon.swayPhase);
    int x = static_cast<int>(balloon.baseX + sway * SWAY_WIDTH);
    balloon.sprite->setPosition(static_cast<float>(x), static_cast<float>(balloon.y));
    targets[static_cast<size_t>(index)] = {.left = x - TARGET_HALF_WIDTH,
                                           .right = x + TARGET_HALF_WIDTH,
                                           .bottom = balloon.y - TARGET_HALF_HEIGHT,
                                           .top = balloon.y + TARGET_HALF_HEIGHT};
    // The bottom of the touch area must pass 100, so y must reach 126: a balloon that starts at 45
    // gets away on frame 81.
    if (balloon.y - TARGET_HALF_HEIGHT > ESCAPE_HEIGHT) {
        succeeded = false;
        ending = true;
    }
}

bool MinigameBalloons::allPopped() const {
    return std::all_of(balloons.begin(), balloons.end(),
                       [](const Balloon& balloon) { return balloon.popped; });
}
