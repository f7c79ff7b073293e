#include "minigames/MinigameLion.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
// Tilts under this many degrees do nothing; the rest counts up to TILT_RANGE more.
constexpr float TILT_DEAD_ZONE = 10;
constexpr float TILT_RANGE = 30;
// Degrees per frame per frame: the push of a full tilt, and the pull past the tipping point.
constexpr float TILT_PUSH = 0.2f;
constexpr float TIPPING_ANGLE = 30;
constexpr float TOPPLE_PULL = 0.8f;
constexpr float FALLEN_ANGLE = 90;
// Leaning this far over the lion, the column already hits it.
constexpr float HITS_LION_ANGLE = 80;
constexpr float ARROW_GONE_ANGLE = 20;

// The column pivots on whichever lower corner it leans over.
constexpr engine::Point LEFT_CORNER{14, 14};
constexpr engine::Point RIGHT_CORNER{31, 14};

constexpr int ARROW_BLINK_PERIOD = 16;
constexpr int ARROW_SHOWN_FRAMES = 8;
// The lion blinks on the last two frames of every 50.
constexpr int BLINK_PERIOD = 50;
constexpr int BLINK_FROM = 47;

// Frames after a fall away from the lion: it grins, looks again, then laughs out loud.
constexpr int GRIN_FRAME = 20;
constexpr int LOOK_AGAIN_FRAME = 40;
constexpr int LAUGH_FROM = 60;
constexpr int LAUGH_UNTIL = 80;

int blinkFrame(int frames) {
    return frames % BLINK_PERIOD > BLINK_FROM ? 1 : 0;
}
} // namespace

engine::RefPtr<MinigameLion> MinigameLion::make() {
    return makeMinigame<MinigameLion>();
}

// The heart sits on the column's capital; setup moves it into the scene.
bool MinigameLion::add1Up() {
    oneUpSprite = addSprite(this, "lion_1up", {12, 56});
    return true;
}

void MinigameLion::setup() {
    targets[0] = FULL_CLICK_TARGET;
    drawsOffscreen = true;

    mirrored = randomInt(2) == 1;
    scene = addStage(this, mirrored);

    addSprite(scene, "lion_bg", {0, 0});
    if (oneUpSprite) {
        engine::RefPtr<engine::Sprite> heart(oneUpSprite);
        heart->removeFromParent(false);
        scene->addChild(heart, 0);
    }
    columnSprite = addSprite(scene, "lion_column", LEFT_CORNER);
    lionSprite = addSprite(scene, "lion_lion_normal1", {44, 15});
    hintArrowSprite = addSprite(scene, "lion_arrow", {51, 40});

    makeAnimation("lion_lion_normal", 1, 2, "lion_lion_normal");
    makeAnimation("lion_lion_sunk", 1, 2, "lion_lion_sunk");
    makeAnimation("lion_lion_laugh", 1, 3, "lion_lion_laugh");

    columnSpeed = 0;
    fallen = false;
    framesSinceFall = 0;
}

void MinigameLion::advance() {
    accelerateColumn(columnSprite->rotation(), leanInput());
    float lean = fallClamped(columnSprite->rotation() + columnSpeed);
    placeColumn(lean);
    advanceHintArrow(lean);
    if (!fallen) {
        watchColumnComing(lean);
    } else {
        ++framesSinceFall;
        if (lean > 0) {
            liePinned();
        } else {
            laughAtTheColumn();
        }
    }
    advanceWrongInputIndicator();
}

void MinigameLion::holdTarget(int, int, int) {
    showWrongInputIndicator(true);
}

void MinigameLion::releaseTarget(int) {
    removeWrongInputIndicator();
}

// The tilt in the scene's own terms, positive toward the lion, past the dead zone.
float MinigameLion::leanInput() const {
    float towardLion = mirrored ? tilt : -tilt;
    return limitf(slidef(towardLion, 0, TILT_DEAD_ZONE), -TILT_RANGE, TILT_RANGE);
}

void MinigameLion::accelerateColumn(float lean, float input) {
    if (lean > TIPPING_ANGLE) {
        columnSpeed += TOPPLE_PULL;
    } else if (lean < -TIPPING_ANGLE) {
        columnSpeed -= TOPPLE_PULL;
    } else {
        columnSpeed += TILT_PUSH * input / TILT_RANGE;
    }
}

// The column stops on the floor, with a crash the first time.
float MinigameLion::fallClamped(float lean) {
    if (std::fabs(lean) <= FALLEN_ANGLE) {
        return lean;
    }
    if (!fallen) {
        playSfx("lion_pillar", false);
    }
    fallen = true;
    return lean > 0 ? FALLEN_ANGLE : -FALLEN_ANGLE;
}

void MinigameLion::placeColumn(float lean) {
    columnSprite->setRotation(lean);
    bool overRightCorner = lean > 0;
    columnSprite->setAnchorPoint({overRightCorner ? 1.f : 0.f, 0});
    columnSprite->setPosition(overRightCorner ? RIGHT_CORNER : LEFT_CORNER);
}

void MinigameLion::advanceHintArrow(float lean) {
    if (!hintArrowSprite) {
        return;
    }
    if (std::fabs(lean) > ARROW_GONE_ANGLE) {
        hintArrowSprite->removeFromParent(true);
        hintArrowSprite = nullptr;
        return;
    }
    hintArrowSprite->setVisible(frameCount % ARROW_BLINK_PERIOD < ARROW_SHOWN_FRAMES);
}

void MinigameLion::watchColumnComing(float lean) {
    if (lean > HITS_LION_ANGLE) {
        animateSprite(lionSprite, "lion_lion_sunk", 0);
        succeeded = true;
        playSfx("lion_ow", false);
    } else {
        animateSprite(lionSprite, "lion_lion_normal", blinkFrame(frameCount));
    }
}

void MinigameLion::liePinned() {
    animateSprite(lionSprite, "lion_lion_sunk", blinkFrame(framesSinceFall));
    succeeded = true;
    ending = true;
}

void MinigameLion::laughAtTheColumn() {
    int c = framesSinceFall;
    if (c == GRIN_FRAME) {
        animateSprite(lionSprite, "lion_lion_laugh", 0);
    } else if (c == LOOK_AGAIN_FRAME || c == LAUGH_UNTIL) {
        animateSprite(lionSprite, "lion_lion_normal", 0);
    } else if (c >= LAUGH_FROM && c < LAUGH_UNTIL) {
        animateSprite(lionSprite, "lion_lion_laugh", c / 2 % 2 + 1);
    } else if (c > LAUGH_UNTIL) {
        ending = true;
    }
}
