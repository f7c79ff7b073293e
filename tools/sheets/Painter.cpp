/*
 * Draws shapes, patterns and effects straight onto the canvas the Painter refers to, replacing
 * pixels rather than blending them. Shapes go through rect or Image::set, which clip at the
 * borders. Effects that look at neighbouring pixels read a snapshot of the canvas, so their own
 * output does not feed back into them. Stamping builds a transformed copy of a picture first and
 * then draws it centred, while the noise patterns take their rolls from a generator seeded anew on
 * each call.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sheets {

namespace {

// splitmix64: the same seed gives the same static on every machine.
class SeededNoise {
public:
    explicit SeededNoise(std::uint64_t seed) : state(seed) {}

    // Rolls 0 to 99, so a test for less than percent never passes at 0 and always passes at 100.
    int percentRoll() { return static_cast<int>(next() % 100); }

private:
    std::uint64_t next() {
        // The state moves on by a fixed step and the mixing works on a copy; unsigned 64-bit
        // wraparound is part of the algorithm.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state;
};

// The extra half pixel makes a radius count whole pixels on each side of the centre: radius 3
// spans 7 pixels, and radius 0 is one pixel wide instead of a division by zero.
bool insideEllipse(int dx, int dy, int rx, int ry) {
    double fx = dx / (rx + 0.5);
    double fy = dy / (ry + 0.5);
    return fx * fx + fy * fy <= 1.0;
}

bool insidePolygon(const std::vector<int>& corners, double px, double py) {
    bool inside = false;
    std::size_t count = corners.size() / 2;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        double xi = corners[2 * i], yi = corners[2 * i + 1];
        double xj = corners[2 * j], yj = corners[2 * j + 1];
        // Counts the edges crossed by a ray going right; an odd number means inside. Comparing
        // both ends with the same strict test counts a shared corner once and skips horizontal
        // edges, which would otherwise divide by zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

Image flipped(const Image& picture, bool flipX, bool flipY) {
    Image result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            int sx = flipX ? picture.width() - 1 - x : x;
            int sy = flipY ? picture.height() - 1 - y : y;
            result.set(x, y, picture.get(sx, sy));
        }
    }
    return result;
}

// Scale2x: doubles a picture while rounding off its staircase edges.
Image smoothDoubled(const Image& picture) {
    Image result(picture.width() * 2, picture.height() * 2);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            Rgba p = picture.get(x, y);
            // Above, right, left and below. At the borders these ask for pixels outside the
            // picture, so get has to accept such coordinates.
            Rgba a = picture.get(x, y - 1), b = picture.get(x + 1, y);
            Rgba c = picture.get(x - 1, y), d = picture.get(x, y + 1);
            // Each quarter takes a neighbour's colour only where the two neighbours at its corner
            // match and the outline turns there. Colours are copied, never mixed, so no new ones
            // appear.
            result.set(2 * x, 2 * y, (c == a && c != d && a != b) ? a : p);
            result.set(2 * x + 1, 2 * y, (a == b && a != c && b != d) ? b : p);
            result.set(2 * x, 2 * y + 1, (d == c && d != b && c != a) ? c : p);
            result.set(2 * x + 1, 2 * y + 1, (b == d && b != a && d != c) ? d : p);
        }
    }
    return result;
}

Image blockScaled(const Image& picture, int scale) {
    Image result(picture.width() * scale, picture.height() * scale);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            result.set(x, y, picture.get(x / scale, y / scale));
        }
    }
    return result;
}

Image rotated(const Image& picture, int degrees) {
    double radians = degrees * 3.14159265358979323846 / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    double w = picture.width(), h = picture.height();
    // The small subtraction absorbs rounding errors: at 90 degrees a picture 10 by 4 has a
    // computed width a hair above 4, which would round up to 5.
    int outW = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-9));
    int outH = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-9));
    Image result(outW, outH);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            // Works backwards from each output pixel's centre to the source pixel under it, so the
            // result has no holes. Positive degrees turn clockwise on screen, because y points
            // down.
            double dx = x + 0.5 - outW / 2.0, dy = y + 0.5 - outH / 2.0;
            double sx = dx * c + dy * s + w / 2.0;
            double sy = -dx * s + dy * c + h / 2.0;
            // Rounding down matters left of and above the source: a cast alone would turn -0.3
            // into 0 and smear the edge pixels outwards.
            result.set(
                x, y,
                picture.get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
        }
    }
    return result;
}

} // namespace

void Painter::fill(Rgba colour) {
    rect(0, 0, canvas.width(), canvas.height(), colour);
}

void Painter::rect(int x, int y, int width, int height, Rgba colour) {
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            canvas.set(px, py, colour);
        }
    }
}

void Painter::box(int x, int y, int width, int height, Rgba colour) {
    rect(x, y, width, 1, colour);
    rect(x, y + height - 1, width, 1, colour);
    rect(x, y, 1, height, colour);
    rect(x + width - 1, y, 1, height, colour);
}

void Painter::line(int x1, int y1, int x2, int y2, Rgba colour, int width) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    // An even width cannot be centred, so its extra pixel falls to the right and below.
    int before = (width - 1) / 2;
    // Bresenham's line, with dy kept negative so one error term serves all directions. From (0, 0)
    // to (3, 1) it visits (0, 0), (1, 0), (2, 1) and (3, 1); both ends are drawn, and equal ends
    // give one dot.
    while (true) {
        rect(x1 - before, y1 - before, width, width, colour);
        if (x1 == x2 && y1 == y2) {
            break;
        }
        // Saved before the two tests, because the first one changes error and both must judge the
        // same value.
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

void Painter::ellipse(int cx, int cy, int rx, int ry, Rgba colour) {
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (insideEllipse(dx, dy, rx, ry)) {
                canvas.set(cx + dx, cy + dy, colour);
            }
        }
    }
}

void Painter::ring(int cx, int cy, int rx, int ry, Rgba colour) {
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            // A pixel belongs to the ring when one of its four straight neighbours lies outside
            // the ellipse, which keeps the ring one pixel thick.
            bool edge = !insideEllipse(dx - 1, dy, rx, ry) || !insideEllipse(dx + 1, dy, rx, ry) ||
                        !insideEllipse(dx, dy - 1, rx, ry) || !insideEllipse(dx, dy + 1, rx, ry);
            if (insideEllipse(dx, dy, rx, ry) && edge) {
                canvas.set(cx + dx, cy + dy, colour);
            }
        }
    }
}

void Painter::polygon(const std::vector<int>& corners, Rgba colour) {
    // Needs at least one x, y pair and an even number of values, as the corners are read without a
    // check.
    int minX = corners[0], maxX = corners[0], minY = corners[1], maxY = corners[1];
    for (std::size_t i = 0; i < corners.size(); i += 2) {
        minX = std::min(minX, corners[i]);
        maxX = std::max(maxX, corners[i]);
        minY = std::min(minY, corners[i + 1]);
        maxY = std::max(maxY, corners[i + 1]);
    }
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            // The small offset keeps samples off the whole-number corners and edges. It leaves the
            // right and bottom borders of a square unfilled, and the lines drawn afterwards cover
            // those.
            if (insidePolygon(corners, x + 0.01, y + 0.01)) {
                canvas.set(x, y, colour);
            }
        }
    }
    std::size_t count = corners.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = (i + 1) % count;
        line(corners[2 * i], corners[2 * i + 1], corners[2 * j], corners[2 * j + 1], colour);
    }
}

void Painter::dither(int x, int y, int width, int height, Rgba colour, int phase) {
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            // The checkerboard is tied to canvas coordinates, not to the rectangle, so
            // neighbouring areas join up; phase 1 fills exactly the other squares.
            if (((px + py + phase) & 1) == 0) {
                canvas.set(px, py, colour);
            }
        }
    }
}

void Painter::noise(int x, int y, int width, int height, std::uint64_t seed, int percent,
                    Rgba colour) {
    SeededNoise random(seed);
    for (int py = y; py < y + height; ++py) {
        for (int px = x; px < x + width; ++px) {
            // Rolls once per pixel, even for clipped ones, so moving an area partly off the canvas
            // does not change its pattern. Another width does, since rows share one sequence.
            if (random.percentRoll() < percent) {
                canvas.set(px, py, colour);
            }
        }
    }
}

void Painter::scanlines(int x, int y, int width, int height, std::uint64_t seed, int percent,
                        Rgba colour) {
    SeededNoise random(seed);
    for (int py = y; py < y + height; ++py) {
        // One roll decides a whole row, so the pattern of rows does not depend on the width.
        if (random.percentRoll() < percent) {
            rect(x, py, width, 1, colour);
        }
    }
}

void Painter::outline(Rgba colour, bool diagonals) {
    // Without the copy, freshly painted outline pixels would count as picture and the outline
    // would spread across the canvas.
    Image before = canvas;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!before.get(x, y).isClear()) {
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    bool straight = dx == 0 || dy == 0;
                    if ((straight || diagonals) && !before.get(x + dx, y + dy).isClear()) {
                        touches = true;
                    }
                }
            }
            if (touches) {
                canvas.set(x, y, colour);
            }
        }
    }
}

void Painter::shadow(int dx, int dy, Rgba colour) {
    Image before = canvas;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Looks back along the offset: with (2, 1), pixel (5, 5) is shaded if (3, 4) was
            // filled. Filled pixels are kept, so the shadow lies behind the picture.
            if (before.get(x, y).isClear() && !before.get(x - dx, y - dy).isClear()) {
                canvas.set(x, y, colour);
            }
        }
    }
}

void Painter::replace(Rgba from, Rgba to) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Alpha is compared too, so a colour matches only at the same opacity.
            if (canvas.get(x, y) == from) {
                canvas.set(x, y, to);
            }
        }
    }
}

void Painter::swap(const std::vector<Rgba>& pairs) {
    for (Rgba& pixel : canvas.mutablePixels()) {
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (pixel == pairs[i]) {
                pixel = pairs[i + 1];
                // Stops a pixel just recoloured from matching a later pair: with red to blue and
                // blue to red, a red pixel would otherwise end up red again. The first matching
                // pair wins.
                break;
            }
        }
    }
}

Image Painter::transformed(const Image& picture, const StampOptions& options) {
    Image result = flipped(picture, options.flipX, options.flipY);
    if (options.smooth) {
        // Each pass doubles the size, so smooth scaling expects a power of two: 4 takes two
        // passes, 8 takes three.
        for (int scale = options.scale; scale > 1; scale /= 2) {
            result = smoothDoubled(result);
        }
    } else if (options.scale > 1) {
        result = blockScaled(result, options.scale);
    }
    if (options.rotate % 360 != 0) {
        result = rotated(result, options.rotate);
    }
    // Comes last and gives every pixel that is not clear the same colour, leaving a flat
    // silhouette.
    if (options.tint) {
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                if (!result.get(x, y).isClear()) {
                    result.set(x, y, *options.tint);
                }
            }
        }
    }
    return result;
}

void Painter::stamp(const Image& picture, int x, int y, const StampOptions& options) {
    Image result = transformed(picture, options);
    // Uses the scaled size before rotation. A 10 by 4 picture at (20, 20) has its centre at (25,
    // 22); turned by 90 degrees it is 4 by 10 and is drawn from (23, 17).
    int centreX = x + picture.width() * options.scale / 2;
    int centreY = y + picture.height() * options.scale / 2;
    canvas.draw(result, centreX - result.width() / 2, centreY - result.height() / 2);
}

} // namespace sheets
