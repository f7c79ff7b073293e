#pragma once

#include "RenderBackend.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// Which pixels a triangle list can paint, decided as the software
// rasteriser decides it: positions snapped to 1/256 pixel, a pixel painted
// when its centre lies inside a triangle (top and left edges in).
class PixelCoverage {
public:
    static constexpr int64_t subpixels = 256;

    // A position in pixels to the nearest whole subpixel (halves away from
    // zero), clamped far beyond any real drawing.
    static int64_t snap(float position);
    // The first whole pixel (column or row) whose centre lies at or after `from`, in subpixels.
    static int64_t firstCentreAtOrAfter(int64_t from);

    // A rectangle holding every pixel of `clip` the triangles between these
    // vertices can paint; none when a position is not a finite number.
    static std::optional<PixelRect> reach(std::span<const Vertex> vertices, PixelRect clip);
    // The pixels of `clip` that a quad, corners in order round it, paints
    // when it is a rectangle with sides along the axes; none otherwise.
    static std::optional<PixelRect> filledRectangle(std::span<const Vertex, 4> corners,
                                                    PixelRect clip);
};

} // namespace engine
