/*
 * Moves images between memory and PNG files through libpng's simplified API, with four bytes per
 * pixel in both directions; a failure becomes an ArtError carrying the path and libpng's message.
 */
#include "PngFile.h"

#include "ArtError.h"

#include <png.h>

namespace sheets {

static_assert(sizeof(Rgba) == 4, "pixels are handed to libpng as packed RGBA bytes");

void PngFile::write(const std::string& path, const Image& image) {
    png_image writer{};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width());
    writer.height = static_cast<png_uint_32>(image.height());
    writer.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that rows follow one another without gaps.
    if (!png_image_write_to_file(&writer, path.c_str(), 0, image.pixels().data(), 0, nullptr)) {
        throw ArtError(path + ": cannot write PNG (" + writer.message + ")");
    }
}

Image PngFile::read(const std::string& path) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        throw ArtError(path + ": cannot read PNG (" + reader.message + ")");
    }
    // This must stand between the two calls: beginning the read fills in the file's own format,
    // and replacing it makes libpng convert grey or palette files to RGBA.
    reader.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(reader.width), static_cast<int>(reader.height));
    if (!png_image_finish_read(&reader, nullptr, image.mutablePixels().data(), 0, nullptr)) {
        png_image_free(&reader);
        throw ArtError(path + ": cannot read PNG (" + reader.message + ")");
    }
    return image;
}

} // namespace sheets
