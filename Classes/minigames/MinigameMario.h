#pragma once

#include "engine/Sprite.h"
#include "minigames/MarioLevel.h"
#include "minigames/Minigame.h"

// A little runner crosses a generated level of ground, pits, steps and
// floating blocks, running right on his own; a tap anywhere makes him jump.
// A sign flashes when a pit comes into view. Falling into a pit loses after
// a short death hop; still running at the time limit wins.
class MinigameMario : public Minigame {
public:
    static engine::RefPtr<MinigameMario> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // Middle of his feet, in world coordinates.
    engine::Sprite* runnerSprite = nullptr;
    engine::Point runnerVelocity;
    bool onGround = false;
    // Frames since he last stood on ground; a jump sets it far past the grace for late jumps.
    int airFrames = 0;
    // His height when he last stood on ground.
    float groundY = 0;
    // Blocks, bushes and the runner, on one texture; moved to scroll.
    engine::SpriteBatchNode* world = nullptr;
    // Follows the world at a third of its speed.
    engine::Node* cloudLayer = nullptr;
    MarioLevel level;
    engine::Sprite* warningSprite = nullptr;
    int warningFrames = 0;
    // Frames the game stands still after a death.
    int deathPause = 0;

private:
    void addClouds();
    void setupWorldNode();
    void addTile(int column, int row);
    void maybeAddBush(int column, int row, int& cooldown);

    void runSideways(engine::Point& p);
    void moveAlive(engine::Point& p);
    void land(engine::Point& p, int firstColumn, int lastColumn);
    void bumpHead(engine::Point& p, int firstColumn, int lastColumn);
    void die(engine::Point& p);
    void fallDead(engine::Point& p);
    void placeRunner(engine::Point p);
    void scroll(engine::Point p);
    void showRunnerFrame();
    void warnOfPits(engine::Point p);
};
