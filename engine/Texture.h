#pragma once

#include "Geometry.h"
#include "Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class BackendTexture;

// An RGBA image the renderer can sample. Pixels stay in memory (rows from
// the top) and are uploaded to the backend on first use.
class Texture : public Ref {
public:
    // `rgba` holds width * height * 4 bytes, rows from the top.
    static RefPtr<Texture> createWithPixels(int width, int height, const uint8_t* rgba);
    // Loads a PNG; null (and one log line naming the file) when it fails.
    static RefPtr<Texture> createFromPng(const std::string& path);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Whether every texel the rectangle (texture pixels, origin top-left)
    // touches has full alpha; false for a picture with no pixels in memory.
    bool isOpaqueIn(Rect rectInPixels) const;
    // Nearest-neighbour sampling, so pixel art stays sharp when scaled.
    void setAliasTexParameters() { nearest_ = true; }
    bool isNearest() const { return nearest_; }

    // Used by the renderer: the uploaded copy, made on first call. A render
    // texture's picture answers with its off-screen target instead.
    virtual BackendTexture* backendTexture(class RenderBackend& backend);

protected:
    Texture(int width, int height, std::vector<uint8_t> pixels);

private:
    size_t wordsPerRow() const { return (static_cast<size_t>(width_) + 63) / 64; }
    void findOpaqueTexels() const;
    bool isRowOpaque(int y, int left, int right) const;

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    // One bit a texel, rows of whole words: set where the alpha is full.
    // Made on the first question about opacity.
    mutable std::vector<uint64_t> opaqueBits_;
    mutable bool opaqueEverywhere_ = false;
    bool nearest_ = false;
    std::unique_ptr<BackendTexture> uploaded_;
    // Backends can reuse an address, so the upload remembers which one by serial.
    unsigned long uploadedToSerial_ = 0;
    // Sampling is fixed at upload, so a change of filter uploads again.
    bool uploadedNearest_ = false;
};

// A rectangle of a texture (in texture pixels, origin top-left).
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(Texture* texture, Rect rectInPixels);

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    // Every texel of the frame has full alpha (looked at once).
    bool isOpaque() const;

private:
    SpriteFrame(Texture* texture, Rect rect) : texture_(texture), rect_(rect) {}
    RefPtr<Texture> texture_;
    Rect rect_;
    mutable std::optional<bool> opaque_;
};

} // namespace engine
