/*
 * A touch anywhere loses this game and leaving the vase alone wins it, so setup() marks it
 * succeeded from the start. smash() turns that round once: it sets the resting pieces and flowers
 * moving and spawns the soil. Until then advance() returns at once; afterwards it steps the three
 * particle lists under their own gravities and counts frames until it ends the game.
 */
#include "minigames/MinigameVase.h"

#include "common/Helpers.h"
#include "presentation/Text.h"

#include <array>
#include <string>

namespace {
constexpr engine::Point VASE_AT{22, 7};
constexpr engine::Point FLOWERS_AT{27, 9};
// Soil at 1 lies between the flowers at 0 and the pieces at 2, so it comes out from behind the
// broken vase.
constexpr int PIECE_Z = 2;
constexpr int SHADOWS_Z = 3;
constexpr int TEXT_Z = 4;
constexpr engine::Color3B TEXT_COLOUR{230, 226, 169};

// Pieces 1 to 7 fly apart this way; each spins a little, at random.
constexpr std::array<engine::Point, 7> PIECE_THROWS{
    {{0, 4}, {-2, 3}, {-1, 4}, {1, 3}, {2, 4}, {-3, 2}, {3, 2}}};
constexpr engine::Point FLOWERS_THROW{0.5f, 0.25f};
constexpr float FLOWERS_SPIN = -1;

constexpr int DIRT_PARTICLES = 30;
constexpr int DIRT_PICTURES = 6;
constexpr float DIRT_CENTRE_X = 39;
constexpr int DIRT_Z = 1;

constexpr float PIECE_GRAVITY = 0.5f;
// A twentieth of the pieces' gravity, so the flowers hang in the air while the pieces drop.
constexpr float FLOWERS_GRAVITY = 0.025f;
constexpr float DIRT_GRAVITY = 0.2f;
// The box is lost on the eleventh frame after the smash.
constexpr int FRAMES_SHOWN_BROKEN = 9;
} // namespace

engine::RefPtr<MinigameVase> MinigameVase::make() {
    return makeMinigame<MinigameVase>();
}

void MinigameVase::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    drawsOffscreen = true;

    addSprite(this, "vase_bg", {0, 0});
    addSprite(this, "vase_leftitem", {0, 7});
    addSprite(this, "vase_rightitem", {77, 7}, 0, {1, 0});
    flowers.spawn(this, "vase_flowers", FLOWERS_AT, {0, 0}, 0, 0, {0, 0});
    // Spawn order matters: smash() pairs particle i with PIECE_THROWS[i], so index 0 has to be
    // piece 1.
    for (size_t i = 0; i < PIECE_THROWS.size(); ++i) {
        std::string frame = "vase_piece" + toString<int>(static_cast<int>(i) + 1);
        pieces.spawn(this, frame.c_str(), VASE_AT, {0, 0}, PIECE_Z, 0, {0, 0});
    }
    addSprite(this, "vase_shadows", {0, 0}, SHADOWS_Z);

    engine::RefPtr<Text> warning = Text::text();
    warning->colour = TEXT_COLOUR;
    warning->hasShadow = false;
    warning->addText("do not touch", false, 6, 73);
    addChild(warning, TEXT_Z);

    smashed = false;
    framesSinceSmash = 0;
}

void MinigameVase::advance() {
    if (!smashed) {
        return;
    }
    // Tested before the increment below: the counter reads 0 on the first frame after the smash
    // and 10 on the eleventh.
    if (framesSinceSmash > FRAMES_SHOWN_BROKEN) {
        succeeded = false;
        ending = true;
        terminate();
    }
    pieces.step(PIECE_GRAVITY);
    flowers.step(FLOWERS_GRAVITY);
    dirt.step(DIRT_GRAVITY);
    ++framesSinceSmash;
}

void MinigameVase::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    smash();
}

void MinigameVase::smash() {
    if (smashed) {
        return;
    }
    smashed = true;
    // Recorded at once rather than when the pieces have flown, so a time limit reached in between
    // still finds a loss.
    succeeded = false;
    for (size_t i = 0; i < PIECE_THROWS.size(); ++i) {
        ParticleList::Particle& piece = pieces.particles()[i];
        piece.velocity = PIECE_THROWS[i];
        piece.spin = randomFloat(-1, 1);
    }
    ParticleList::Particle& bunch = flowers.particles().front();
    bunch.velocity = FLOWERS_THROW;
    bunch.spin = FLOWERS_SPIN;
    scatterDirt();
    playSfx("vase_smash", false);
}

// Soil bursts out of the broken vase, round its middle.
void MinigameVase::scatterDirt() {
    for (int i = 0; i < DIRT_PARTICLES; ++i) {
        std::string frame = "vase_dirt" + toString<int>(randomInt(DIRT_PICTURES) + 1);
        float y = randomFloat(10, 30);
        // Gives x from 24 to 54.
        float x = randomFloat(-15, 15) + DIRT_CENTRE_X;
        float vx = randomFloat(-1, 1);
        float vy = randomFloat(0, 2);
        dirt.spawn(this, frame.c_str(), {x, y}, {vx, vy}, DIRT_Z);
    }
}
