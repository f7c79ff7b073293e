#pragma once

#include "Node.h"
#include "RenderBackend.h"
#include "Texture.h"

#include <optional>
#include <string>

namespace engine {

// A textured rectangle. The default anchor is the centre. A sprite made from
// a frame name that is not in the cache is empty: it has no size and draws
// nothing, and the cache logs the name the first time.
class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // `rectInPixels` is in texture pixels, origin top-left.
    static RefPtr<Sprite> createWithTexture(Texture* texture, Rect rectInPixels);

    // Changes the displayed frame; the content size becomes the frame's size.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_.get(); }
    // Shows another rectangle of the current texture.
    void setTextureRect(Rect rectInPixels);
    Rect textureRect() const { return textureRect_; }
    Texture* texture() const { return texture_.get(); }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    Color3B colour() const { return colour_; }
    void setColour(Color3B c) { colour_ = c; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t o) { opacity_ = o; }

    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool hasOpaqueTexels();

    // Whether every texel of the texture rectangle has full alpha; found
    // when first needed.
    std::optional<bool> opaqueTexels_;
    bool flipX_ = false;
    bool flipY_ = false;
    Color3B colour_;
    uint8_t opacity_ = 255;
    BlendMode blend_ = BlendMode::Alpha;
};

// Groups many sprites of one texture. The renderer already merges draws that
// share a texture, so this is a plain grouping node.
class SpriteBatchNode : public Node {
public:
    static RefPtr<SpriteBatchNode> create(Texture* texture);
    Texture* texture() const { return texture_.get(); }

private:
    RefPtr<Texture> texture_;
};

} // namespace engine
