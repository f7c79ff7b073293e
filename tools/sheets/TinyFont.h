#pragma once

#include "Image.h"

#include <string>

namespace sheets {

// A 3 x 5 pixel font for labelling contact sheets; unknown characters draw as blanks.
class TinyFont {
public:
    static constexpr int glyphWidth = 3;
    static constexpr int glyphHeight = 5;

    static int measure(const std::string& text, int scale);
    static void draw(Image& canvas, const std::string& text, int x, int y, int scale, Rgba colour);
};

} // namespace sheets
