#pragma once

#include "engine/NullRenderBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// The null renderer, so the whole-game fuzzer spends its time in the game,
// aborting (which the fuzzer reports) on a vertex that is not a number or
// not finite: the game's drawing has gone wrong.
class FiniteGeometryBackend : public engine::NullRenderBackend {
public:
    using NullRenderBackend::NullRenderBackend;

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

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "fuzz: the game drew %s\n", what);
        std::abort();
    }
};
