/*
 * Loads a picture through SDL_image, converts it to four bytes per pixel and copies it into a
 * PixelImage that no longer depends on SDL's memory. Failure at any step returns nothing and puts
 * SDL's message in the caller's problem text.
 */
#include "PngFile.h"

#include <SDL_image.h>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

PixelImage copyRows(const SDL_Surface& surface) {
    PixelImage image(surface.w, surface.h);
    size_t rowBytes = static_cast<size_t>(surface.w) * 4;
    const auto* source = static_cast<const uint8_t*>(surface.pixels);
    for (int row = 0; row < surface.h; ++row) {
        // Source rows advance by the pitch, which may include padding, while the image's rows are
        // packed: a width of 3 copies 12 bytes per row.
        std::memcpy(image.rgba.data() + row * rowBytes, source + row * surface.pitch, rowBytes);
    }
    return image;
}

} // namespace

std::optional<PixelImage> PngFile::read(const std::string& path, std::string& problem) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        problem = IMG_GetError();
        return std::nullopt;
    }
    // ABGR8888 is packed per 32-bit word, which puts R, G, B, A in byte order.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        problem = IMG_GetError();
        return std::nullopt;
    }
    PixelImage image = copyRows(*rgba);
    SDL_UnlockSurface(rgba.get());
    return image;
}

} // namespace engine
