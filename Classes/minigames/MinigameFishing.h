#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A man in a boat holds a fishing line; three fish swim from right to left
// at different depths. A finger moved up and down the middle of the box
// moves the hook; a fish that touches it bites, and the minigame is won.
// The line reels itself in and the fish is flung into the boat, where the
// man catches it. No bite before the time limit loses.
class MinigameFishing : public Minigame {
public:
    struct Fish {
        engine::Sprite* sprite = nullptr;
        // Pixels added to the drawn y.
        int drawOffset = 5;
        bool big = false;
        // Along the swim line.
        float x = 0;
        // Pixels per frame to the left.
        float speed = 0;
        // The middle of the swim line, and how far the fish waves up and down about it.
        float baseY = 0;
        float amplitude = 0;
        // Radians.
        float phase = 0;
    };

    static constexpr int FISH_COUNT = 3;

    static engine::RefPtr<MinigameFishing> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;

    engine::Sprite* boatSprite = nullptr;
    engine::Sprite* fisherSprite = nullptr;
    std::array<Fish, FISH_COUNT> fish{};
    engine::Sprite* waterSurface = nullptr;
    // Stretched from the rod's tip down to the hook.
    engine::Sprite* lineSprite = nullptr;
    engine::Sprite* hookSprite = nullptr;
    // The hooked fish's index, -1 while none.
    int caughtFish = -1;
    // Up is positive: the hook's speed while it is reeled in, then the flung fish's.
    float reelSpeed = 0;

private:
    void addSeaFill();
    void addFish(Fish& one);
    void rollWaves();
    void bobBoat();
    void swim(int index);
    void biteIfTouching(int index, float swimY);
    Fish& hookedFish();
    void reelIn();
    void pullOutOfTheWater();
    void flyIntoTheBoat();
    void landInTheBoat();
    void followFinger();
    void stretchLine();
    void swimHeart();
};
