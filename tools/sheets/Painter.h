#pragma once

#include "Image.h"
#include "Picture.h"

#include <cstdint>
#include <vector>

namespace sheets {

// The drawing primitives of the art language, on one canvas. Coordinates are pixels from
// the top-left corner, y pointing down; everything outside the canvas is clipped.
class Painter {
public:
    explicit Painter(Image& canvas) : canvas(canvas) {}

    void fill(Rgba colour);
    void rect(int x, int y, int width, int height, Rgba colour);
    void box(int x, int y, int width, int height, Rgba colour);
    void line(int x1, int y1, int x2, int y2, Rgba colour, int width = 1);
    void ellipse(int cx, int cy, int rx, int ry, Rgba colour);
    void ring(int cx, int cy, int rx, int ry, Rgba colour);
    // Corners are pixel centres, given as x, y pairs; the edges are part of the shape.
    void polygon(const std::vector<int>& corners, Rgba colour);
    void dither(int x, int y, int width, int height, Rgba colour, int phase = 0);
    void noise(int x, int y, int width, int height, std::uint64_t seed, int percent, Rgba colour);
    void scanlines(int x, int y, int width, int height, std::uint64_t seed, int percent,
                   Rgba colour);
    void outline(Rgba colour, bool diagonals = false);
    void shadow(int dx, int dy, Rgba colour);
    void replace(Rgba from, Rgba to);
    // Recolours by from, to pairs all at once, so that a swap of two colours works.
    void swap(const std::vector<Rgba>& pairs);
    // Draws a picture transformed by the options, keeping its centre where the
    // untransformed picture's centre would be with its top-left at (x, y).
    void stamp(const Image& picture, int x, int y, const StampOptions& options);

private:
    static Image transformed(const Image& picture, const StampOptions& options);

    Image& canvas;
};

} // namespace sheets
