/*
 * Holds a picture's RGBA bytes, hands the backend a copy when drawing needs one, and answers
 * whether a rectangle is fully opaque. The first opacity question builds a bit map of the
 * full-alpha texels, and later ones test up to 64 texels at a time against it. The bytes do not
 * change after construction, which is what lets the bit map and the answer remembered by a frame
 * stay valid.
 */
#include "Texture.h"

#include "Platform.h"
#include "PngFile.h"
#include "RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

void logPngFailure(const std::string& path, const std::string& reason) {
    Platform::log(LogPriority::Error, "engine", "cannot load PNG '" + path + "': " + reason);
}

} // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

// Defined here because the header only forward-declares BackendTexture, and unique_ptr needs the
// full type to delete it.
Texture::~Texture() = default;

RefPtr<Texture> Texture::createWithPixels(int width, int height, const uint8_t* rgba) {
    // The vector starts zeroed, so null `rgba` gives a fully transparent picture. Widening before
    // multiplying keeps large sizes from overflowing int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (rgba) {
        std::memcpy(pixels.data(), rgba, pixels.size());
    }
    return RefPtr<Texture>(new Texture(width, height, std::move(pixels)));
}

RefPtr<Texture> Texture::createFromPng(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        logPngFailure(path, "is a folder, not a file");
        return nullptr;
    }
    std::string problem;
    std::optional<PixelImage> image = PngFile::read(path, problem);
    if (!image) {
        logPngFailure(path, problem);
        return nullptr;
    }
    return RefPtr<Texture>(new Texture(image->width, image->height, std::move(image->rgba)));
}

BackendTexture* Texture::backendTexture(RenderBackend& backend) {
    if (!uploaded_ || uploadedToSerial_ != backend.serial() || uploadedNearest_ != nearest_) {
        // The old copy is released before the new one is made, so the two never exist together. If
        // creation returns null, the next call tries again.
        uploaded_.reset();
        uploaded_ = backend.createTexture(width_, height_, pixels_.data(), nearest_);
        uploadedToSerial_ = backend.serial();
        uploadedNearest_ = nearest_;
    }
    return uploaded_.get();
}

bool Texture::isOpaqueIn(Rect rectInPixels) const {
    // The size check also keeps findOpaqueTexels from reading beyond the pixels.
    if (pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
        return false;
    }
    if (opaqueBits_.empty()) {
        findOpaqueTexels();
    }
    if (opaqueEverywhere_) {
        return true;
    }
    // Rounding outward takes in partly touched texels: x from 2.5 to 4.2 covers columns 2 to 4,
    // with `right` at 5. After clamping to the picture, a rectangle that covers no texel counts as
    // opaque.
    const int left = std::max(0, static_cast<int>(std::floor(rectInPixels.minX())));
    const int top = std::max(0, static_cast<int>(std::floor(rectInPixels.minY())));
    const int right = std::min(width_, static_cast<int>(std::ceil(rectInPixels.maxX())));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(rectInPixels.maxY())));
    for (int y = top; y < bottom; ++y) {
        if (!isRowOpaque(y, left, right)) {
            return false;
        }
    }
    return true;
}

void Texture::findOpaqueTexels() const {
    opaqueBits_.assign(wordsPerRow() * static_cast<size_t>(height_), 0);
    opaqueEverywhere_ = true;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const bool opaque = pixels_[(static_cast<size_t>(y) * width_ + x) * 4 + 3] == 255;
            opaqueEverywhere_ = opaqueEverywhere_ && opaque;
            if (opaque) {
                // A row 100 texels wide takes two words, and texel 70 is bit 6 of the second.
                opaqueBits_[y * wordsPerRow() + static_cast<size_t>(x) / 64] |= uint64_t{1}
                                                                                << (x % 64);
            }
        }
    }
}

// Texels [left, right) of row y.
bool Texture::isRowOpaque(int y, int left, int right) const {
    const uint64_t* row = opaqueBits_.data() + y * wordsPerRow();
    for (int x = left; x < right;) {
        const int inWord = x % 64;
        const int count = std::min(64 - inWord, right - x);
        // Texels 60 to 69 take two steps, four bits at the top of one word and then six at the
        // bottom of the next. A full word is a case of its own because shifting a 64-bit value by
        // 64 is undefined.
        const uint64_t mask = (count == 64 ? ~uint64_t{0} : ((uint64_t{1} << count) - 1)) << inWord;
        if ((row[x / 64] & mask) != mask) {
            return false;
        }
        x += count;
    }
    return true;
}

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rectInPixels) {
    return RefPtr<SpriteFrame>(new SpriteFrame(texture, rectInPixels));
}

// Texture and rectangle are fixed at construction, so the first answer holds for good. A frame
// without a texture is not opaque.
bool SpriteFrame::isOpaque() const {
    if (!opaque_) {
        opaque_ = texture_ && texture_->isOpaqueIn(rect_);
    }
    return *opaque_;
}

} // namespace engine
