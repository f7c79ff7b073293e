/*
 * Encodes RGBA pixels as a PNG in memory and then writes it to a file, returning a text that
 * explains a refused size or a failed encoding.
 */
#include "Screenshot.h"

#include "engine/FileWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Receives the encoded bytes from stb; png is the string that save passes as the context.
void append(void* png, void* bytes, int size) {
    static_cast<std::string*>(png)->append(static_cast<const char*>(bytes),
                                           static_cast<std::size_t>(size));
}

} // namespace

// The browser build has no libpng; stb writes the same pixels.
std::string Screenshot::save(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                             int height) {
    // stb reads width * height * 4 bytes on trust, so a 2x2 picture must bring exactly 16.
    // Widening before the multiplication avoids overflowing int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "the screen gave " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + "x" + std::to_string(height) + " pixels";
    }
    std::string png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        return "cannot encode the picture";
    }
    engine::FileWriter file(path);
    file.write(png);
    file.close();
    return file.problem();
}
