#pragma once

#include "PixelImage.h"
#include "RenderBackend.h"

#include <vector>

namespace engine {

// Fills triangle lists into a picture in memory, the same pixels on every
// machine. A pixel is painted when its centre lies inside a triangle; a
// centre on a top or left edge counts, so triangles sharing an edge paint it
// once. Each painted pixel takes the texel under its centre (nearest
// sampling, clamped to the texture's edge) times the interpolated vertex
// colour, blended as the mode says.
class TriangleRasteriser {
public:
    // `clip` lies inside `target`; a null `texture` draws the vertex colours.
    TriangleRasteriser(PixelImage& target, PixelRect clip, const PixelImage* texture,
                       BlendMode blend);

    void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices);

private:
    PixelImage& target_;
    PixelRect clip_;
    const PixelImage* texture_;
    BlendMode blend_;
};

} // namespace engine
