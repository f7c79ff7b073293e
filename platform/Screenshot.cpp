/*
 * Wraps raw RGBA bytes in an SDL surface and has SDL_image write it as a PNG.
 */
#include "Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

std::string Screenshot::save(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                             int height) {
    // SDL trusts the given dimensions, so a short buffer would be read past its end; 480x800 needs
    // exactly 1536000 bytes. Widening before multiplying keeps the product from overflowing int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "the screen gave " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + "x" + std::to_string(height) + " pixels";
    }
    // SDL only reads the pixels, whatever the surface's constness says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return SDL_GetError();
    }
    int status = IMG_SavePNG(surface, path.c_str());
    // Frees only the surface; the pixels still belong to the caller's vector.
    SDL_FreeSurface(surface);
    return status == 0 ? "" : SDL_GetError();
}
