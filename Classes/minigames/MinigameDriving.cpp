#include "minigames/MinigameDriving.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr engine::Color4B GRASS{84, 189, 26, 255};
constexpr engine::Point HEART_ANCHOR{5.0f / 11, 4.0f / 9};
constexpr engine::Point CAR_ANCHOR{7.0f / 13, 0.5f};
// The car stays this far above the bottom of the box while it drives.
constexpr float CAR_HEIGHT_IN_BOX = 20;
// Pixels up the road per frame.
constexpr int SPEED = 3;
// The car crashes once its middle is farther than this from the centre line.
constexpr float ROAD_HALF_WIDTH = 20;
// The road's smoothed x stands on this column of the box.
constexpr float BOX_MIDDLE = 38;
constexpr float FOLLOW_KEPT = 0.98f;

constexpr float SKID_SLOWING = 0.1f;
// Degrees clockwise per pixel skidded.
constexpr float SPIN = 3.08f;
// The road scrolls on at half the car's skid.
constexpr float SCROLL_WHILE_SKIDDING = 0.5f;
constexpr float STOPPED = 1e-4f;

constexpr int LAST_ROW = DrivingRoad::ROWS - 1;
} // namespace

engine::RefPtr<MinigameDriving> MinigameDriving::make() {
    return makeMinigame<MinigameDriving>();
}

// Tapped to be taken; setup moves it beside the road.
bool MinigameDriving::add1Up() {
    oneUpSprite = addSprite(this, "driving_1up", {0, 0}, 1, HEART_ANCHOR);
    return true;
}

void MinigameDriving::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    drawsOffscreen = true;

    addChild(engine::LayerColor::create(GRASS, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT));
    engine::RefPtr<engine::Node> road = engine::Node::create();
    addChild(road);
    roadNode = road.get();
    layRoad();
    car = addSprite(roadNode, "driving_car", {0, CAR_HEIGHT_IN_BOX}, 0, CAR_ANCHOR);
    roadFollowX = 0;
    carX = 0;

    advance();
}

void MinigameDriving::advance() {
    if (succeeded) {
        drive();
    } else {
        skid();
    }
    cullScenery();
}

// The car does not jump to the finger: it moves as far as the finger does.
void MinigameDriving::holdTarget(int, int x, int) {
    grabOffset = x - static_cast<int>(car->position().x + roadNode->position().x);
}

// Straight between the rows; past the last row the road runs straight on.
float MinigameDriving::roadXAt(int distance) const {
    float rows = std::min(static_cast<float>(distance) / DrivingRoad::ROW_HEIGHT,
                          static_cast<float>(LAST_ROW));
    int k = std::min(static_cast<int>(rows), LAST_ROW - 1);
    auto row = static_cast<size_t>(k);
    return roadX[row] + (roadX[row + 1] - roadX[row]) * (rows - static_cast<float>(k));
}

void MinigameDriving::layRoad() {
    DrivingRoad road(roadNode, oneUpSprite, scenery);
    for (int row = 0; row < DrivingRoad::ROWS; ++row) {
        roadX[static_cast<size_t>(row)] = road.layRow(row);
    }
}

// The box follows the road lazily, so a sharp run of bends carries the road
// toward the edge of the box and the car has to be steered after it.
void MinigameDriving::drive() {
    int distance = SPEED * frameCount;
    float roadAtCar = roadXAt(distance);
    roadFollowX = roadFollowX * FOLLOW_KEPT + roadAtCar * (1 - FOLLOW_KEPT);
    float roadNodeX = BOX_MIDDLE - std::trunc(roadFollowX);
    const ClickTarget& finger = targets[0];
    if (finger.held) {
        carX = static_cast<float>(finger.lastX - grabOffset) - roadNodeX;
    }
    if (std::fabs(carX - roadAtCar) > ROAD_HALF_WIDTH && !finished) {
        crash(distance);
    }
    roadNode->setPosition(roadNodeX, static_cast<float>(-distance));
    car->setPosition(carX, static_cast<float>(distance) + CAR_HEIGHT_IN_BOX);
    skidSpeed = SPEED;
}

void MinigameDriving::crash(int distance) {
    succeeded = false;
    crashY = static_cast<float>(-distance);
    playSfx("driving_crash", false);
}

// The car slides on up the road, spinning, and the road slows with it.
void MinigameDriving::skid() {
    skidSpeed = slidef(skidSpeed, 0, SKID_SLOWING);
    car->setPosition(carX, car->position().y + skidSpeed);
    car->setRotation(car->rotation() + skidSpeed * SPIN);
    crashY -= skidSpeed * SCROLL_WHILE_SKIDDING;
    roadNode->setPosition(roadNode->position().x, std::floor(crashY));
    if (std::fabs(skidSpeed) < STOPPED) {
        terminate();
    }
}

// Only what stands in the box is drawn.
void MinigameDriving::cullScenery() {
    float scrolled = -roadNode->position().y;
    for (engine::Sprite* sprite : scenery) {
        float height = sprite->contentSize().height;
        float bottom = sprite->position().y - sprite->anchorPoint().y * height;
        bool belowBox = bottom + height < scrolled;
        bool aboveBox = bottom > scrolled + static_cast<float>(ScreenSizing::BOX_HEIGHT);
        sprite->setVisible(!belowBox && !aboveBox);
    }
}
