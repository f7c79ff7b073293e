#include "TriangleRasteriser.h"

#include "PixelCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Positions snap to 1/256 pixel and texture coordinates to 1/4096 texel, so
// coverage is decided in exact integers and a sprite's texture coordinates
// (texel / page size, rounded to float) land back on whole texels.
constexpr int64_t subpixels = PixelCoverage::subpixels;
constexpr int64_t halfPixel = subpixels / 2;
constexpr int64_t texelSteps = 4096;
constexpr double texelLimit = 1 << 14;
// A pixel centre exactly on a texel boundary takes the texel a nudge right
// (then down) of it, the same nudge that gives the top-left fill rule, so
// a mirrored or rotated sprite keeps its texels inside its own rectangle.
// The nudge is far below any texel fraction an integer scale gives and far
// above the rounding error of the sums.
constexpr double tieNudge = 1.0 / (1 << 20);

constexpr std::array<uint8_t, 4> opaqueWhite{255, 255, 255, 255};

int64_t snap(double value, int64_t steps, double limit) {
    return std::llround(std::clamp(value, -limit, limit) * static_cast<double>(steps));
}

int64_t floorDiv(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return numerator % denominator != 0 && (numerator < 0) != (denominator < 0) ? quotient - 1
                                                                                : quotient;
}

int64_t ceilDiv(int64_t numerator, int64_t denominator) {
    return -floorDiv(-numerator, denominator);
}

int sign(int64_t value) {
    return (value > 0) - (value < 0);
}

// a * b / 255, rounded to nearest.
int mul255(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

uint8_t addClamped(uint8_t a, int b) {
    return static_cast<uint8_t>(std::min(255, a + b));
}

// A value spread affinely over a triangle, in pixel coordinates.
struct Plane {
    double base = 0;
    double perX = 0;
    double perY = 0;
    // Exactly constant along rows.
    bool flatAlongX = true;

    double at(double x, double y) const { return base + perX * x + perY * y; }
};

int toChannel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

void mixPixel(uint8_t* dst, const uint8_t* texel, Color4B colour, bool white) {
    const int a = white ? texel[3] : mul255(texel[3], colour.a);
    if (a == 0) {
        return;
    }
    const int r = white ? texel[0] : mul255(texel[0], colour.r);
    const int g = white ? texel[1] : mul255(texel[1], colour.g);
    const int b = white ? texel[2] : mul255(texel[2], colour.b);
    if (a == 255) {
        dst[0] = static_cast<uint8_t>(r);
        dst[1] = static_cast<uint8_t>(g);
        dst[2] = static_cast<uint8_t>(b);
        dst[3] = 255;
        return;
    }
    const auto mix = [a](int source, int destination) {
        const int t = source * a + destination * (255 - a) + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    dst[0] = mix(r, dst[0]);
    dst[1] = mix(g, dst[1]);
    dst[2] = mix(b, dst[2]);
    dst[3] = static_cast<uint8_t>(a + mul255(dst[3], 255 - a));
}

// One-one blending adds the texel's light: its colour weighted by its own
// alpha, so the transparent parts of an additive sprite add nothing.
void addPixel(uint8_t* dst, const uint8_t* texel, Color4B colour) {
    const int alpha = texel[3];
    dst[0] = addClamped(dst[0], mul255(mul255(texel[0], alpha), colour.r));
    dst[1] = addClamped(dst[1], mul255(mul255(texel[1], alpha), colour.g));
    dst[2] = addClamped(dst[2], mul255(mul255(texel[2], alpha), colour.b));
    dst[3] = addClamped(dst[3], mul255(alpha, colour.a));
}

struct Corner {
    int64_t x = 0;
    int64_t y = 0;
    int64_t u = 0;
    int64_t v = 0;
    Color4B colour;
    bool finite = true;
};

struct Shading {
    Plane u;
    Plane v;
    bool uniformColour = true;
    Color4B colour;
    std::array<Plane, 4> channels;

    Color4B colourAt(double x, double y) const {
        if (uniformColour) {
            return colour;
        }
        return {static_cast<uint8_t>(toChannel(channels[0].at(x, y))),
                static_cast<uint8_t>(toChannel(channels[1].at(x, y))),
                static_cast<uint8_t>(toChannel(channels[2].at(x, y))),
                static_cast<uint8_t>(toChannel(channels[3].at(x, y)))};
    }
};

// Twice the signed area; positive when c lies on the inner side of a -> b.
int64_t cross(const Corner& a, const Corner& b, const Corner& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The plane through the values at a, b and c, which stand in units of 1/steps.
Plane planeThrough(const Corner& a, const Corner& b, const Corner& c, std::array<int64_t, 3> values,
                   int64_t steps, bool nudgeTies) {
    const int64_t area = cross(a, b, c);
    const int64_t alongX =
        (values[1] - values[0]) * (c.y - a.y) - (values[2] - values[0]) * (b.y - a.y);
    const int64_t alongY =
        (values[2] - values[0]) * (b.x - a.x) - (values[1] - values[0]) * (c.x - a.x);
    const double scale =
        static_cast<double>(subpixels) / static_cast<double>(steps) / static_cast<double>(area);
    Plane plane;
    plane.perX = static_cast<double>(alongX) * scale;
    plane.perY = static_cast<double>(alongY) * scale;
    plane.flatAlongX = alongX == 0;
    plane.base = static_cast<double>(values[0]) / static_cast<double>(steps) -
                 plane.perX * static_cast<double>(a.x) / subpixels -
                 plane.perY * static_cast<double>(a.y) / subpixels;
    if (nudgeTies) {
        const int direction = (alongX != 0 ? sign(alongX) : sign(alongY)) * sign(area);
        plane.base += direction * tieNudge;
    }
    return plane;
}

bool sameColour(const Corner& a, const Corner& b) {
    return a.colour == b.colour;
}

// Corners a, b, c, d go round a rectangle with sides along the axes, and
// texture and colour spread evenly over it.
bool isEvenRectangle(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
    const bool acrossFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool downFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    const bool even = a.u + c.u == b.u + d.u && a.v + c.v == b.v + d.v;
    return (acrossFirst || downFirst) && a.x != c.x && a.y != c.y && even && sameColour(a, b) &&
           sameColour(a, c) && sameColour(a, d);
}

// Narrows [xFrom, xTo] on the row whose centres lie at `centreY` (in
// subpixels) to the centres on the inner side of the edge p -> q. Centres on
// the edge count when it is a left edge (inside to its right) or a top edge.
void narrowToEdge(const Corner& p, const Corner& q, int64_t centreY, int64_t& xFrom, int64_t& xTo) {
    const int64_t dx = q.x - p.x;
    const int64_t dy = q.y - p.y;
    const int64_t needed = dy < 0 || (dy == 0 && dx > 0) ? 0 : 1;
    // The edge function at pixel column x is atColumnZero - dy * subpixels * x.
    const int64_t atColumnZero = dx * (centreY - p.y) - dy * (halfPixel - p.x);
    if (dy == 0) {
        if (atColumnZero < needed) {
            xTo = xFrom - 1;
        }
    } else if (dy < 0) {
        xFrom = std::max(xFrom, ceilDiv(needed - atColumnZero, -dy * subpixels));
    } else {
        xTo = std::min(xTo, floorDiv(atColumnZero - needed, dy * subpixels));
    }
}

bool isQuadPattern(const std::vector<int>& indices, size_t first) {
    const int* i = &indices[first];
    return i[3] == i[0] && i[4] == i[2];
}

// Where and how the triangles of one draw go.
struct Canvas {
    PixelImage& target;
    PixelRect clip;
    const PixelImage* texture;
    BlendMode blend;
};

Shading shadingOf(const Canvas& canvas, const Corner& a, const Corner& b, const Corner& c) {
    Shading shading;
    if (canvas.texture) {
        shading.u = planeThrough(a, b, c, {a.u, b.u, c.u}, texelSteps, true);
        shading.v = planeThrough(a, b, c, {a.v, b.v, c.v}, texelSteps, true);
    }
    shading.colour = a.colour;
    shading.uniformColour = sameColour(a, b) && sameColour(a, c);
    if (!shading.uniformColour) {
        const auto channel = [&](uint8_t Color4B::*member) {
            return planeThrough(a, b, c, {a.colour.*member, b.colour.*member, c.colour.*member}, 1,
                                false);
        };
        shading.channels = {channel(&Color4B::r), channel(&Color4B::g), channel(&Color4B::b),
                            channel(&Color4B::a)};
    }
    return shading;
}

// A picture's pixels as words, read and written without aliasing trouble.
uint32_t loadWord(const uint8_t* pixel) {
    uint32_t word;
    std::memcpy(&word, pixel, 4);
    return word;
}

void storeWord(uint8_t* pixel, uint32_t word) {
    std::memcpy(pixel, &word, 4);
}

int texelIndex(double coordinate, double last) {
    return static_cast<int>(std::clamp(coordinate, 0.0, last));
}

// The texture coordinates a span walks: start + step * i at its i-th pixel.
struct TexelWalk {
    const uint8_t* pixels;
    int stride;
    double uStart, uStep, vStart, vStep;
    double lastColumn, lastRow;

    // Whether every pixel of a span of `count` lands inside the texture, so
    // no clamp is needed; the coordinates change monotonically along it.
    bool inside(int count) const {
        const auto within = [count](double start, double step, double last) {
            const double end = start + step * (count - 1);
            return start >= 0 && start <= last && end >= 0 && end <= last;
        };
        return within(uStart, uStep, lastColumn) && within(vStart, vStep, lastRow);
    }
};

template <bool clamped> int walkIndex(double coordinate, double last) {
    return clamped ? texelIndex(coordinate, last) : static_cast<int>(coordinate);
}

// Along one texel row (v constant), one column (u constant) or both changing.
enum class WalkShape { AlongRow, AlongColumn, Free };

template <WalkShape shape, bool clamped, typename Paint>
void walkSpan(const TexelWalk& walk, uint8_t* __restrict dst, int count, Paint paint) {
    const uint8_t* __restrict pixels = walk.pixels;
    const int stride = walk.stride;
    const double uStart = walk.uStart;
    const double uStep = walk.uStep;
    const double vStart = walk.vStart;
    const double vStep = walk.vStep;
    const double lastColumn = walk.lastColumn;
    const double lastRow = walk.lastRow;
    const int fixedColumn = texelIndex(uStart, lastColumn);
    const int fixedRow = texelIndex(vStart, lastRow);
    const uint8_t* __restrict row = pixels + static_cast<size_t>(fixedRow) * stride * 4;
    for (int i = 0; i < count; ++i, dst += 4) {
        if constexpr (shape == WalkShape::AlongRow) {
            paint(dst, row + walkIndex<clamped>(uStart + uStep * i, lastColumn) * 4);
        } else {
            const int texelRow = walkIndex<clamped>(vStart + vStep * i, lastRow);
            const int column = shape == WalkShape::AlongColumn
                                   ? fixedColumn
                                   : walkIndex<clamped>(uStart + uStep * i, lastColumn);
            paint(dst, pixels + (static_cast<size_t>(texelRow) * stride + column) * 4);
        }
    }
}

template <WalkShape shape, typename Paint>
void walkSpanOfShape(const TexelWalk& walk, uint8_t* dst, int count, Paint paint) {
    if (walk.inside(count)) {
        walkSpan<shape, false>(walk, dst, count, paint);
    } else {
        walkSpan<shape, true>(walk, dst, count, paint);
    }
}

template <typename Paint>
void paintTexturedSpan(const TexelWalk& walk, const Shading& shading, uint8_t* dst, int count,
                       Paint paint) {
    if (shading.v.flatAlongX) {
        walkSpanOfShape<WalkShape::AlongRow>(walk, dst, count, paint);
    } else if (shading.u.flatAlongX) {
        walkSpanOfShape<WalkShape::AlongColumn>(walk, dst, count, paint);
    } else {
        walkSpanOfShape<WalkShape::Free>(walk, dst, count, paint);
    }
}

// Untinted alpha blending: an opaque texel is copied whole.
void copyOrMixPixel(uint8_t* dst, const uint8_t* texel) {
    if (texel[3] == 255) {
        storeWord(dst, loadWord(texel));
    } else if (texel[3] != 0) {
        mixPixel(dst, texel, Color4B{}, true);
    }
}

// One colour over the span; an opaque one is stored as one word a pixel.
void paintColourSpan(const Canvas& canvas, uint8_t* dst, int count, Color4B colour) {
    if (canvas.blend == BlendMode::Alpha && colour.a == 255) {
        uint8_t pixel[4] = {};
        mixPixel(pixel, opaqueWhite.data(), colour, colour == Color4B{});
        const uint32_t word = loadWord(pixel);
        for (int i = 0; i < count; ++i) {
            storeWord(dst + i * 4, word);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (canvas.blend == BlendMode::Additive) {
            addPixel(dst + i * 4, opaqueWhite.data(), colour);
        } else {
            mixPixel(dst + i * 4, opaqueWhite.data(), colour, false);
        }
    }
}

// Colours that change across the span: each pixel takes its own.
void paintShadedSpan(const Canvas& canvas, const TexelWalk& walk, uint8_t* dst, int count,
                     double centreX, double centreY, const Shading& shading) {
    for (int i = 0; i < count; ++i, dst += 4) {
        const uint8_t* texel = opaqueWhite.data();
        if (canvas.texture) {
            const int column = texelIndex(walk.uStart + walk.uStep * i, walk.lastColumn);
            const int row = texelIndex(walk.vStart + walk.vStep * i, walk.lastRow);
            texel = walk.pixels + (static_cast<size_t>(row) * walk.stride + column) * 4;
        }
        const Color4B colour = shading.colourAt(centreX + i, centreY);
        if (canvas.blend == BlendMode::Additive) {
            addPixel(dst, texel, colour);
        } else {
            mixPixel(dst, texel, colour, false);
        }
    }
}

TexelWalk texelWalkOf(const Canvas& canvas, double centreX, double centreY,
                      const Shading& shading) {
    const PixelImage* texture = canvas.texture;
    if (!texture) {
        return {};
    }
    return {texture->rgba.data(),
            texture->width,
            shading.u.at(centreX, centreY),
            shading.u.perX,
            shading.v.at(centreX, centreY),
            shading.v.perX,
            static_cast<double>(texture->width - 1),
            static_cast<double>(texture->height - 1)};
}

void paintSpan(const Canvas& canvas, int y, int xFrom, int xTo, const Shading& shading) {
    const double centreX = xFrom + 0.5;
    const double centreY = y + 0.5;
    const int count = xTo - xFrom + 1;
    uint8_t* dst = canvas.target.at(xFrom, y);
    const TexelWalk walk = texelWalkOf(canvas, centreX, centreY, shading);
    const Color4B colour = shading.colour;
    if (!shading.uniformColour) {
        paintShadedSpan(canvas, walk, dst, count, centreX, centreY, shading);
    } else if (!canvas.texture) {
        paintColourSpan(canvas, dst, count, colour);
    } else if (canvas.blend == BlendMode::Additive) {
        paintTexturedSpan(walk, shading, dst, count,
                          [colour](uint8_t* d, const uint8_t* t) { addPixel(d, t, colour); });
    } else if (colour == Color4B{}) {
        paintTexturedSpan(walk, shading, dst, count, copyOrMixPixel);
    } else {
        paintTexturedSpan(walk, shading, dst, count, [colour](uint8_t* d, const uint8_t* t) {
            mixPixel(d, t, colour, false);
        });
    }
}

Corner snapped(const Canvas& canvas, const Vertex& vertex) {
    Corner corner;
    corner.finite = std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u) &&
                    std::isfinite(vertex.v);
    if (!corner.finite) {
        return corner;
    }
    corner.x = PixelCoverage::snap(vertex.x);
    corner.y = PixelCoverage::snap(vertex.y);
    if (canvas.texture) {
        corner.u =
            snap(static_cast<double>(vertex.u) * canvas.texture->width, texelSteps, texelLimit);
        corner.v =
            snap(static_cast<double>(vertex.v) * canvas.texture->height, texelSteps, texelLimit);
    }
    corner.colour = vertex.colour;
    return corner;
}

// The two triangles of a sprite's quad paint exactly the pixels whose
// centres lie in its rectangle (top and left sides in), so they are filled
// in one go.
bool fillRectangle(const Canvas& canvas, const Corner& a, const Corner& b, const Corner& c,
                   const Corner& d) {
    if (!a.finite || !b.finite || !c.finite || !d.finite || !isEvenRectangle(a, b, c, d)) {
        return false;
    }
    const Shading shading = shadingOf(canvas, a, b, c);
    const int64_t columnFrom =
        std::max<int64_t>(canvas.clip.x, PixelCoverage::firstCentreAtOrAfter(std::min(a.x, c.x)));
    const int64_t columnTo =
        std::min<int64_t>(canvas.clip.x + canvas.clip.w,
                          PixelCoverage::firstCentreAtOrAfter(std::max(a.x, c.x))) -
        1;
    const int64_t rowFrom =
        std::max<int64_t>(canvas.clip.y, PixelCoverage::firstCentreAtOrAfter(std::min(a.y, c.y)));
    const int64_t rowTo =
        std::min<int64_t>(canvas.clip.y + canvas.clip.h,
                          PixelCoverage::firstCentreAtOrAfter(std::max(a.y, c.y))) -
        1;
    if (columnFrom > columnTo) {
        return true;
    }
    for (int64_t y = rowFrom; y <= rowTo; ++y) {
        paintSpan(canvas, static_cast<int>(y), static_cast<int>(columnFrom),
                  static_cast<int>(columnTo), shading);
    }
    return true;
}

void fillTriangle(const Canvas& canvas, Corner a, Corner b, Corner c) {
    if (!a.finite || !b.finite || !c.finite) {
        return;
    }
    const int64_t area = cross(a, b, c);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(b, c);
    }
    const Shading shading = shadingOf(canvas, a, b, c);
    const int64_t top = std::min({a.y, b.y, c.y});
    const int64_t bottom = std::max({a.y, b.y, c.y});
    const int64_t rowFrom =
        std::max<int64_t>(canvas.clip.y, PixelCoverage::firstCentreAtOrAfter(top));
    const int64_t rowTo = std::min<int64_t>(canvas.clip.y + canvas.clip.h - 1,
                                            floorDiv(bottom - halfPixel, subpixels));
    for (int64_t y = rowFrom; y <= rowTo; ++y) {
        const int64_t centreY = y * subpixels + halfPixel;
        int64_t xFrom = canvas.clip.x;
        int64_t xTo = canvas.clip.x + canvas.clip.w - 1;
        narrowToEdge(a, b, centreY, xFrom, xTo);
        narrowToEdge(b, c, centreY, xFrom, xTo);
        narrowToEdge(c, a, centreY, xFrom, xTo);
        if (xFrom <= xTo) {
            paintSpan(canvas, static_cast<int>(y), static_cast<int>(xFrom), static_cast<int>(xTo),
                      shading);
        }
    }
}

} // namespace

TriangleRasteriser::TriangleRasteriser(PixelImage& target, PixelRect clip,
                                       const PixelImage* texture, BlendMode blend)
    : target_(target), clip_(clip), texture_(texture), blend_(blend) {}

void TriangleRasteriser::draw(const std::vector<Vertex>& vertices,
                              const std::vector<int>& indices) {
    if (clip_.w <= 0 || clip_.h <= 0) {
        return;
    }
    const Canvas canvas{target_, clip_, texture_, blend_};
    const auto count = static_cast<int>(vertices.size());
    const auto valid = [&](size_t first, size_t n) {
        return std::all_of(indices.begin() + static_cast<long>(first),
                           indices.begin() + static_cast<long>(first + n),
                           [count](int index) { return index >= 0 && index < count; });
    };
    const auto corner = [&](size_t at) { return snapped(canvas, vertices[indices[at]]); };
    for (size_t first = 0; first + 3 <= indices.size(); first += 3) {
        if (!valid(first, 3)) {
            continue;
        }
        if (first + 6 <= indices.size() && isQuadPattern(indices, first) && valid(first + 3, 3) &&
            fillRectangle(canvas, corner(first), corner(first + 1), corner(first + 2),
                          corner(first + 5))) {
            first += 3;
            continue;
        }
        fillTriangle(canvas, corner(first), corner(first + 1), corner(first + 2));
    }
}

} // namespace engine
