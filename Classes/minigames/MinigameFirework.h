#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "minigames/ParticleList.h"

#include <array>
#include <string>

// A rocket stands on a hill under the night sky. A swipe up anywhere in the
// box lights it: it climbs on a trail of sparks while the sky scrolls past,
// then bursts into a ring of sparks. The launch wins the box at once; no
// launch before the time limit loses it. The heart floats into the scrolled
// sky after the launch.
class MinigameFirework : public Minigame {
public:
    // A spark of the trail or of the burst.
    using FireworkSpark = ParticleList::Particle;

    // Sparks that look, stack and slow down alike: dark ones behind light
    // ones, the burst's slowing down and the trail's keeping their speed.
    struct SparkGroup {
        // The animation its sparks show, and the frame they start on.
        std::string animation;
        std::string firstFrame;
        int z = 0;
        // Applied to every spark's velocity each frame.
        float damping = 1;
        ParticleList sparks{};
    };

    static engine::RefPtr<MinigameFirework> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;

    // The live sparks of every group.
    size_t sparkCount() const;

    // The scrolling upper scene; the heart is its child.
    engine::Sprite* sky = nullptr;
    engine::Sprite* rocket = nullptr;
    // Upward finger movement since the touch began, in pixels; downward moves count against it.
    int swipeTotal = 0;
    bool launched = false;
    int framesSinceLaunch = 0;
    SparkGroup trailDark;
    SparkGroup trailLight;
    SparkGroup burstLight;
    SparkGroup burstDark;

private:
    std::array<SparkGroup*, 4> sparkGroups();
    void launch();
    void advanceLaunch(int n);
    void climb();
    void bang();
    void burst();
    void floatHeart(int n);
    void spawnSpark(SparkGroup& group, engine::Point at, engine::Point velocity, int age);
    void advanceSparks(SparkGroup& group);
};
