#include "minigames/MinigameCrusher.h"

#include "common/Helpers.h"

#include <cmath>
#include <string>

namespace {
constexpr engine::Point CRUSHER_REST{45, 60};
constexpr float CRUSHER_BOTTOM = 38;
// The press falls fast through the air and slowly once it meets a robot.
constexpr float SLOW_BELOW = 49;
constexpr int FAST_STEP = 3;
constexpr int SLOW_STEP = 1;
constexpr float RISE_STEP = 2;
// Just above the bottom the hum stops: the press has arrived.
constexpr float DESCENDING_ABOVE = 38.1f;

// A robot is under the press from this far left of it to this far right.
constexpr float REACH_BEFORE = 15;
constexpr float REACH_AFTER = 25;
// A press lower than this when a robot arrives is in its way.
constexpr float IN_THE_WAY_BELOW = 44;
// The press heights that squash a robot one stage further each.
constexpr std::array<float, 5> CRUSH_HEIGHTS{47, 44, 42, 40, 38};
// A robot leaving the press at this stage or less got through.
constexpr int BARELY_DENTED = 1;

constexpr float FIRST_ROBOT_X = 10;
constexpr float ROBOT_FEET = 27;
constexpr int ROBOT_GAP = 50;
constexpr int ROBOT_GAP_SPREAD = 60;
constexpr float ROBOT_SPEED = 1;
// Standing, then one picture for each stage.
constexpr int ROBOT_PICTURES = 6;

// A toppling robot tips over backwards, faster and faster, and bounces a
// little on its back.
constexpr float TOPPLE_ACCELERATION = 2;
constexpr float LYING = -90;
constexpr float BOUNCE = 0.2f;

constexpr int BELT_FRAMES = 8;
constexpr engine::Point BELT_TOP{0, 24};
constexpr engine::Point BELT_BOTTOM{0, 11};
constexpr engine::Point BELT_BODY{0, 14};

void showBeltFrame(engine::Sprite* belt, int number) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(
        "crusher_conveyor" + std::to_string(number));
    if (frame) {
        belt->setTextureRect(frame->rect());
    }
}
} // namespace

engine::RefPtr<MinigameCrusher> MinigameCrusher::make() {
    return makeMinigame<MinigameCrusher>();
}

void MinigameCrusher::setup() {
    // The press's rod reaches far above the box.
    drawsOffscreen = true;
    succeeded = true;
    targets[0] = FULL_CLICK_TARGET;

    addSprite(this, "crusher_bg", {0, 0});
    beltTop = addSprite(this, "crusher_conveyor1", BELT_TOP);
    beltBottom = addSprite(this, "crusher_conveyor1", BELT_BOTTOM);
    addSprite(this, "crusher_conveyor0", BELT_BODY);
    crusherSprite = addSprite(this, "crusher_crusher", CRUSHER_REST);

    float x = FIRST_ROBOT_X;
    for (Robot& robot : robots) {
        robot.sprite = addSprite(this, "crusher_robot1", {x, ROBOT_FEET});
        x -= static_cast<float>(randomInt(ROBOT_GAP_SPREAD) + ROBOT_GAP);
    }
    makeAnimation("crusher_robot", 1, ROBOT_PICTURES, "crusher_robot");
}

void MinigameCrusher::advance() {
    runBelt();
    engine::Point crusher = crusherSprite->position();
    for (Robot& robot : robots) {
        moveRobot(robot, crusher);
    }
    float height = targets[0].held ? pressDown(crusher) : rise(crusher);
    crusherSprite->setPosition(crusher.x, height);
}

// The upper strip runs with the robots, the lower one back the other way.
void MinigameCrusher::runBelt() {
    showBeltFrame(beltTop, frameCount % BELT_FRAMES + 1);
    showBeltFrame(beltBottom, BELT_FRAMES - frameCount % BELT_FRAMES);
}

void MinigameCrusher::moveRobot(Robot& robot, engine::Point crusher) {
    engine::Point at = robot.sprite->position() + engine::Point{ROBOT_SPEED, 0};
    robot.sprite->setPosition(at);
    float arrival = crusher.x - REACH_BEFORE;
    if (at.x >= arrival && at.x - ROBOT_SPEED < arrival && crusher.y < IN_THE_WAY_BELOW) {
        robot.toppled = true;
        succeeded = false;
    }
    if (robot.toppled) {
        topple(robot);
    }
    if (at.x > crusher.x + REACH_AFTER && robot.crushStage <= BARELY_DENTED) {
        succeeded = false;
        ending = true;
    }
}

void MinigameCrusher::topple(Robot& robot) {
    robot.spin -= TOPPLE_ACCELERATION;
    float rotation = robot.sprite->rotation() + robot.spin;
    if (rotation < LYING) {
        robot.spin = std::fabs(robot.spin) * BOUNCE;
        rotation = LYING;
        if (!robot.fallSoundPlayed) {
            robot.fallSoundPlayed = true;
            playSfx("crusher_fallover", false);
        }
    }
    robot.sprite->setRotation(rotation);
}

// The new height of the held press, squashing whatever is under it.
float MinigameCrusher::pressDown(engine::Point crusher) {
    const ClickTarget& finger = targets[0];
    int step = crusher.y < SLOW_BELOW ? SLOW_STEP : FAST_STEP;
    if (finger.dy < 0) {
        step -= finger.dy / 2;
    }
    float height = slidef(crusher.y, CRUSHER_BOTTOM, static_cast<float>(step));
    for (Robot& robot : robots) {
        float x = robot.sprite->position().x;
        if (!robot.toppled && x >= crusher.x - REACH_BEFORE && x <= crusher.x + REACH_AFTER) {
            press(robot, height);
        }
    }
    if (height > DESCENDING_ABOVE) {
        startSoundLoop("crusher_descend");
    } else {
        stopSoundLoop("");
    }
    return height;
}

float MinigameCrusher::rise(engine::Point crusher) {
    stopSoundLoop("");
    return slidef(crusher.y, CRUSHER_REST.y, RISE_STEP);
}

// A press that passes several stage heights in one frame squashes through all of them.
void MinigameCrusher::press(Robot& robot, float height) {
    for (int stage = 0; stage < static_cast<int>(CRUSH_HEIGHTS.size()); ++stage) {
        if (height <= CRUSH_HEIGHTS[static_cast<size_t>(stage)] && robot.crushStage <= stage) {
            animateSprite(robot.sprite, "crusher_robot", stage + 1);
            robot.crushStage = stage + 1;
            playSfx("crusher_crush", false);
        }
    }
}
