#pragma once

#include <cstdint>
#include <vector>

namespace sheets {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    bool isClear() const { return a == 0; }
    bool operator==(const Rgba&) const = default;
};

// A straight (not premultiplied) RGBA picture; pixels outside are ignored on write.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Copies every opaque pixel of the source with its top-left at (x, y).
    void draw(const Image& source, int x, int y);
    // Copies every pixel of the source, transparent ones included.
    void copy(const Image& source, int x, int y);

    const std::vector<Rgba>& pixels() const { return data; }
    std::vector<Rgba>& mutablePixels() { return data; }

private:
    int w = 0;
    int h = 0;
    std::vector<Rgba> data;
};

} // namespace sheets
