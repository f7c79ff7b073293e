#include "SoftwareRenderBackend.h"

#include "Platform.h"
#include "TriangleRasteriser.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

// An uploaded texture or an off-screen target: a picture in memory.
class SoftwarePicture : public BackendTexture {
public:
    explicit SoftwarePicture(PixelImage image)
        : image_(std::make_shared<PixelImage>(std::move(image))) {}
    const std::shared_ptr<PixelImage>& image() const { return image_; }

private:
    std::shared_ptr<PixelImage> image_;
};

std::shared_ptr<PixelImage> imageOf(BackendTexture* texture) {
    auto* picture = dynamic_cast<SoftwarePicture*>(texture);
    return picture ? picture->image() : nullptr;
}

bool hasPixels(int width, int height, const std::string& what) {
    if (width > 0 && height > 0) {
        return true;
    }
    Platform::log(LogPriority::Error, "engine",
                  "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " " +
                      what);
    return false;
}

} // namespace

std::unique_ptr<SoftwareRenderBackend> SoftwareRenderBackend::create(int width, int height) {
    if (!hasPixels(width, height, "drawing surface")) {
        return nullptr;
    }
    return std::unique_ptr<SoftwareRenderBackend>(new SoftwareRenderBackend(width, height));
}

std::unique_ptr<BackendTexture>
SoftwareRenderBackend::createTexture(int width, int height, const uint8_t* rgba, bool /*nearest*/) {
    if (!hasPixels(width, height, "texture")) {
        return nullptr;
    }
    PixelImage image(width, height);
    if (rgba) {
        std::memcpy(image.rgba.data(), rgba, image.rgba.size());
    }
    return std::make_unique<SoftwarePicture>(std::move(image));
}

std::unique_ptr<BackendTexture> SoftwareRenderBackend::createTarget(int width, int height) {
    if (!hasPixels(width, height, "drawing target")) {
        return nullptr;
    }
    return std::make_unique<SoftwarePicture>(PixelImage(width, height));
}

void SoftwareRenderBackend::setTarget(BackendTexture* target) {
    target_ = imageOf(target);
    clip_.reset();
}

// Clearing fills the whole target, whatever the clip.
void SoftwareRenderBackend::clear(Color4B colour) {
    std::vector<uint8_t>& bytes = drawingInto().rgba;
    const uint8_t pixel[4] = {colour.r, colour.g, colour.b, colour.a};
    if (bytes.empty()) {
        return;
    }
    std::memcpy(bytes.data(), pixel, 4);
    // Each copy doubles the filled part.
    for (size_t filled = 4; filled < bytes.size(); filled *= 2) {
        std::memcpy(bytes.data() + filled, bytes.data(), std::min(filled, bytes.size() - filled));
    }
}

void SoftwareRenderBackend::setClip(const PixelRect* clip) {
    clip_ = clip ? std::optional<PixelRect>(*clip) : std::nullopt;
}

void SoftwareRenderBackend::drawGeometry(BackendTexture* texture, BlendMode blend,
                                         const std::vector<Vertex>& vertices,
                                         const std::vector<int>& indices) {
    const std::shared_ptr<PixelImage> sampled = imageOf(texture);
    if (texture && !sampled) {
        return;
    }
    TriangleRasteriser(drawingInto(), clipInTarget(), sampled.get(), blend).draw(vertices, indices);
}

std::vector<uint8_t> SoftwareRenderBackend::readTargetPixels(BackendTexture* target) {
    const std::shared_ptr<PixelImage> image = imageOf(target);
    return image ? image->rgba : std::vector<uint8_t>{};
}

PixelRect SoftwareRenderBackend::clipInTarget() {
    const PixelImage& image = drawingInto();
    const PixelRect whole{0, 0, image.width, image.height};
    return clip_ ? clip_->intersection(whole) : whole;
}

} // namespace engine
