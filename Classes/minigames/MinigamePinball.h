#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A pinball table taller than the box, scrolling to follow the ball. The
// ball launches itself up the right-hand lane; a finger held anywhere raises
// all three flippers, and tilting the device leans gravity a little. Won
// from the start; lost when the ball drains out of the bottom.
class MinigamePinball : public Minigame {
public:
    // A closed outline in table coordinates: the last point joins the first;
    // two points make a single segment.
    using Polygon = std::vector<engine::Point>;

    // The first three outlines are the flippers, in this order.
    enum Flipper { LOWER_LEFT_FLIPPER, RIGHT_FLIPPER, UPPER_LEFT_FLIPPER, FLIPPERS };
    static constexpr int BUMPERS = 2;
    static constexpr int ARROWS = 3;
    static constexpr int LIGHTS = 9;
    // The ball stays this far from every outline.
    static constexpr float BALL_RADIUS = 5;
    static constexpr float BUMPER_REACH = 10;

    static engine::RefPtr<MinigamePinball> make();
    // The table's outlines with the flippers down, in the order the ball meets them.
    static std::vector<Polygon> tableOutlines();

    void setup() override;
    void advance() override;
    // One of the three physics steps of a frame in play.
    void substep();

    engine::Node* playfield = nullptr;
    engine::Sprite* ballSprite = nullptr;
    std::array<engine::Sprite*, FLIPPERS> flipperSprites{};
    std::array<engine::Sprite*, BUMPERS> bumperSprites{};
    std::array<engine::Sprite*, ARROWS> arrowSprites{};
    std::array<engine::Sprite*, LIGHTS> lightSprites{};
    engine::Sprite* entrySprite = nullptr;
    engine::Point ballPosition;
    // Pixels per substep.
    engine::Point ballVelocity;
    std::vector<Polygon> polygons;
    // 0 down, 100 fully up.
    int leftFlipperAngle = 0;
    int rightFlipperAngle = 0;
    // Substeps during which the flippers give no kick.
    int kickCooldown = 0;
    std::array<int, BUMPERS> bumperFlash{};
    int lowerRowCounter = 0;
    int upperRowCounter = 0;
    int bonusCounter = 0;
    bool wasHeld = false;

private:
    void moveBall();
    void launchBall();
    void openGate();
    void scrollToBall();
    void flashBumpers();
    void blinkArrows();
    void countLights();
    void showLights();
    void playFlipSound();

    void moveFlippers();
    void fall();
    void keepInsideTable(engine::Point& p);
    void collide(int polygon, engine::Point& p);
    void kick(int polygon);
    void bounceOffBumpers();
    void drain();
    int flipperAngle(int flipper) const;
};
