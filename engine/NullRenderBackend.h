#pragma once

#include "RenderBackend.h"

namespace engine {

// Takes every drawing call and paints nothing: the scene is still walked
// and its vertices built, so runs that check the game rather than its
// pictures (the soak, the fuzzers) spend their time in the game. It has no
// pixels to read back.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : width_(width), height_(height) {}

    bool paintsPixels() const override { return false; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    std::unique_ptr<BackendTexture> createTexture(int width, int height, const uint8_t* rgba,
                                                  bool nearest) override;
    std::unique_ptr<BackendTexture> createTarget(int width, int height) override;
    void setTarget(BackendTexture* /*target*/) override {}
    void clear(Color4B /*colour*/) override {}
    void setClip(const PixelRect* /*clip*/) override {}
    void drawGeometry(BackendTexture* /*texture*/, BlendMode /*blend*/,
                      const std::vector<Vertex>& /*vertices*/,
                      const std::vector<int>& /*indices*/) override {}
    void blowUp(BackendTexture* /*picture*/, int /*scale*/) override {}
    void present() override {}
    std::vector<uint8_t> readPixels() override { return {}; }

private:
    int width_;
    int height_;
};

} // namespace engine
