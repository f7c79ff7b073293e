/*
 * Decodes a PNG into a PixelImage through stb_image, or returns nothing with the decoder's reason
 * in `problem`.
 */
#include "PngFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <cstring>
#include <memory>
#include <stb_image.h>

namespace engine {

std::optional<PixelImage> PngFile::read(const std::string& path, std::string& problem) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the PNG holds; `channels` still receives the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        problem = stbi_failure_reason();
        return std::nullopt;
    }
    PixelImage image(width, height);
    std::memcpy(image.rgba.data(), pixels.get(), image.rgba.size());
    return image;
}

} // namespace engine
