#include "PixelCoverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int64_t halfPixel = PixelCoverage::subpixels / 2;
// Far enough to hold any real drawing, near enough to keep the rasteriser's
// edge products in 64 bits.
constexpr double positionLimit = 1 << 20;

int64_t floorDiv(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return numerator % denominator != 0 && (numerator < 0) != (denominator < 0) ? quotient - 1
                                                                                : quotient;
}

struct SnappedBox {
    int64_t left, top, right, bottom;
};

bool finite(const Vertex& vertex) {
    return std::isfinite(vertex.x) && std::isfinite(vertex.y);
}

SnappedBox boxOf(std::span<const Vertex> vertices) {
    SnappedBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const Vertex& vertex : vertices) {
        const int64_t x = PixelCoverage::snap(vertex.x);
        const int64_t y = PixelCoverage::snap(vertex.y);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
    }
    return box;
}

// Columns (or rows) [from, to] within the clip, as a rectangle.
PixelRect withinClip(int64_t left, int64_t top, int64_t right, int64_t bottom, PixelRect clip) {
    const int64_t x0 = std::max<int64_t>(left, clip.x);
    const int64_t y0 = std::max<int64_t>(top, clip.y);
    const int64_t x1 = std::min<int64_t>(right, clip.x + clip.w - 1);
    const int64_t y1 = std::min<int64_t>(bottom, clip.y + clip.h - 1);
    if (x0 > x1 || y0 > y1) {
        return {clip.x, clip.y, 0, 0};
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0 + 1),
            static_cast<int>(y1 - y0 + 1)};
}

} // namespace

// A float times 256 and plus or minus a half stays exact in a double, so
// truncating rounds exactly as llround would, at a fraction of its cost.
int64_t PixelCoverage::snap(float position) {
    const double scaled = std::clamp(static_cast<double>(position), -positionLimit, positionLimit) *
                          static_cast<double>(subpixels);
    return static_cast<int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
}

int64_t PixelCoverage::firstCentreAtOrAfter(int64_t from) {
    return -floorDiv(halfPixel - from, subpixels);
}

// Every centre inside a triangle lies in its bounding box, edges included.
std::optional<PixelRect> PixelCoverage::reach(std::span<const Vertex> vertices, PixelRect clip) {
    if (!std::all_of(vertices.begin(), vertices.end(), finite)) {
        return std::nullopt;
    }
    const SnappedBox box = boxOf(vertices);
    return withinClip(firstCentreAtOrAfter(box.left), firstCentreAtOrAfter(box.top),
                      floorDiv(box.right - halfPixel, subpixels),
                      floorDiv(box.bottom - halfPixel, subpixels), clip);
}

// The two triangles of such a quad paint the centres in its rectangle, its
// top and left sides in and its bottom and right sides out.
std::optional<PixelRect> PixelCoverage::filledRectangle(std::span<const Vertex, 4> corners,
                                                        PixelRect clip) {
    if (!std::all_of(corners.begin(), corners.end(), finite)) {
        return std::nullopt;
    }
    int64_t x[4];
    int64_t y[4];
    for (size_t i = 0; i < 4; ++i) {
        x[i] = snap(corners[i].x);
        y[i] = snap(corners[i].y);
    }
    const bool acrossFirst = y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0];
    const bool downFirst = x[0] == x[1] && y[1] == y[2] && x[2] == x[3] && y[3] == y[0];
    if (!acrossFirst && !downFirst) {
        return std::nullopt;
    }
    const SnappedBox box = boxOf(corners);
    return withinClip(firstCentreAtOrAfter(box.left), firstCentreAtOrAfter(box.top),
                      firstCentreAtOrAfter(box.right) - 1, firstCentreAtOrAfter(box.bottom) - 1,
                      clip);
}

} // namespace engine
