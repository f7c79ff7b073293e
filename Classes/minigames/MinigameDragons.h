#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A knight stands between two dragon heads, a blue one breathing ice on the
// left and a red one breathing fire on the right. After a while one of them
// opens its mouth and breathes; each tap turns the knight round, and he is
// safe if his shield faces the breath when it reaches him. Won unless he is
// frozen or covered in soot.
class MinigameDragons : public Minigame {
public:
    // Chooses the attacker, then which way the knight first faces.
    MinigameDragons();

    static engine::RefPtr<MinigameDragons> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* blueHead = nullptr;
    engine::Sprite* redHead = nullptr;
    engine::Sprite* iceBreath = nullptr;
    engine::Sprite* fireBreath = nullptr;
    // Mirrored while he faces the blue dragon.
    engine::Sprite* knight = nullptr;
    bool blueAttacks = false;
    // He is safe while this equals blueAttacks.
    bool facing = false;
    // The frame at which the attack sequence starts.
    int attackTime = 0;
    int hitFrames = 0;
    // The attacker's head picture, 0 (closed) to 2 (open).
    int mouthFrame = 0;

private:
    void hover();
    void moveMouth(int phase);
    void breathe(int phase);
    void burnKnight();
};
