#pragma once

#include "ArtError.h"
#include "Image.h"

#include <optional>
#include <string>
#include <vector>

namespace sheets {

struct StampOptions {
    bool flipX = false;
    bool flipY = false;
    int scale = 1;
    bool smooth = false;
    int rotate = 0;
    std::optional<Rgba> tint;
};

// One drawing step of a picture, with its arguments already checked.
struct Command {
    std::string op;
    std::vector<int> numbers;
    std::vector<Rgba> colours;
    std::string reference;
    StampOptions stamp;
    Image pixels;
    SourceLocation where;
};

// A frame (packed into its sheet) or a sprite (only stamped into other pictures).
struct Picture {
    bool packed = true;
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Command> commands;
    SourceLocation where;
    // A glyph scaled from another font takes its width from that glyph once all sources are read.
    std::string widthFrom;
    int widthScale = 1;
    // A derived picture starts as a copy of `base` (and takes its size), recoloured by
    // `baseSwap`, a list of from, to colour pairs applied all at once.
    std::string base;
    std::vector<Rgba> baseSwap;
};

} // namespace sheets
