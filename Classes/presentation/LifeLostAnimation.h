#pragma once

#include "engine/Layer.h"
#include "presentation/Text.h"

// Played by a box over a failed minigame: black bars close in from top and
// bottom over five steps, then a red band flickers with "FAIL!!".
class LifeLostAnimation : public engine::Node {
public:
    static constexpr int CLOSING_STEPS = 5;
    static constexpr int LAST_STEP = 30;

    // Already set up.
    static engine::RefPtr<LifeLostAnimation> create();

    // Builds (or rebuilds) the bars, band and text, and starts from step 0.
    void setup();
    // One display frame; "round_fail" sounds on the fifth.
    void advance();

    engine::LayerColor* topBar = nullptr;
    engine::LayerColor* bottomBar = nullptr;
    engine::LayerColor* flash = nullptr;
    Text* failText = nullptr;
    int step = 0;
    bool done = false;

private:
    LifeLostAnimation() = default;
    engine::LayerColor* addBar(engine::Color4B colour, float height);
    void closeBars();
};
