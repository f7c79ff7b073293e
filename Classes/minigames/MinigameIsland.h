#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "minigames/ParticleList.h"

#include <vector>

// A castaway on a little island while a stream pours into the rising sea;
// a finger held in the stream opens an umbrella that stops the water. Won
// unless the sea rises past 50 pixels, when the man goes under for good.
class MinigameIsland : public Minigame {
public:
    // A splash drop thrown off the umbrella; its sprite stands on whole pixels.
    using Particle = ParticleList::Particle;

    static engine::RefPtr<MinigameIsland> make();

    void setup() override;
    void advance() override;

    engine::Sprite* guySprite = nullptr;
    engine::Sprite* waterFillSprite = nullptr;
    engine::Sprite* waterSurfaceSprite = nullptr;
    engine::Sprite* streamSprite = nullptr;
    engine::Sprite* umbrellaSprite = nullptr;
    float waterLevel = 20;
    float guyY = 45;
    std::vector<engine::Sprite*> bubbles;
    ParticleList particles{true};
    // 1 is wide open, 6 folded away.
    int umbrellaFrame = 6;

private:
    bool streamIsBlocked() const;
    void blockStream();
    void addSplashDrop(engine::Point at);
    void letWaterRise();
    void advanceUmbrella();
    void advanceDrops();
    void drown();
    void advanceBubbles();
};
