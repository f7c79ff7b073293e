#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// Keepy-uppy: a boy keeps a ball in the air by kicking it whenever it comes
// down low. A ball that lands can still be saved by a kick in the next five
// frames; after that the boy gives up and runs off. Won while the ball is
// still up at the time limit.
class MinigameFootball : public Minigame {
public:
    static engine::RefPtr<MinigameFootball> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* guySprite = nullptr;
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* ballSprite = nullptr;
    engine::Sprite* strokeSprite = nullptr;
    float guyX = 27;
    float ballX = 43;
    float ballY = 15;
    // Pixels per frame, up is positive.
    float ballVY = 4;
    int framesSinceKick = 100;
    // Counts from -3 on each kick, which shows the first picture of the flash for five frames.
    int strokeFrames = 100;
    // Frames on the ground since the ball was last saved.
    int framesSinceMiss = 0;

private:
    void kick();
    void keepBallUp();
    void chaseLostBall();
    void advanceStroke();
    void advanceHeart();
};
