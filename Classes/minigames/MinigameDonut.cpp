#include "minigames/MinigameDonut.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
constexpr float REST_POSITION = 58;
constexpr float LOWEST_POSITION = 11;
constexpr float SPRING_DAMPING = 0.8f;
constexpr float SPRING_STIFFNESS = 0.1f;
// Of the finger's vertical movement, this much goes into the spring's speed.
constexpr float PULL_PER_PIXEL = 0.5f;

// The alligator bites at this position, holds the spring at HELD_POSITION
// for a few frames, then lets it spring back up without the donut.
constexpr float BITE_POSITION = 20;
constexpr float HELD_POSITION = 15;
constexpr int HELD_FRAMES = 5;
constexpr float MOUTH_OPENS_BELOW = 40;
constexpr int BITING_FRAMES = 6;
constexpr int GATOR_CLOSED = 0;
constexpr int GATOR_OPEN = 1;
constexpr int GATOR_BITING = 2;
constexpr int GATOR_CHEWING = 3;
constexpr engine::Point GATOR_AT{22, 3};

// The rod hangs from the top edge; its frame is 3 pixels tall and is
// stretched to overlap the first coil by a pixel.
constexpr engine::Point ROD_AT{38, 90};
constexpr float ROD_FRAME_HEIGHT = 3;
constexpr int ROD_REACHES_TO = 91;
// One coil is a sixth of what lies between the spring's end and the rod's
// reach, between fully closed and fully open.
constexpr float COIL_PER_PIXEL = 0.166667f;
constexpr float SHORTEST_COIL = 3;
constexpr float LONGEST_COIL = 10;
constexpr int TOP_ABOVE_COILS = 12;
constexpr int COIL_FRAMES = 8;
constexpr float COIL_X = 39;
// Where the end piece, the donut and the hook hang under the last coil
// (their top-left corners, x and how far below).
constexpr engine::Point BASE_UNDER_COILS{38, 1};
constexpr engine::Point DONUT_UNDER_COILS{33, 6};
constexpr engine::Point HOOK_UNDER_COILS{35, 10};

constexpr engine::Point TOP_LEFT{0, 1};

engine::Point hangingUnder(engine::Point offset, int lower) {
    return {offset.x, static_cast<float>(lower) - offset.y};
}
} // namespace

engine::RefPtr<MinigameDonut> MinigameDonut::make() {
    return makeMinigame<MinigameDonut>();
}

void MinigameDonut::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;

    // updateSpring places everything that hangs from the rod.
    addSprite(this, "donut_bg", {0, 0});
    springTop = addSprite(this, "donut_springtop", ROD_AT, 0, TOP_LEFT);
    for (int i = 0; i < SPRING_PIECES; ++i) {
        engine::Sprite* piece = addSprite(this, "donut_springpiece1", {0, 0}, 0, TOP_LEFT);
        // Every other coil leans the other way, so the six make a zigzag.
        if (i % 2 == 1) {
            piece->setScaleX(-1);
        }
        springPieces[static_cast<size_t>(i)] = piece;
    }
    springBase = addSprite(this, "donut_springbase", {0, 0}, 0, TOP_LEFT);
    donut = addSprite(this, "donut_donut", {0, 0}, 0, TOP_LEFT);
    springHook = addSprite(this, "donut_springhook", {0, 0}, 0, TOP_LEFT);
    gator = addSprite(this, "donut_gator1", GATOR_AT);
    makeAnimation("donut_springpiece", 1, COIL_FRAMES, "donut_springpiece");
    makeAnimation("donut_gator", 1, 4, "donut_gator");

    springPosition = REST_POSITION;
    springSpeed = 0;
    springEnd = static_cast<int>(REST_POSITION);
    updateSpring();
    eaten = false;
    eatFrames = 0;
}

void MinigameDonut::advance() {
    advanceSpring();
    springEnd = static_cast<int>(std::floor(springPosition));
    updateSpring();
    if (springPosition <= BITE_POSITION && !succeeded) {
        eatTheDonut();
    }
    showGator();
}

// Only the finger's movement since its last report counts: a finger held
// still adds nothing, so the donut must be pulled down with a quick drag.
void MinigameDonut::moveTarget(int target, int /*x*/, int /*y*/) {
    springSpeed += PULL_PER_PIXEL * static_cast<float>(targets[static_cast<size_t>(target)].dy);
}

void MinigameDonut::updateSpring() {
    auto h = static_cast<float>(springEnd);
    float step = limitf((76 - h) * COIL_PER_PIXEL, SHORTEST_COIL, LONGEST_COIL);
    int top = springEnd + static_cast<int>(std::floor(6 * step)) + TOP_ABOVE_COILS;
    // Real division: the rod stretches smoothly down to the first coil.
    springTop->setScaleY(static_cast<float>(ROD_REACHES_TO - top) / ROD_FRAME_HEIGHT);

    int upper = top;
    auto y = static_cast<float>(top);
    for (engine::Sprite* piece : springPieces) {
        y -= step;
        auto lower = static_cast<int>(std::floor(y + 0.5f));
        // The coil frames are 3 to 10 pixels tall.
        animateSprite(piece, "donut_springpiece", limit(upper - lower - 3, 0, COIL_FRAMES - 1));
        piece->setPosition(COIL_X, static_cast<float>(upper));
        upper = lower;
    }
    springBase->setPosition(hangingUnder(BASE_UNDER_COILS, upper));
    donut->setPosition(hangingUnder(DONUT_UNDER_COILS, upper));
    springHook->setPosition(hangingUnder(HOOK_UNDER_COILS, upper));
}

void MinigameDonut::advanceSpring() {
    if (eaten && eatFrames <= HELD_FRAMES) {
        springPosition = HELD_POSITION;
        springSpeed = 0;
        return;
    }
    springSpeed =
        SPRING_DAMPING * springSpeed + SPRING_STIFFNESS * (REST_POSITION - springPosition);
    springPosition += springSpeed;
    if (springPosition < LOWEST_POSITION) {
        springPosition = LOWEST_POSITION;
    }
}

void MinigameDonut::eatTheDonut() {
    eaten = true;
    donut->setVisible(false);
    ending = true;
    succeeded = true;
    playSfx("donut_eat", false);
}

void MinigameDonut::showGator() {
    int frame = springPosition < MOUTH_OPENS_BELOW ? GATOR_OPEN : GATOR_CLOSED;
    if (eaten) {
        ++eatFrames;
        frame = eatFrames <= BITING_FRAMES ? GATOR_BITING : GATOR_CHEWING;
    }
    animateSprite(gator, "donut_gator", frame);
}
