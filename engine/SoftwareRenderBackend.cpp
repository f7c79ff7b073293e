/*
 * Draws entirely in main memory, with textures, off-screen targets and the screen all held as
 * PixelImage. Textures and targets are the same kind of picture, so a finished target can be
 * sampled like an uploaded texture. setTarget() chooses where clear() and drawGeometry() work and
 * drops the clip, so a clip must be set after it. Triangles go to a TriangleRasteriser made for
 * each draw, while blowUp() copies an enlarged picture straight to the screen.
 */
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
    // Shared, so whoever took the image through imageOf() can keep the pixels after the texture
    // object is gone.
    std::shared_ptr<PixelImage> image_;
};

// Null both for no texture and for one made by another backend; callers that must tell these apart
// also look at the pointer they were given.
std::shared_ptr<PixelImage> imageOf(BackendTexture* texture) {
    auto* picture = dynamic_cast<SoftwarePicture*>(texture);
    return picture ? picture->image() : nullptr;
}

// Checked before an image is allocated, so zero and negative sizes end in a log line and a null
// result.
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

// The filtering choice has no effect here. Without source bytes the image stays as its constructor
// left it.
std::unique_ptr<BackendTexture>
SoftwareRenderBackend::createTexture(int width, int height, const uint8_t* rgba, bool /*nearest*/) {
    if (!hasPixels(width, height, "texture")) {
        return nullptr;
    }
    PixelImage image(width, height);
    if (rgba) {
        // The source must be tightly packed rows with at least as many bytes as the new image.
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

// Null, or a picture of another backend, leaves no off-screen target.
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
        // The copy is never longer than the filled part, so source and destination cannot overlap.
        // For 3 pixels, 12 bytes, it copies 4 bytes, then the remaining 4 rather than 8.
        std::memcpy(bytes.data() + filled, bytes.data(), std::min(filled, bytes.size() - filled));
    }
}

void SoftwareRenderBackend::setClip(const PixelRect* clip) {
    clip_ = clip ? std::optional<PixelRect>(*clip) : std::nullopt;
}

void SoftwareRenderBackend::drawGeometry(BackendTexture* texture, BlendMode blend,
                                         const std::vector<Vertex>& vertices,
                                         const std::vector<int>& indices) {
    // Holds the image for the length of the draw. A null texture draws without one, but a foreign
    // texture draws nothing.
    const std::shared_ptr<PixelImage> sampled = imageOf(texture);
    if (texture && !sampled) {
        return;
    }
    TriangleRasteriser(drawingInto(), clipInTarget(), sampled.get(), blend).draw(vertices, indices);
}

// Each source row is widened once into the first output row of its block,
// which the block's other rows copy.
void SoftwareRenderBackend::blowUp(BackendTexture* picture, int scale) {
    // Comes before the checks, so later drawing goes to the screen even when there is nothing to
    // enlarge.
    setTarget(nullptr);
    const std::shared_ptr<PixelImage> source = imageOf(picture);
    if (!source || scale < 1) {
        return;
    }
    const int width = std::min(screen_.width, source->width * scale);
    const int cutAtTop = source->height * scale - screen_.height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < source->height; ++row) {
        const int top = std::max(0, row * scale - cutAtTop);
        const int bottom = std::min(screen_.height, (row + 1) * scale - cutAtTop);
        // The block lies wholly above the screen, as row 0 does at scale 4 when 5 lines are cut.
        if (top >= bottom) {
            continue;
        }
        uint8_t* const first = screen_.at(0, top);
        const uint8_t* const from = source->at(0, row);
        for (int x = 0; x < width; ++x) {
            // Whole division repeats each source pixel: at scale 4, columns 0 to 3 take pixel 0
            // and column 4 takes pixel 1.
            std::memcpy(first + static_cast<size_t>(x) * 4,
                        from + static_cast<size_t>(x / scale) * 4, 4);
        }
        for (int copy = top + 1; copy < bottom; ++copy) {
            std::memcpy(screen_.at(0, copy), first, rowBytes);
        }
    }
}

// Returns a copy of the bytes, or an empty vector for a null or foreign target.
std::vector<uint8_t> SoftwareRenderBackend::readTargetPixels(BackendTexture* target) {
    const std::shared_ptr<PixelImage> image = imageOf(target);
    return image ? image->rgba : std::vector<uint8_t>{};
}

// Worked out anew for each draw, since target and clip can both change in between. Limiting the
// clip to the image keeps the rasteriser's area within its pixels.
PixelRect SoftwareRenderBackend::clipInTarget() {
    const PixelImage& image = drawingInto();
    const PixelRect whole{0, 0, image.width, image.height};
    return clip_ ? clip_->intersection(whole) : whole;
}

} // namespace engine
