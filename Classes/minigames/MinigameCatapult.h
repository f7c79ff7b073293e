#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A little catapult in the bottom-left corner and a bat fluttering above.
// A finger on the catapult drags out the aim (an arrow), lifting it fires
// the ball; a ball touching the bat knocks it down and wins, a ball that
// leaves the box is reloaded for another try.
class MinigameCatapult : public Minigame {
public:
    static engine::RefPtr<MinigameCatapult> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    engine::Sprite* arm = nullptr;
    engine::Sprite* ball = nullptr;
    engine::Sprite* bat = nullptr;
    engine::Sprite* impact = nullptr;
    engine::Sprite* aimArrow = nullptr;
    bool aiming = false;
    // The finger is far enough from the ball for a release to fire.
    bool aimValid = false;
    // Degrees counter-clockwise from +x, 10 to 80.
    float aimAngle = 45;
    bool inFlight = false;
    int flightFrames = 0;
    int restFrames = 0;
    // Pixels per frame, in flight and while the reloaded ball settles in the cup.
    engine::Point ballVelocity{0, 0};
    // Above the ball's rest place in the cup.
    float ballHeight = 0;
    bool batHit = false;
    float batFallSpeed = 0;
    int impactFrames = 0;
    // 0 sways sideways, 1 bobs up and down, 2 circles.
    int batPath = 0;
    bool loadedSoundPlayed = false;

private:
    void flutterBat();
    void dropBat();
    void showImpact();
    void pointArrow();
    void fly();
    void hitBatIfClose();
    void reloadIfGone();
    void settleBall();
    void fire();
};
