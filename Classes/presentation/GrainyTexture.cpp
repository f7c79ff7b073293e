/*
 * Builds one opaque noise texture on first request and hands out random rectangles of it as sprite
 * frames, which all share that texture.
 */
#include "presentation/GrainyTexture.h"

#include <cstdlib>
#include <vector>

GrainyTexture* GrainyTexture::instance = nullptr;

namespace {
constexpr long GREY_LEVELS = 15;
constexpr long DARKEST_GREY = 25;
} // namespace

GrainyTexture* GrainyTexture::sharedTexture() {
    if (!instance) {
        instance = new GrainyTexture();
    }
    return instance;
}

GrainyTexture::GrainyTexture() {
    std::vector<uint8_t> pixels(static_cast<size_t>(SIZE) * SIZE * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Gives greys from 25 to 39, equal in red, green and blue.
        auto grey = static_cast<uint8_t>(lrand48() % GREY_LEVELS + DARKEST_GREY);
        pixels[i] = grey;
        pixels[i + 1] = grey;
        pixels[i + 2] = grey;
        pixels[i + 3] = 255;
    }
    texture_ = engine::Texture::createWithPixels(SIZE, SIZE, pixels.data());
    // Nearest-pixel sampling keeps the grains sharp when the texture is enlarged.
    texture_->setAliasTexParameters();
}

engine::RefPtr<engine::SpriteFrame> GrainyTexture::randomSpriteFrame(int width, int height) {
    // Width and height must stay below SIZE, or the modulo would divide by zero or take a negative
    // divisor. A width of 76 gives x from 0 to 51.
    float x = static_cast<float>(lrand48() % (SIZE - width));
    float y = static_cast<float>(lrand48() % (SIZE - height));
    return engine::SpriteFrame::create(
        texture_, {x, y, static_cast<float>(width), static_cast<float>(height)});
}
