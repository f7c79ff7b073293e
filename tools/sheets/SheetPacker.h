#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace sheets {

struct PackedFrame {
    std::string name;
    const Image* image = nullptr;
    int x = 0;
    int y = 0;
};

// Places whole frames on one page in shelves, tallest first, with transparent padding
// around every frame so that scaled or rotated neighbours never bleed into each other.
class SheetPacker {
public:
    static constexpr int padding = 2;
    static constexpr int maximumSide = 2048;

    // Throws ArtError when the frames cannot fit a maximum-size page.
    void pack(std::vector<PackedFrame>& frames);
    Image compose(const std::vector<PackedFrame>& frames) const;

    int pageWidth() const { return width; }
    int pageHeight() const { return height; }

private:
    int shelve(std::vector<PackedFrame>& frames, int pageWidth) const;

    int width = 0;
    int height = 0;
};

} // namespace sheets
