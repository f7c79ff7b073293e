#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A donut hangs from a coil spring that comes down from the top of the box,
// over an alligator. A quick downward drag anywhere pulls the spring down and
// it pulls back; the alligator opens its mouth as the donut nears and eats it
// once the spring is pulled far enough, which wins. The time limit loses.
class MinigameDonut : public Minigame {
public:
    static constexpr int SPRING_PIECES = 6;

    static engine::RefPtr<MinigameDonut> make();

    void setup() override;
    void advance() override;
    void moveTarget(int target, int x, int y) override;

    // Lays out the rod, the coils, the end piece, the donut and its hook
    // from springEnd.
    void updateSpring();

    engine::Sprite* gator = nullptr;
    engine::Sprite* springTop = nullptr;
    std::array<engine::Sprite*, SPRING_PIECES> springPieces{};
    engine::Sprite* springBase = nullptr;
    engine::Sprite* springHook = nullptr;
    engine::Sprite* donut = nullptr;
    // The whole pixel the spring is drawn from: floor of springPosition.
    int springEnd = 58;
    // How far the spring is let down: 58 at rest, never below 11.
    float springPosition = 58;
    float springSpeed = 0;
    bool eaten = false;
    int eatFrames = 0;

private:
    void advanceSpring();
    void eatTheDonut();
    void showGator();
};
