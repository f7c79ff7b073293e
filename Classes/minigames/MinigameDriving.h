#pragma once

#include "engine/Sprite.h"
#include "minigames/DrivingRoad.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A car drives up a winding road seen from above. The road scrolls down the
// box and a finger dragged anywhere steers the car sideways; more than 20
// pixels from the road's centre line it crashes, skids and spins to a halt
// and the box is lost. Still on the road at the time limit, it is won.
class MinigameDriving : public Minigame {
public:
    static engine::RefPtr<MinigameDriving> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // The road's centre line `distance` pixels up from the bottom of its first row.
    float roadXAt(int distance) const;

    // A child of roadNode.
    engine::Sprite* car = nullptr;
    // Holds the road, its scenery, the heart and the car, and scrolls down.
    engine::Node* roadNode = nullptr;
    // Every road piece, tree and pond, shown only while in the box.
    std::vector<engine::Sprite*> scenery;
    // The x of the centre line at the foot of each row (row i stands at y 22 i).
    std::array<float, DrivingRoad::ROWS> roadX{};
    // Finger x minus the car's x in the box when the touch began.
    int grabOffset = 0;
    // The road's x under the car, smoothed: the box keeps it in its middle.
    float roadFollowX = 0;
    // The car's x in roadNode.
    float carX = 0;
    // Pixels per frame up the road once crashed.
    float skidSpeed = 0;
    // roadNode's y once crashed, still scrolling as the car skids.
    float crashY = 0;

private:
    void layRoad();
    void drive();
    void crash(int distance);
    void skid();
    void cullScenery();
};
