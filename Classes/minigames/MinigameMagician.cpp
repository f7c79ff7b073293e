/*
 * Plays a shell game on a fixed timeline: advance compares frameCount with set frames to start the
 * cups' descent, two swaps and the choice. Where the ring is counts through ringPlace, which
 * changes the moment a swap starts, while the cup pictures glide into agreement with it
 * afterwards. The caption's visibility doubles as the gate for input, so holdTarget takes no
 * answer before offerChoice has shown it. An answer sets the verdict and ending, and the easing
 * that lowered the cups then lifts them.
 */
#include "minigames/MinigameMagician.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>

namespace {
// Listed in order of place, so the target number holdTarget receives can be compared with
// ringPlace directly.
constexpr std::array<ClickTarget, MinigameMagician::PLACES> PLACE_TARGETS = {{
    {.left = 0, .right = 26, .bottom = 0, .top = 90},
    {.left = 26, .right = 51, .bottom = 0, .top = 90},
    {.left = 51, .right = 77, .bottom = 0, .top = 90},
}};

constexpr float PLACE_WIDTH = 27;
constexpr float RING_INSET = 4;
// The cups come down 2 pixels into their places; a shuffled cup ends 1 pixel in.
constexpr std::array<float, MinigameMagician::PLACES> CUP_DROP_X = {2, 29, 56};
constexpr float SHUFFLED_CUP_INSET = 1;
constexpr float TABLE_Y = 14;
constexpr float ABOVE_THE_BOX = 90;

constexpr float RING_GRAVITY = 0.5f;
constexpr float RING_BOUNCE = -0.2f;

// The cups drop one after another, this many frames apart.
constexpr int CUPS_DROP_AFTER = 16;
constexpr int CUP_DROP_SPACING = 3;
constexpr float CUP_EASING = 0.2f;
constexpr float CUP_CREEP = 1;
// The cup over the ring hovers this high until HOVER_ENDS, then settles a step a frame.
constexpr int HOVER_ENDS = 40;
constexpr int SETTLE_STEPS = 5;
constexpr float SETTLE_STEP = 4;
constexpr float LIFTED_Y = 50;
constexpr int CONTACT_FRAME = 48;

// A swap takes 13 frames, 100 / 8 rounded up, so these run over frames 70 to 82 and 95 to 107.
// Starting one earlier would cut off the swap before it, and both must be over by CHOOSING_FROM.
constexpr std::array<int, 2> SHUFFLE_FRAMES = {70, 95};
constexpr int SHUFFLE_STEP = 8;
// How far the back cup rises and the front cup dips halfway through a swap.
constexpr float SHUFFLE_ARC = 5;
constexpr float PI = 3.1415927f;
constexpr int BEHIND_Z = -1;
constexpr int IN_FRONT_Z = 1;
constexpr int BACKGROUND_Z = -3;

constexpr int CHOOSING_FROM = 116;
constexpr engine::Point CAPTION_POSITION{0, 50};

float ringX(int place) {
    return static_cast<float>(place) * PLACE_WIDTH + RING_INSET;
}

engine::Point shuffledCupPosition(int place) {
    return {static_cast<float>(place) * PLACE_WIDTH + SHUFFLED_CUP_INSET, TABLE_Y};
}

engine::Point lerpPoint(engine::Point a, engine::Point b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
} // namespace

engine::RefPtr<MinigameMagician> MinigameMagician::make() {
    return makeMinigame<MinigameMagician>();
}

void MinigameMagician::setup() {
    std::copy(PLACE_TARGETS.begin(), PLACE_TARGETS.end(), targets.begin());
    succeeded = false;

    addSprite(this, "magician_bg", {0, 0}, BACKGROUND_Z);
    ringPlace = randomInt(PLACES);
    ringSpeed = 0;
    ring = addSprite(this, "magician_ring", {ringX(ringPlace), ABOVE_THE_BOX});
    for (int place = 0; place < PLACES; ++place) {
        cups[place] = addSprite(this, "magician_cup", {CUP_DROP_X[place], ABOVE_THE_BOX});
    }
    caption = addSprite(this, "magician_lettering", CAPTION_POSITION);
    caption->setVisible(false);
    swapProgress = SHUFFLE_DONE;
    answered = false;
}

void MinigameMagician::advance() {
    dropRing();
    if (frameCount > CUPS_DROP_AFTER) {
        lowerCups();
    }
    if (frameCount == CONTACT_FRAME) {
        playSfx("contact", false);
    }
    if (std::find(SHUFFLE_FRAMES.begin(), SHUFFLE_FRAMES.end(), frameCount) !=
        SHUFFLE_FRAMES.end()) {
        startShuffle();
    }
    // Must follow lowerCups, which also sets the height of the two moving cups; in the other order
    // it would pull them off their arcs.
    if (swapProgress < SHUFFLE_DONE) {
        advanceShuffle();
    }
    if (frameCount >= CHOOSING_FROM) {
        offerChoice();
    }
}

void MinigameMagician::holdTarget(int target, int /*x*/, int /*y*/) {
    // A tap while the box's static covers a finished game must not play a verdict it cannot change.
    if (answered || finished || !caption->isVisible()) {
        return;
    }
    answered = true;
    chosenPlace = target;
    succeeded = target == ringPlace;
    playSfx(succeeded ? "magician_success" : "magician_miss", false);
    ending = true;
}

void MinigameMagician::dropRing() {
    ringSpeed -= RING_GRAVITY;
    float y = ring->position().y + ringSpeed;
    if (y <= TABLE_Y) {
        y = TABLE_Y;
        // A fifth of the speed is kept, upward. At rest that is less than one frame's gravity, so
        // the ring is clamped to the table again each frame.
        ringSpeed *= RING_BOUNCE;
    }
    ring->setPosition(ring->position().x, y);
}

void MinigameMagician::lowerCups() {
    for (int place = 0; place < PLACES; ++place) {
        // The check in advance holds place 0 back until frame 17; places 1 and 2 follow at frames
        // 19 and 22.
        if (frameCount < CUPS_DROP_AFTER + CUP_DROP_SPACING * place) {
            continue;
        }
        engine::Sprite* cup = cups[place];
        float target = cupTargetHeight(place);
        // Easing alone covers a fifth of the gap and would never quite arrive, so a creep of up to
        // a pixel finishes the move: from 90 toward 14, first to 74.8, then to 73.8.
        cup->setPosition(cup->position().x,
                         slidef(lerp(cup->position().y, target, CUP_EASING), target, CUP_CREEP));
    }
}

float MinigameMagician::cupTargetHeight(int place) const {
    // After a wrong tap two cups rise, the chosen one and the one over the ring.
    if (answered && (place == ringPlace || place == chosenPlace)) {
        return LIFTED_Y;
    }
    if (place == ringPlace) {
        // The target height is 34 up to frame 40, 22 at frame 43 and the table's 14 from frame 45
        // on.
        int settled = limit(frameCount - HOVER_ENDS, 0, SETTLE_STEPS);
        return static_cast<float>(SETTLE_STEPS - settled) * SETTLE_STEP + TABLE_Y;
    }
    return TABLE_Y;
}

void MinigameMagician::startShuffle() {
    ring->setVisible(false);
    playSfx("magician_slide", false);
    swapA = randomInt(PLACES);
    swapB = (swapA + 1) % PLACES;
    swapProgress = 0;
    // The entries of cups are not exchanged, since the cups share one picture. With the ring at 2
    // and swapA 2, ringPlace becomes 0, and cups[0] glides there from place 2.
    if (ringPlace == swapA) {
        ringPlace = swapB;
    } else if (ringPlace == swapB) {
        ringPlace = swapA;
    }
    ring->setPosition(ringX(ringPlace), TABLE_Y);
}

// Entry swapA travels from place swapB along the back, entry swapB from
// place swapA along the front, so at rest every entry is at its own place.
void MinigameMagician::advanceShuffle() {
    // The cap turns the last step, from 96, into 100, so t ends at exactly 1 and the cups stop on
    // their places.
    swapProgress = std::min(swapProgress + SHUFFLE_STEP, SHUFFLE_DONE);
    float t = static_cast<float>(swapProgress) / static_cast<float>(SHUFFLE_DONE);
    engine::Point from = shuffledCupPosition(swapB);
    engine::Point to = shuffledCupPosition(swapA);
    engine::Point arc{0, std::sin(t * PI) * SHUFFLE_ARC};
    cups[swapA]->setPosition(lerpPoint(from, to, t) + arc);
    cups[swapB]->setPosition(lerpPoint(to, from, t) - arc);
    bool running = swapProgress < SHUFFLE_DONE;
    cups[swapA]->setZOrder(running ? BEHIND_Z : 0);
    cups[swapB]->setZOrder(running ? IN_FRONT_Z : 0);
}

void MinigameMagician::offerChoice() {
    caption->setVisible(!answered);
    ring->setVisible(true);
    for (engine::Sprite* cup : cups) {
        cup->setZOrder(0);
    }
}
