#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "minigames/ParticleList.h"

#include <array>
#include <vector>

// Four coloured quarters light up two or three at a time, each with its
// own spoken number; the player taps them back in the same order.
class MinigameSimon : public Minigame {
public:
    static constexpr int QUARTERS = 4;
    static constexpr int MAX_SEQUENCE = 3;

    // Lava, smoke and bubbles; a particle's age starts negative when it holds
    // its first picture a while.
    using Particle = ParticleList::Particle;

    static engine::RefPtr<MinigameSimon> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* whaleSprite = nullptr;
    engine::Sprite* waterSprite = nullptr;
    std::array<engine::Sprite*, 4> cloudSprites{};
    engine::Sprite* birdSprite = nullptr;
    engine::Sprite* volcanoSprite = nullptr;
    engine::Sprite* bridgeSprite = nullptr;
    engine::Sprite* trainSprite = nullptr;
    ParticleList lavaParticles;
    ParticleList smokeParticles;
    ParticleList bubbleParticles;
    int bubbleTimer = 0;
    int sequenceLength = 2;
    std::array<int, MAX_SEQUENCE> sequence{};
    std::array<engine::LayerColor*, QUARTERS> overlayLayers{};
    int sequencePosition = 0;
    std::array<bool, QUARTERS> flashing{};
    std::array<int, QUARTERS> flashCounters{};
    int wrongQuarter = -1;
    bool failed = false;

private:
    void addQuarters();
    void addScenes();
    void chooseSequence();
    void advanceAnimation();
    void advanceVolcanoParticles();
    void advanceTrainParticles();
    void advanceWhaleParticles();
    void advanceSequenceDisplay();
    void shadeQuarter(int quarter);
    // How far the sequence display lights the quarter this frame, 0 to 1.
    float brightness(int quarter) const;
    // The last frame on which the sequence is still being shown.
    int showingEnds() const;
    void startFlash(int quarter);
};
