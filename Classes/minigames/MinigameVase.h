#pragma once

#include "minigames/Minigame.h"
#include "minigames/ParticleList.h"

// "Do not touch": a vase of flowers on a shelf. Left alone until the time
// runs out it is won; a touch anywhere smashes the vase, its pieces fly, the
// flowers tumble, soil scatters, and the box is lost eleven frames later.
class MinigameVase : public Minigame {
public:
    static engine::RefPtr<MinigameVase> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // Breaks the vase; a vase already broken stays as it is.
    void smash();

    // The seven pieces fit together into the whole vase until the smash.
    ParticleList pieces{false, ParticleList::Motion::MoveThenFall};
    ParticleList flowers{false, ParticleList::Motion::MoveThenFall};
    ParticleList dirt{false, ParticleList::Motion::MoveThenFall};
    bool smashed = false;
    int framesSinceSmash = 0;

private:
    void scatterDirt();
};
