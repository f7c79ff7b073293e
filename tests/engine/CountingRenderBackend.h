/*
 * Stands in for a real backend when the renderer is tested. The output size is fixed at
 * construction, textures and targets are empty objects handed to the caller, and drawing calls end
 * up in public counters and lists in the order they came. Changes of target and clip leave no
 * trace. Nothing resets the records, so a test spanning several frames has to compare with earlier
 * values.
 */
#pragma once

#include "engine/RenderBackend.h"

#include <utility>
#include <vector>

// A backend that draws nothing and remembers every call, so tests can see
// exactly what the renderer sent down.
class CountingRenderBackend : public engine::RenderBackend {
public:
    // Vertices and indices are copies, so they outlast the renderer's own buffers. The texture is
    // a borrowed pointer, fit for comparing but not kept alive here.
    struct Geometry {
        engine::BackendTexture* texture;
        engine::BlendMode blend;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };

    CountingRenderBackend(int width, int height) : width_(width), height_(height) {}

    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }

    std::unique_ptr<engine::BackendTexture> createTexture(int, int, const uint8_t*,
                                                          bool nearest) override {
        ++texturesCreated;
        // Holds the latest texture's setting, replacing the one before.
        lastTextureNearest = nearest;
        return std::make_unique<engine::BackendTexture>();
    }
    std::unique_ptr<engine::BackendTexture> createTarget(int, int) override {
        return std::make_unique<engine::BackendTexture>();
    }
    void setTarget(engine::BackendTexture*) override {}
    void clear(engine::Color4B) override { ++clears; }
    void setClip(const engine::PixelRect*) override {}
    void drawGeometry(engine::BackendTexture* texture, engine::BlendMode blend,
                      const std::vector<engine::Vertex>& vertices,
                      const std::vector<int>& indices) override {
        geometry.push_back({texture, blend, vertices, indices});
    }
    void blowUp(engine::BackendTexture* picture, int scale) override {
        blowUps.push_back({picture, scale});
    }
    void present() override { ++presents; }
    std::vector<uint8_t> readPixels() override {
        // Four zero bytes for each pixel: a 2 by 3 output gives 24.
        return std::vector<uint8_t>(static_cast<size_t>(width_ * height_ * 4));
    }

    int texturesCreated = 0;
    bool lastTextureNearest = false;
    int clears = 0;
    int presents = 0;
    std::vector<Geometry> geometry;
    std::vector<std::pair<engine::BackendTexture*, int>> blowUps;

private:
    int width_;
    int height_;
};
