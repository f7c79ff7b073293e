#pragma once

#include "engine/Node.h"

class MinigameWreckingBall;

// The wrecking ball's chain, one straight line from the pivot to the ball,
// drawn by hand so that it follows the ball at any angle and length.
class WreckingBallChain : public engine::Node {
public:
    static engine::RefPtr<WreckingBallChain> create(MinigameWreckingBall* owner);

    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;

    // Not owned: the minigame owns the chain.
    MinigameWreckingBall* minigame = nullptr;

private:
    explicit WreckingBallChain(MinigameWreckingBall* owner) : minigame(owner) {}
};
