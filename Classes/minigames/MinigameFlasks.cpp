#include "minigames/MinigameFlasks.h"

#include "common/Helpers.h"
#include "engine/Layer.h"

#include <cmath>

namespace {
// Pale glass: an empty flask must not read as a full one.
constexpr engine::Color4B FLASK_INTERIOR{204, 208, 222, 255};
constexpr engine::Color4B SOURCE_COLOUR{115, 255, 61, 255};
constexpr engine::Color4B TARGET_COLOUR{255, 77, 23, 255};
// Each liquid hangs below its pivot, which is the centre of its surface when full.
constexpr engine::Size SOURCE_LIQUID{40, 20};
constexpr engine::Size TARGET_LIQUID{40, 30};
// The receiving liquid turns from orange to amber as it fills.
constexpr float TARGET_GREEN_EMPTY = 77;
constexpr float TARGET_GREEN_FULL = 192;

constexpr float SPRING_DAMPING = 0.9f;
constexpr float SPRING_PULL = 0.1f;
constexpr float MAX_FLASK_ANGLE = 70;
constexpr int MAX_TARGET_LIQUID_ANGLE = 45;
// The pour starts at this angle when full and needs a steeper one as the flask empties.
constexpr float POUR_ANGLE_FULL = -40;
constexpr float POUR_ANGLE_EMPTY = -45;
constexpr float LEVEL_PER_BLOB = 0.02f;
constexpr float WINNING_FILL = 0.6f;
// How far each liquid's surface moves between empty and full.
constexpr float LIQUID_DEPTH = 10;

constexpr float BLOB_SPEED = 2;
constexpr engine::Point SPOUT{33, 66};
// The mouth of the receiving flask: blobs crossing this height within it are caught.
constexpr float MOUTH_Y = 52;
constexpr float MOUTH_LEFT = 38;
constexpr float MOUTH_RIGHT = 62;
// Caught blobs slide down its neck.
constexpr int NECK_LEFT = 44;
constexpr int NECK_RIGHT = 54;

constexpr float PI = 3.1415927f;

engine::LayerColor* liquidLayer(engine::Node* pivot) {
    return static_cast<engine::LayerColor*>(pivot->children().front().get());
}

engine::Node* addLiquid(engine::Node* stage, engine::Point pivotPosition, engine::Color4B colour,
                        engine::Size size) {
    engine::RefPtr<engine::Node> pivot = engine::Node::create();
    pivot->setPosition(pivotPosition);
    engine::RefPtr<engine::LayerColor> liquid =
        engine::LayerColor::create(colour, size.width, size.height);
    liquid->setPosition(-size.width / 2, -size.height);
    pivot->addChild(liquid);
    stage->addChild(pivot);
    return pivot.get();
}

void addInterior(engine::Node* stage, float x, float y, float width, float height) {
    engine::RefPtr<engine::LayerColor> interior =
        engine::LayerColor::create(FLASK_INTERIOR, width, height);
    interior->setPosition(x, y);
    stage->addChild(interior);
}
} // namespace

engine::RefPtr<MinigameFlasks> MinigameFlasks::make() {
    return makeMinigame<MinigameFlasks>();
}

// The heart waits on the minigame until setup moves it onto the stage.
bool MinigameFlasks::add1Up() {
    oneUpSprite = addSprite(this, "flasks_1up", {63, 40});
    return true;
}

void MinigameFlasks::setup() {
    targets[0] = FULL_CLICK_TARGET;
    drawsOffscreen = true;

    mirrored = randomInt(2) == 1;
    stage = addStage(this, mirrored);

    addInterior(stage, 11, 44, 23, 24);
    sourceLiquid = addLiquid(stage, {19, 52}, SOURCE_COLOUR, SOURCE_LIQUID);
    sourceLevel = 1;
    addInterior(stage, 33, 8, 33, 42);
    targetLiquid = addLiquid(stage, {50, 18}, TARGET_COLOUR, TARGET_LIQUID);
    pouredTotal = 0;
    addSprite(stage, "flasks_fg", {0, 0});
    addSprite(stage, "flasks_outlines", {9, 6}, 1);
    if (oneUpSprite) {
        engine::RefPtr<engine::Sprite> heart(oneUpSprite);
        heart->removeFromParent(false);
        stage->addChild(heart, 1);
    }
    arrow = addSprite(stage, "flasks_arrow", {39, 63});

    flaskAngle = 0;
    angleSpeed = 0;
    lastLandSoundFrame = 0;
}

void MinigameFlasks::advance() {
    float deviceAngle = tilt > 180 ? tilt - 360 : tilt;
    tiltLiquids(mirrored ? -deviceAngle : deviceAngle);
    fillLiquids();
    if (flaskAngle < lerp(POUR_ANGLE_FULL, POUR_ANGLE_EMPTY, 1 - sourceLevel) && sourceLevel > 0) {
        pourBlob();
    }
    float radians = flaskAngle * PI / 180;
    engine::Point gravity{-std::sin(radians), -std::cos(radians)};
    sinkLandedBlobs(gravity);
    catchFallingBlobs(gravity);
    advanceWrongInputIndicator();
}

void MinigameFlasks::holdTarget(int, int, int) {
    showWrongInputIndicator(true);
}

void MinigameFlasks::releaseTarget(int) {
    removeWrongInputIndicator();
}

// The liquids lag behind the phone on a damped spring.
void MinigameFlasks::tiltLiquids(float deviceAngle) {
    angleSpeed = angleSpeed * SPRING_DAMPING + (deviceAngle - flaskAngle) * SPRING_PULL;
    flaskAngle = limitf(flaskAngle + angleSpeed, -MAX_FLASK_ANGLE, MAX_FLASK_ANGLE);
    sourceLiquid->setRotation(flaskAngle);
    targetLiquid->setRotation(static_cast<float>(
        limit(static_cast<int>(flaskAngle), -MAX_TARGET_LIQUID_ANGLE, MAX_TARGET_LIQUID_ANGLE)));
}

void MinigameFlasks::fillLiquids() {
    engine::LayerColor* source = liquidLayer(sourceLiquid);
    source->setPosition(source->position().x,
                        -SOURCE_LIQUID.height - (1 - sourceLevel) * LIQUID_DEPTH);
    engine::LayerColor* target = liquidLayer(targetLiquid);
    target->setPosition(target->position().x, pouredTotal * LIQUID_DEPTH - TARGET_LIQUID.height);
    int green = limit(
        static_cast<int>((1 - pouredTotal) * TARGET_GREEN_EMPTY + pouredTotal * TARGET_GREEN_FULL),
        0, 255);
    target->setColour({TARGET_COLOUR.r, static_cast<uint8_t>(green), TARGET_COLOUR.b});
}

void MinigameFlasks::pourBlob() {
    engine::Sprite* blob = addSprite(stage, "flasks_blob", SPOUT);
    blob->setAnchorPoint({0.4f, 0.4f});
    fallingBlobs.push_back(blob);
    arrow->setVisible(false);
    sourceLevel -= LEVEL_PER_BLOB;
}

// Caught blobs slide down the neck and vanish into the liquid with a splash,
// one splash at most every other frame.
void MinigameFlasks::sinkLandedBlobs(engine::Point gravity) {
    float surface = targetLiquid->position().dot(gravity) - pouredTotal * LIQUID_DEPTH;
    for (auto i = landedBlobs.size(); i-- > 0;) {
        engine::Sprite* blob = landedBlobs[i];
        engine::Point sunk = blob->position() + gravity * BLOB_SPEED;
        sunk.x = static_cast<float>(limit(static_cast<int>(sunk.x), NECK_LEFT, NECK_RIGHT));
        blob->setPosition(sunk);
        if (sunk.dot(gravity) <= surface) {
            continue;
        }
        removeFromVector(landedBlobs, blob);
        blob->removeFromParent(true);
        if (lastLandSoundFrame + 1 < frameCount) {
            playSfx("flasks_land", false);
            lastLandSoundFrame = frameCount;
        }
    }
}

// A blob that misses the mouth falls on out of sight.
void MinigameFlasks::catchFallingBlobs(engine::Point gravity) {
    for (auto i = fallingBlobs.size(); i-- > 0;) {
        engine::Sprite* blob = fallingBlobs[i];
        engine::Point from = blob->position();
        engine::Point to = from + gravity * BLOB_SPEED;
        blob->setPosition(to);
        bool entersMouth =
            from.y > MOUTH_Y && to.y <= MOUTH_Y && from.x >= MOUTH_LEFT && from.x <= MOUTH_RIGHT;
        if (!entersMouth) {
            continue;
        }
        landedBlobs.push_back(blob);
        removeFromVector(fallingBlobs, blob);
        pouredTotal += LEVEL_PER_BLOB;
        if (pouredTotal > WINNING_FILL) {
            ending = true;
            succeeded = true;
        }
    }
}
