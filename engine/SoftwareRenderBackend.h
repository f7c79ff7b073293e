#pragma once

#include "PixelImage.h"
#include "RenderBackend.h"

#include <memory>
#include <optional>

namespace engine {

// Draws into pictures in memory with our own triangle filler, for the
// headless runner: the same pixels on every machine, integer-scaled pixel
// art exactly block for block. Every texture is sampled nearest, whatever
// its filter: screenshots stay sharp and exact.
class SoftwareRenderBackend : public RenderBackend {
public:
    // Null (and one log line) for a size with no pixels.
    static std::unique_ptr<SoftwareRenderBackend> create(int width, int height);

    int outputWidth() const override { return screen_.width; }
    int outputHeight() const override { return screen_.height; }

    std::unique_ptr<BackendTexture> createTexture(int width, int height, const uint8_t* rgba,
                                                  bool nearest) override;
    std::unique_ptr<BackendTexture> createTarget(int width, int height) override;
    void setTarget(BackendTexture* target) override;
    void clear(Color4B colour) override;
    void setClip(const PixelRect* clip) override;
    void drawGeometry(BackendTexture* texture, BlendMode blend, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices) override;
    void blowUp(BackendTexture* picture, int scale) override;
    void present() override {}
    std::vector<uint8_t> readPixels() override { return screen_.rgba; }
    // The screen output itself, for a front end that shows it without a copy.
    const PixelImage& screen() const { return screen_; }
    std::vector<uint8_t> readTargetPixels(BackendTexture* target) override;

private:
    SoftwareRenderBackend(int width, int height) : screen_(width, height) {}
    PixelImage& drawingInto() { return target_ ? *target_ : screen_; }
    PixelRect clipInTarget();

    PixelImage screen_;
    // Null draws to the screen; shared so that a target freed while selected
    // stays drawable until the next selection.
    std::shared_ptr<PixelImage> target_;
    std::optional<PixelRect> clip_;
};

} // namespace engine
