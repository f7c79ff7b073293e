#pragma once

#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class BlendMode {
    Alpha,    // source alpha, one minus source alpha
    Additive, // one, one
};

struct PixelRect {
    int x, y, w, h;
    bool operator==(const PixelRect&) const = default;

    // The part inside `other`; empty (zero size) when they do not meet.
    PixelRect intersection(const PixelRect& other) const {
        const int left = std::max(x, other.x);
        const int top = std::max(y, other.y);
        const int right = std::min(x + w, other.x + other.w);
        const int bottom = std::min(y + h, other.y + other.h);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
};

// A vertex in output pixels (origin top-left), with its colour and texture
// coordinates (0..1).
struct Vertex {
    float x, y;
    Color4B colour;
    float u, v;
};

// A texture uploaded to a backend, or an off-screen target made by it.
class BackendTexture {
public:
    virtual ~BackendTexture() = default;
};

// The drawing device under the renderer: an SDL window's renderer, or our
// own software filler into pictures in memory for the headless runner.
class RenderBackend {
public:
    RenderBackend() : serial_(nextSerial()) {}
    virtual ~RenderBackend() = default;

    // Tells backends apart even when a new one takes the address of a
    // destroyed one, so uploads made for the old one are not mistaken for its.
    unsigned long serial() const { return serial_; }

    // False for a backend that paints no pixels, where the renderer need
    // not look for draws that others paint over.
    virtual bool paintsPixels() const { return true; }

    // Size of the screen output in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    virtual std::unique_ptr<BackendTexture> createTexture(int width, int height,
                                                          const uint8_t* rgba, bool nearest) = 0;
    virtual std::unique_ptr<BackendTexture> createTarget(int width, int height) = 0;
    // Null draws to the screen output.
    virtual void setTarget(BackendTexture* target) = 0;
    virtual void clear(Color4B colour) = 0;
    // Clip in pixels of the current target (origin top-left); null switches clipping off.
    virtual void setClip(const PixelRect* clip) = 0;
    // One geometry call: a triangle list with an optional texture (null draws colours).
    virtual void drawGeometry(BackendTexture* texture, BlendMode blend,
                              const std::vector<Vertex>& vertices,
                              const std::vector<int>& indices) = 0;
    // Paints an off-screen target over the screen output, each of its pixels
    // a `scale` x `scale` block, nearest neighbour, without blending, its
    // bottom-left corner on the output's; what falls outside the output (at
    // the top and the right) is cut off. Leaves the screen selected and unclipped.
    virtual void blowUp(BackendTexture* picture, int scale) = 0;
    // Shows the finished frame.
    virtual void present() = 0;
    // The screen output's pixels as RGBA rows from the top.
    virtual std::vector<uint8_t> readPixels() = 0;
    // An off-screen target's pixels as RGBA rows from the top; a backend
    // that cannot read targets back returns nothing.
    virtual std::vector<uint8_t> readTargetPixels(BackendTexture* /*target*/) { return {}; }

private:
    static unsigned long nextSerial() {
        static unsigned long made = 0;
        return ++made;
    }
    unsigned long serial_;
};

} // namespace engine
