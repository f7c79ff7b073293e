#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <vector>

// Tilt the phone so that the full flask on the shelf pours its liquid, blob
// by blob, into the mouth of the empty flask on the table; won once it is
// filled well enough. Touching the box only shows the tilt hint.
class MinigameFlasks : public Minigame {
public:
    static engine::RefPtr<MinigameFlasks> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    bool mirrored = false;
    engine::Node* stage = nullptr;
    float flaskAngle = 0;
    float angleSpeed = 0;
    float sourceLevel = 1;
    float pouredTotal = 0;
    engine::Node* sourceLiquid = nullptr;
    engine::Node* targetLiquid = nullptr;
    std::vector<engine::Sprite*> fallingBlobs;
    std::vector<engine::Sprite*> landedBlobs;
    engine::Sprite* arrow = nullptr;
    int lastLandSoundFrame = 0;

private:
    void tiltLiquids(float deviceAngle);
    void fillLiquids();
    void pourBlob();
    void sinkLandedBlobs(engine::Point gravity);
    void catchFallingBlobs(engine::Point gravity);
};
