/*
 * Shows a rectangle of a texture as a quad of two triangles handed to the renderer. Choosing a
 * frame sets the texture and then the rectangle, and setting the rectangle also sets the content
 * size and drops the remembered answer about opacity. Drawing turns the rectangle from texture
 * pixels into fractions of the page, applies flips and tint, and tells the renderer whether the
 * quad hides what lies behind it.
 */
#include "Sprite.h"

#include "Renderer.h"
#include "SpriteFrameCache.h"

#include <array>
#include <utility>

namespace engine {

RefPtr<Sprite> Sprite::create() {
    return RefPtr<Sprite>(new Sprite());
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::shared().requiredSpriteFrame(frameName));
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite = create();
    sprite->setDisplayFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, Rect rectInPixels) {
    RefPtr<Sprite> sprite = create();
    sprite->texture_ = texture;
    sprite->setTextureRect(rectInPixels);
    return sprite;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

// Passes through setTextureRect even when the new frame has the same rectangle, because the
// opacity answer found for the old texture must go too.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    frame_ = frame;
    texture_ = frame ? frame->texture() : nullptr;
    setTextureRect(frame ? frame->rect() : Rect{});
}

// The frame stays as it was, so afterwards its rectangle may differ from the one shown.
void Sprite::setTextureRect(Rect rectInPixels) {
    textureRect_ = rectInPixels;
    opaqueTexels_.reset();
    setContentSize(rectInPixels.size);
}

// Needs a texture, which draw has checked. While the whole frame is shown the frame gives its own
// remembered answer, shared by sprites of that frame; another rectangle is looked up in the
// texture.
bool Sprite::hasOpaqueTexels() {
    if (!opaqueTexels_) {
        const bool wholeFrame = frame_ && frame_->rect() == textureRect_;
        opaqueTexels_ = wholeFrame ? frame_->isOpaque() : texture_->isOpaqueIn(textureRect_);
    }
    return *opaqueTexels_;
}

void Sprite::draw(Renderer& renderer, const Affine& transform) {
    // A page without pixels would make the divisions below divide by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) {
        return;
    }
    float w = textureRect_.size.width;
    float h = textureRect_.size.height;
    float pageWidth = static_cast<float>(texture_->width());
    float pageHeight = static_cast<float>(texture_->height());
    float left = textureRect_.minX() / pageWidth;
    float right = textureRect_.maxX() / pageWidth;
    // Texture rows run from the top, so the quad's bottom edge samples maxY.
    float top = textureRect_.minY() / pageHeight;
    float bottom = textureRect_.maxY() / pageHeight;
    // Only the texture coordinates swap, so a flipped sprite keeps its place and size.
    if (flipX_) {
        std::swap(left, right);
    }
    if (flipY_) {
        std::swap(top, bottom);
    }
    const std::array<Point, 4> positions{Point{0, 0}, Point{w, 0}, Point{w, h}, Point{0, h}};
    const std::array<Point, 4> texCoords{Point{left, bottom}, Point{right, bottom},
                                         Point{right, top}, Point{left, top}};
    Color4B tint{colour_.r, colour_.g, colour_.b, opacity_};
    // One-one blending ignores alpha, so an additive sprite fades through its colour.
    if (blend_ == BlendMode::Additive) {
        auto fade = [this](uint8_t channel) {
            // The product is an int, so it cannot overflow, and the division rounds down: channel
            // 200 at opacity 128 gives 25600 / 255 = 100.
            return static_cast<uint8_t>(channel * opacity_ / 255);
        };
        tint = {fade(colour_.r), fade(colour_.g), fade(colour_.b), opacity_};
    }
    // Both triangles start at corner 0 and share the diagonal to corner 2, the pattern the
    // software rasteriser fills as one rectangle.
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    // The opacity question stands last, so texels are examined only when blend mode and opacity
    // already allow an opaque quad.
    renderer.drawTriangles(texture_.get(), blend_, transform, positions, texCoords,
                           std::span<const Color4B>(&tint, 1), indices,
                           blend_ == BlendMode::Alpha && opacity_ == 255 && hasOpaqueTexels());
}

RefPtr<SpriteBatchNode> SpriteBatchNode::create(Texture* texture) {
    RefPtr<SpriteBatchNode> batch(new SpriteBatchNode());
    batch->texture_ = texture;
    return batch;
}

} // namespace engine
