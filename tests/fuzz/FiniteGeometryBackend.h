#pragma once

#include "engine/RenderBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// A backend that fills no pixels, so the whole-game fuzzer spends its time in
// the game, and aborts (which the fuzzer reports) on a vertex that is not a
// number or not finite: the game's drawing has gone wrong.
class FiniteGeometryBackend : public engine::RenderBackend {
public:
    FiniteGeometryBackend(int width, int height) : width_(width), height_(height) {}

    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    std::unique_ptr<engine::BackendTexture> createTexture(int, int, const uint8_t*, bool) override {
        return std::make_unique<engine::BackendTexture>();
    }
    std::unique_ptr<engine::BackendTexture> createTarget(int, int) override {
        return std::make_unique<engine::BackendTexture>();
    }
    void setTarget(engine::BackendTexture*) override {}
    void clear(engine::Color4B) override {}
    void setClip(const engine::PixelRect*) override {}
    void drawGeometry(engine::BackendTexture*, engine::BlendMode,
                      const std::vector<engine::Vertex>& vertices,
                      const std::vector<int>& indices) override {
        for (int index : indices) {
            if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
                fail("an index past the vertices");
            }
        }
        for (const engine::Vertex& vertex : vertices) {
            if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
                fail("a vertex that is not a finite number");
            }
        }
    }
    void present() override {}
    std::vector<uint8_t> readPixels() override {
        return std::vector<uint8_t>(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "fuzz: the game drew %s\n", what);
        std::abort();
    }

    int width_;
    int height_;
};
