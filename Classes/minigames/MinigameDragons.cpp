/*
 * Turns the frame counter into one phase number per frame, counted from the attack time that setup
 * picks, and lets that number drive the attacker's mouth, the roar, the breath and the end. Taps
 * come in separately and only flip facing, which breathe compares with blueAttacks once the breath
 * reaches the knight. The first mismatch clears succeeded, and after setup nothing here sets it
 * again, so a hit is final.
 */
#include "minigames/MinigameDragons.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int FIRST_ATTACK = 40;
constexpr int ATTACK_SPREAD = 60;
// The attack runs in phases of two frames each.
constexpr int FRAMES_PER_PHASE = 2;
constexpr int MOUTH_OPENS = 1;
constexpr int ROAR = 15;
// The breath cycles three full pictures until it dies away in the last two.
constexpr int BREATH_GROWN = 18;
constexpr int BREATH_DYING = 46;
constexpr int BREATH_ENDS = 47;
constexpr int AFTERMATH_ENDS = 75;
constexpr int MOUTH_OPEN = 2;
// The breath's first picture only leaves the mouth; the later ones reach the knight.
constexpr int HARMLESS_BREATH = 1;
// Taps still turn the knight this long after the attack starts.
constexpr int LAST_TURN = 35;
constexpr int FRAMES_PER_HIT_PICTURE = 4;
constexpr int LAST_HIT_PICTURE = 3;

constexpr float HOVER_SPEED = 0.2f;
constexpr float HOVER_RADIUS = 2;
constexpr engine::Point KNIGHT_FEET{40, 38};
constexpr engine::Point BLUE_HEAD{0, 20};
constexpr engine::Point RED_HEAD{77, 36};
constexpr engine::Point ICE_MOUTH{0, 27};
constexpr engine::Point FIRE_MOUTH{77, 30};

// The breath picture of phase p: growing, then 2, 3, 4 over and over, then dying away.
int breathPicture(int phase) {
    if (phase <= BREATH_GROWN) {
        return phase - ROAR;
    }
    if (phase < BREATH_DYING) {
        // Phase 19 gives 2 % 3 + 2 = 4, following on from picture 3 at phase 18; phases 20, 21 and
        // 22 then give 2, 3 and 4.
        return (phase - BREATH_GROWN + 1) % 3 + 2;
    }
    return phase - BREATH_DYING + 5;
}
} // namespace

MinigameDragons::MinigameDragons() {
    // Both choices must be made before setup, which already mirrors the knight by facing.
    blueAttacks = randomInt(2) == 0;
    facing = randomInt(2) == 0;
}

engine::RefPtr<MinigameDragons> MinigameDragons::make() {
    return makeMinigame<MinigameDragons>();
}

void MinigameDragons::setup() {
    succeeded = true;
    targets[0] = FULL_CLICK_TARGET;

    addSprite(this, "dragons_bg", {0, 0});
    knight = addSprite(this, "dragons_knight_normal", KNIGHT_FEET, 0, {0.5f, 0});
    knight->setFlipX(facing);
    makeAnimation("dragons_knight_soot", 1, 4, "dragons_knight_soot");
    makeAnimation("dragons_knight_freeze", 1, 4, "dragons_knight_freeze");
    iceBreath = addSprite(this, "dragon_ice1", ICE_MOUTH);
    iceBreath->setVisible(false);
    makeAnimation("dragon_ice", 1, 7, "dragon_ice");
    fireBreath = addSprite(this, "dragon_fire1", FIRE_MOUTH, 0, {1, 0});
    fireBreath->setVisible(false);
    makeAnimation("dragon_fire", 1, 7, "dragon_fire");
    blueHead = addSprite(this, "dragon_bluehead1", BLUE_HEAD);
    makeAnimation("dragon_bluehead", 1, 3, "dragon_bluehead");
    redHead = addSprite(this, "dragon_redhead1", RED_HEAD, 0, {1, 0});
    makeAnimation("dragon_redhead", 1, 3, "dragon_redhead");

    hitFrames = 0;
    mouthFrame = 0;
    attackTime = randomInt(ATTACK_SPREAD) + FIRST_ATTACK;
}

void MinigameDragons::advance() {
    hover();
    // Integer division rounds toward zero, so frames before the attack give zero or negative
    // phases, which keep the mouth shut. With attackTime 40, frame 72 is phase 16, the first with
    // breath.
    int phase = (frameCount - attackTime) / FRAMES_PER_PHASE;
    moveMouth(phase);
    if (phase == ROAR) {
        playSfx("dragons_attack", false);
        return;
    }
    if (phase < ROAR) {
        return;
    }
    breathe(phase);
    if (phase > AFTERMATH_ENDS) {
        ending = true;
    }
}

void MinigameDragons::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    // With attackTime 40, frame 75 is the last that accepts a tap. It lies in phase 17, whose
    // picture 2 is the first that can hurt, so later taps can't dodge the rest of the breath.
    if (frameCount > attackTime + LAST_TURN) {
        return;
    }
    facing = !facing;
    knight->setFlipX(facing);
}

// The heads bob on small circles; each breath keeps to its head's mouth.
void MinigameDragons::hover() {
    auto angle = HOVER_SPEED * static_cast<float>(frameCount);
    // The casts drop the fraction, so heads and breaths move by whole pixels.
    auto c = static_cast<float>(static_cast<int>(HOVER_RADIUS * std::cos(angle)));
    auto s = static_cast<float>(static_cast<int>(HOVER_RADIUS * std::sin(angle)));
    blueHead->setPosition(BLUE_HEAD.x + c - 1, BLUE_HEAD.y - s);
    iceBreath->setPosition(ICE_MOUTH.x + c - 1, ICE_MOUTH.y - s);
    redHead->setPosition(RED_HEAD.x + 1 - s, RED_HEAD.y + c);
    fireBreath->setPosition(FIRE_MOUTH.x + 1 - s, FIRE_MOUTH.y + c);
}

void MinigameDragons::moveMouth(int phase) {
    if (phase >= MOUTH_OPENS && phase <= BREATH_ENDS) {
        // Moves one picture per frame, not per phase, so the mouth is fully open on the second
        // frame of phase 1.
        mouthFrame = std::min(mouthFrame + 1, MOUTH_OPEN);
    } else {
        mouthFrame = std::max(mouthFrame - 1, 0);
    }
    if (blueAttacks) {
        animateSprite(blueHead, "dragon_bluehead", mouthFrame);
    } else {
        animateSprite(redHead, "dragon_redhead", mouthFrame);
    }
}

void MinigameDragons::breathe(int phase) {
    if (phase > BREATH_ENDS) {
        iceBreath->setVisible(false);
        fireBreath->setVisible(false);
        return;
    }
    int picture = breathPicture(phase);
    engine::Sprite* breath = blueAttacks ? iceBreath : fireBreath;
    animateSprite(breath, blueAttacks ? "dragon_ice" : "dragon_fire", picture);
    breath->setVisible(true);
    bool shieldAway = facing != blueAttacks;
    // Once hit, he goes on burning whichever way he faces, until the breath ends.
    if (!succeeded || (picture > HARMLESS_BREATH && shieldAway)) {
        burnKnight();
    }
}

void MinigameDragons::burnKnight() {
    ++hitFrames;
    succeeded = false;
    // Frames 1 to 3 of a hit show picture 0, 4 to 7 picture 1, and from 12 on picture 3 stays.
    int picture = std::min(hitFrames / FRAMES_PER_HIT_PICTURE, LAST_HIT_PICTURE);
    animateSprite(knight, blueAttacks ? "dragons_knight_freeze" : "dragons_knight_soot", picture);
}
