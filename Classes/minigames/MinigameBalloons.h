#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <string>

// Eight balloons of random colours rise from below the box, swaying from
// side to side; a tap pops one. Won when all eight are popped, lost as soon
// as one floats away over the top.
class MinigameBalloons : public Minigame {
public:
    static constexpr int BALLOONS = 8;

    struct Balloon {
        // Anchored at the top centre of the picture; null once a popped
        // balloon has finished bursting.
        engine::Sprite* sprite = nullptr;
        // Phase of the wobble, 0..7.
        int animationOffset = 0;
        // Centre line of the sway.
        float baseX = 0;
        // Radians.
        float swayPhase = 0;
        // Radians per frame.
        float swaySpeed = 0;
        int y = 0;
        bool popped = false;
        int burstFrames = 0;
        // The frame prefix of its colour, "balloons_red" and so on.
        std::string colour;
    };

    static engine::RefPtr<MinigameBalloons> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    std::array<Balloon, BALLOONS> balloons{};

private:
    Balloon makeBalloon(int index);
    void advanceBurst(Balloon& balloon);
    void advanceRising(int index);
    bool allPopped() const;
};
