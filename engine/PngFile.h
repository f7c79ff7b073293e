#pragma once

#include "PixelImage.h"

#include <optional>
#include <string>

namespace engine {

// Reads a PNG file into RGBA rows from the top. The desktop decodes with
// SDL_image; the browser build, which has no SDL, with stb_image.
class PngFile {
public:
    // The picture, or nothing with `problem` saying why.
    static std::optional<PixelImage> read(const std::string& path, std::string& problem);
};

} // namespace engine
