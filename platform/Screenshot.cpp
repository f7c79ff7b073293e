/*
 * Checks that the pixels match the stated size, encodes them as PNG in memory, then writes the
 * file, returning the first problem met as text.
 */
#include "Screenshot.h"

#include "engine/FileWriter.h"

#include <png.h>

std::string Screenshot::save(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                             int height) {
    // Widened before multiplying, so large sides do not overflow an int. A 480x800 picture needs
    // exactly 1,536,000 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "the screen gave " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + "x" + std::to_string(height) + " pixels";
    }
    // Made in memory first, so that writing the file is one checked step.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer, this call only reports the size needed; the second one fills the buffer.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        return image.message;
    }
    std::vector<char> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
        return image.message;
    }
    engine::FileWriter file(path);
    file.write({png.data(), size});
    file.close();
    return file.problem();
}
