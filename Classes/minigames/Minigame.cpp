/*
 * Passes touches, frames and sounds between the driver and a concrete minigame. A press marks one
 * target as held, and later moves and the release go to the held target by its index, wherever the
 * finger is by then. Each frame goes through stepMinigame(), which fills in the inputs, calls
 * advance() and then checks for the end. The sound loop and the hint have one slot each, so a
 * second start is ignored while the first is there.
 */
#include "minigames/Minigame.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "presentation/WrongInputIndicator.h"

Minigame::Minigame() {
    setContentSize({ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT});
}

Minigame::~Minigame() {
    stopSoundLoop("");
}

bool Minigame::add1Up() {
    return false;
}

void Minigame::holdTarget(int, int, int) {}

void Minigame::moveTarget(int, int, int) {}

void Minigame::releaseTarget(int) {}

void Minigame::fingerHold(int x, int y) {
    // Where active targets overlap, the lowest index takes the press.
    for (int i = 0; i < TARGET_COUNT; ++i) {
        ClickTarget& target = targets[static_cast<size_t>(i)];
        if (target.isActive() && target.contains(x, y)) {
            target.held = true;
            target.lastX = x;
            target.lastY = y;
            target.dx = 0;
            target.dy = 0;
            holdTarget(i, x, y);
            return;
        }
    }
}

void Minigame::fingerMove(int x, int y) {
    int index = heldTarget();
    if (index < 0) {
        return;
    }
    // Clamping comes before the subtraction, so dx and dy measure movement inside the box: from x
    // 70 to a finger at 90, in a box 77 wide, dx is 7.
    x = limit(x, 0, ScreenSizing::BOX_WIDTH);
    y = limit(y, 0, ScreenSizing::BOX_HEIGHT);
    ClickTarget& target = targets[static_cast<size_t>(index)];
    target.dx = x - target.lastX;
    target.dy = y - target.lastY;
    target.lastX = x;
    target.lastY = y;
    moveTarget(index, x, y);
}

void Minigame::fingerRelease() {
    int index = heldTarget();
    if (index < 0) {
        return;
    }
    targets[static_cast<size_t>(index)].held = false;
    releaseTarget(index);
}

int Minigame::heldTarget() const {
    for (int i = 0; i < TARGET_COUNT; ++i) {
        if (targets[static_cast<size_t>(i)].held) {
            return i;
        }
    }
    return -1;
}

void Minigame::remove1Up() {
    if (oneUpSprite) {
        oneUpSprite->removeFromParent(true);
        oneUpSprite = nullptr;
    }
}

void Minigame::startSoundLoop(const std::string& name) {
    if (finished || soundLoopPlaying) {
        return;
    }
    soundLoopId = playSfx(name, true);
    soundLoopPlaying = true;
}

void Minigame::stopSoundLoop(const std::string& name) {
    // Returning here also skips the end sound, so a caller may ask for a stop on every frame and
    // still hear that sound once per loop.
    if (!soundLoopPlaying) {
        return;
    }
    stopSfx(soundLoopId);
    soundLoopId = 0;
    soundLoopPlaying = false;
    if (!name.empty()) {
        playSfx(name, false);
    }
}

// The driver calls this on every frame past the time limit, so only the
// first call decides the verdict.
void Minigame::terminate() {
    stopSoundLoop("");
    if (!finished) {
        verdict_ = succeeded;
        finished = true;
    }
}

void stepMinigame(Minigame& minigame, float tilt, bool shaken, int& endingFrames) {
    ++minigame.frameCount;
    minigame.tilt = tilt;
    minigame.shaken = shaken;
    minigame.advance();
    // Both checks follow advance(), so what it sets in this frame still counts towards the result.
    // With a limit of 300 the time check first fires on frame 301.
    if (minigame.ending && ++endingFrames > Minigame::ENDING_GRACE_FRAMES) {
        minigame.terminate();
    }
    if (minigame.frameCount > Minigame::TIME_LIMIT) {
        minigame.terminate();
    }
}

void Minigame::onExit() {
    stopSoundLoop("");
    engine::Node::onExit();
}

void Minigame::showWrongInputIndicator(bool forTilt) {
    if (wrongInputIndicator) {
        return;
    }
    engine::RefPtr<WrongInputIndicator> hint = WrongInputIndicator::create(forTilt);
    addChild(hint);
    wrongInputIndicator = hint.get();
}

void Minigame::advanceWrongInputIndicator() {
    if (wrongInputIndicator) {
        wrongInputIndicator->advance();
    }
}

void Minigame::removeWrongInputIndicator() {
    // The field is a plain pointer, so it is cleared along with the removal; a new hint can then
    // be shown.
    if (wrongInputIndicator) {
        wrongInputIndicator->removeFromParent(true);
        wrongInputIndicator = nullptr;
    }
}
