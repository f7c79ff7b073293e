/*
 * Turns shaking into depth. Each advance() calls sink() while the device is shaken and settle()
 * while it is not; both place the castle from sinkDepth and control the same sound loop. Touches
 * change only the hint. Once won, succeeded is not taken back here, and more shaking goes on
 * lowering the castle.
 */
#include "minigames/MinigameCastle.h"

#include "common/Helpers.h"

#include <array>
#include <cmath>

namespace {
constexpr float SINK_PER_SHAKEN_FRAME = 1.5f;
constexpr float WINNING_DEPTH = -40;
// Sideways steps of the castle while it sinks, one a frame, in pixels.
constexpr std::array<int, 6> WOBBLE = {-1, 1, 0, 1, -1, 0};
constexpr float WOBBLE_REACH = 2;
constexpr int FLAG_FRAMES = 4;
constexpr int FRAMES_PER_FLAG_FRAME = 3;
} // namespace

engine::RefPtr<MinigameCastle> MinigameCastle::make() {
    return makeMinigame<MinigameCastle>();
}

void MinigameCastle::setup() {
    targets[0] = FULL_CLICK_TARGET;

    addSprite(this, "castle_bg", {0, 0});
    engine::RefPtr<engine::Node> castle = engine::Node::create();
    addChild(castle);
    castleNode = castle.get();
    addSprite(castleNode, "castle_castle", {14, 17});
    flag = addSprite(castleNode, "castle_flag1", {52, 56});
    makeAnimation("castle_flag", 1, FLAG_FRAMES, "castle_flag");
    // The sea in front hides whatever of the castle has gone under.
    addSprite(this, "castle_fg", {0, 0});

    sinkDepth = 0;
}

void MinigameCastle::advance() {
    animateSprite(flag, "castle_flag", frameCount / FRAMES_PER_FLAG_FRAME % FLAG_FRAMES);
    if (shaken) {
        sink();
    } else {
        settle();
    }
    advanceWrongInputIndicator();
}

void MinigameCastle::holdTarget(int, int, int) {
    showWrongInputIndicator(false);
}

void MinigameCastle::releaseTarget(int) {
    removeWrongInputIndicator();
}

void MinigameCastle::sink() {
    sinkDepth -= SINK_PER_SHAKEN_FRAME;
    // The test is strict: 26 shaken frames reach -39, and the 27th reaches -40.5 and wins.
    if (sinkDepth < WINNING_DEPTH) {
        succeeded = true;
        ending = true;
    }
    // Frame 10 picks entry 4, a step of -1, which puts the castle 2 pixels to the left.
    int wobble = WOBBLE[static_cast<size_t>(frameCount % static_cast<int>(WOBBLE.size()))];
    castleNode->setPosition(WOBBLE_REACH * static_cast<float>(wobble), std::floor(sinkDepth));
    // Tested after the win check, so the winning frame itself ends the loop.
    if (succeeded) {
        stopSoundLoop("castle_sink_end");
    } else {
        startSoundLoop("castle_sink");
    }
}

// The rumble stops, with its end sound, whenever the shaking pauses.
void MinigameCastle::settle() {
    // Back to x 0, since a pause may catch the castle in mid-wobble.
    castleNode->setPosition(0, std::floor(sinkDepth));
    stopSoundLoop("castle_sink_end");
}
