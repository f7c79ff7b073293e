/*
 * Stores pixels row by row and bounds-checks every get and set, so drawing code may run past the
 * edges.
 */
#include "Image.h"

namespace sheets {

// The width is widened before multiplying, so the product is not computed in int. Pixels start out
// clear.
Image::Image(int width, int height)
    : w(width), h(height), data(static_cast<std::size_t>(width) * height) {}

Rgba Image::get(int x, int y) const {
    return contains(x, y) ? data[static_cast<std::size_t>(y) * w + x] : Rgba{};
}

void Image::set(int x, int y, Rgba colour) {
    if (contains(x, y)) {
        data[static_cast<std::size_t>(y) * w + x] = colour;
    }
}

void Image::draw(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            Rgba pixel = source.get(sx, sy);
            // Partly transparent pixels replace the target whole, alpha included, without
            // blending.
            if (!pixel.isClear()) {
                set(x + sx, y + sy, pixel);
            }
        }
    }
}

void Image::copy(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            set(x + sx, y + sy, source.get(sx, sy));
        }
    }
}

} // namespace sheets
