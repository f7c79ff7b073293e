#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "minigames/ZombiesUfoRay.h"

#include <array>

// Four zombies shuffle in from the right under a flying saucer; while a
// finger is down the saucer shines its ray at the finger's x, and a zombie
// that has spent long enough in it dies. Won once all four are dead.
class MinigameZombies : public Minigame {
public:
    struct Zombie {
        // The sprite is drawn 15 pixels left of this.
        float x = 0;
        // Null once the death animation is over.
        engine::Sprite* sprite = nullptr;
        // Frames spent in the ray over the zombie's whole life.
        int litFrames = 0;
        bool dead = false;
        int deathFrames = 0;
    };

    static engine::RefPtr<MinigameZombies> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;

    engine::Sprite* ufoSprite = nullptr;
    ZombiesUfoRay* ray = nullptr;
    std::array<Zombie, 4> zombies{};
    // The heart sways around this x.
    float oneUpX = 10;

private:
    void advanceUfo();
    void advanceDeadZombie(Zombie& zombie);
    void advanceLivingZombie(Zombie& zombie);
    void advanceHeart();
};
