#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A castle stands in the sea; shaking the phone sinks it, wobbling, and
// once it is more than 40 pixels down it is won. Touching the box only
// shows the shake hint.
class MinigameCastle : public Minigame {
public:
    static engine::RefPtr<MinigameCastle> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    engine::Node* castleNode = nullptr;
    engine::Sprite* flag = nullptr;
    // 0 at the start, negative as it sinks; it never comes back up.
    float sinkDepth = 0;

private:
    void sink();
    void settle();
};
