#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A man on a rope sinks toward a lake of lava. A finger near the end of his
// rope catches him and holds him up, and he follows it; the moment he sinks
// below the lava line he burns and the box is lost. Alive at the time limit
// it is won.
class MinigameVolcano : public Minigame {
public:
    static engine::RefPtr<MinigameVolcano> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* skySprite = nullptr;
    engine::Node* lava = nullptr;
    // Anchored at its top-left corner.
    engine::Sprite* guySprite = nullptr;
    // Pixels per frame, negative downward.
    float fallSpeed = 0;
    bool dying = false;
    int dyingFrames = 0;
    // Where he hung from the finger when it caught him; closes toward 0.
    int grabOffsetX = 0;
    int grabOffsetY = 0;
    int grabY = 0;
    bool grabbed = false;

private:
    void scrollScenery();
    void tryToGrab();
    void advanceDying();
    void advanceAlive();
    void followFinger();
    void burnIfInLava();
    void bobHeart();
};
