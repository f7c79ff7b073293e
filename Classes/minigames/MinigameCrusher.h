#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// Four robots ride a conveyor belt from left to right under a press. A held
// finger lowers the press (dragging down pushes it faster), releasing lets
// it rise. Every robot must be pressed flat enough while it is under the
// press; one that leaves barely dented, or that runs into the press while it
// is already down, loses the minigame.
class MinigameCrusher : public Minigame {
public:
    struct Robot {
        engine::Sprite* sprite = nullptr;
        // It ran into the lowered press and falls over backwards.
        bool toppled = false;
        // Degrees per frame while it topples.
        float spin = 0;
        bool fallSoundPlayed = false;
        // 0 (untouched) to 5 (flattened).
        int crushStage = 0;
    };

    static constexpr int ROBOT_COUNT = 4;

    static engine::RefPtr<MinigameCrusher> make();

    void setup() override;
    void advance() override;

    engine::Sprite* beltTop = nullptr;
    engine::Sprite* beltBottom = nullptr;
    engine::Sprite* crusherSprite = nullptr;
    // In order of arrival.
    std::array<Robot, ROBOT_COUNT> robots{};

private:
    void runBelt();
    void moveRobot(Robot& robot, engine::Point crusher);
    void topple(Robot& robot);
    float pressDown(engine::Point crusher);
    void press(Robot& robot, float height);
    float rise(engine::Point crusher);
};
