#pragma once

#include "Sprite.h"

#include <memory>

namespace engine {

// An off-screen target. Between begin() and end(), renderNode() draws a node
// (with its own transform, the target's pixels as units, origin
// bottom-left) into it. The node shows the result through its display
// sprite, which is mirrored vertically (scale y -1) the way the content is
// stored: give it anchor (0, 1) to cover (0, 0)..(width, height) the right
// way up. Other children of the render texture are not drawn by it.
class RenderTexture : public Node {
public:
    static RefPtr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    Sprite* sprite() const { return sprite_.get(); }

    // Starts drawing into the target, cleared to transparent.
    void begin();
    void renderNode(Node* node);
    void end();

    void visit(Renderer& renderer, const Affine& parentTransform) override;

    // The target's pixels, RGBA rows from the top (for tests).
    std::vector<uint8_t> readPixels();

private:
    RenderTexture(int width, int height);
    int width_;
    int height_;
    RefPtr<Sprite> sprite_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
