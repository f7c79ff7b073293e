#pragma once

#include "engine/Layer.h"
#include "presentation/Text.h"

#include <string>

class MultiGame;

// The banner that opens a play layer: the mode's name, hidden, blinking,
// steady, darkened, hidden again, over a fixed number of display frames,
// always at the centre of the screen.
class StageHeader : public engine::Node {
public:
    static constexpr int DURATION = 135;
    static constexpr engine::Color3B TITLE_COLOUR{219, 97, 23};
    static constexpr engine::Color3B TITLE_SHADOW_COLOUR{77, 30, 32};

    static engine::RefPtr<StageHeader> create();

    // Writes the title, centred on the header.
    void setTitle(const std::string& name);
    // The title is the mode's banner name.
    void setupMultiGame(MultiGame* layer);
    bool shouldBeActive() const { return timer > 0; }
    // One display frame; the sound comes on the 22nd.
    void advance();

    Text* title = nullptr;
    engine::LayerColor* panel = nullptr;
    int timer = DURATION;

private:
    StageHeader() = default;
    void build();
    void showForTime(int t);
    void keepCentred();
};
