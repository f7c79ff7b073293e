#include "Texture.h"

#include "Platform.h"
#include "PngFile.h"
#include "RenderBackend.h"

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

Texture::~Texture() = default;

RefPtr<Texture> Texture::createWithPixels(int width, int height, const uint8_t* rgba) {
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
        uploaded_.reset();
        uploaded_ = backend.createTexture(width_, height_, pixels_.data(), nearest_);
        uploadedToSerial_ = backend.serial();
        uploadedNearest_ = nearest_;
    }
    return uploaded_.get();
}

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, Rect rectInPixels) {
    return RefPtr<SpriteFrame>(new SpriteFrame(texture, rectInPixels));
}

} // namespace engine
