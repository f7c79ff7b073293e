#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

class WreckingBallChain;

// One of the two enemies in the building's windows.
struct WreckingBallEnemy {
    engine::Sprite* sprite = nullptr;
    // Not yet hit by the ball.
    bool alive = true;
    // Vertical speed after the hit, pixels per frame.
    float fallSpeed = 0;
    // Frames until its next appearance starts.
    int timer = 0;
    // Frames since its current appearance started; far past any animation while it idles.
    int appearFrames = 100;
    // Which of its two appearance animations is playing.
    bool variant = false;
    engine::Sprite* impactSprite = nullptr;
    int impactFrames = 0;
};

// A wrecking ball hangs on a chain in front of a building where two enemies
// pop in and out of the windows. Every drag movement pushes the ball; a
// swing into an enemy knocks it out of the building. Both out wins, the
// time limit loses. Half the time the scene is mirrored.
class MinigameWreckingBall : public Minigame {
public:
    static engine::RefPtr<MinigameWreckingBall> make();

    void setup() override;
    void advance() override;
    void moveTarget(int target, int x, int y) override;

    bool mirrored = false;
    engine::Node* scene = nullptr;
    engine::Sprite* ballSprite = nullptr;
    WreckingBallChain* chain = nullptr;
    // The ball relative to the chain's pivot.
    engine::Point ballOffset{0, -29};
    // Pixels per frame.
    engine::Point ballVelocity{0, 0};
    // A in the left window, B in the upper right one.
    std::array<WreckingBallEnemy, 2> enemies{};

private:
    void swingBall();
    void placeBall();
    void advanceEnemy(int index);
    void startAppearanceWhenDue(WreckingBallEnemy& enemy);
    void knockOutWhenHit(int index);
    void fall(int index);
    void advanceImpact(WreckingBallEnemy& enemy);
};
