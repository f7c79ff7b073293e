#pragma once

#include "engine/Texture.h"

// One shared square of grey noise; every box shows a random cut-out of it
// as its TV static.
class GrainyTexture {
public:
    static constexpr int SIZE = 128;

    // Made on first use and kept for the whole run.
    static GrainyTexture* sharedTexture();

    // A frame of the given size at a random place inside the texture (sizes below SIZE).
    engine::RefPtr<engine::SpriteFrame> randomSpriteFrame(int width, int height);
    engine::Texture* texture() const { return texture_.get(); }

private:
    GrainyTexture();

    static GrainyTexture* instance;
    engine::RefPtr<engine::Texture> texture_;
};
