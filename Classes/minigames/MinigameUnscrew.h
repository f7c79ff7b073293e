#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A nut sits on a bolt hanging from the ceiling. Swiping left spins it down
// the thread, swiping right turns it back up, and a fast spin carries on a
// while after the finger lifts. Once it has gone 52 pixels down it comes off
// the end and drops, which wins; still on the bolt at the time limit loses.
class MinigameUnscrew : public Minigame {
public:
    static engine::RefPtr<MinigameUnscrew> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* nut = nullptr;
    // The finger's x on the previous game frame.
    int previousX = 0;
    // Ten units for each frame of the nut's turning; never below -60.
    float turned = 0;
    // Units of `turned` per game frame; positive screws the nut down.
    float spinSpeed = 0;
    // Pixels per frame, once the nut is off the bolt.
    float fallSpeed = 0;
    // Re-armed by every new touch: the whirr plays once per swipe.
    bool whirrReady = false;
    bool landPlayed = false;

private:
    void spinWithFinger();
    void coast();
    void turnNut();
    void dropNut();
};
