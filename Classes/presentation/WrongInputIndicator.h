#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "presentation/Text.h"

// Shown over a tilt or shake minigame while the player touches its box
// instead of moving the device: a dark box, the word, and for tilt two
// rocking phones.
class WrongInputIndicator : public engine::Node {
public:
    static engine::RefPtr<WrongInputIndicator> create(bool forTilt);

    // One frame of the phones' rocking or the word's shaking.
    void advance();

    engine::LayerColor* shade = nullptr;
    engine::Sprite* leftPhone = nullptr;
    engine::Sprite* rightPhone = nullptr;
    Text* label = nullptr;
    int frames = 0;
    bool forTilt = false;

private:
    explicit WrongInputIndicator(bool tilt) : forTilt(tilt) {}
    void build();
    engine::Sprite* addPhone(float x);
};
