/*
 * Answers with the density given at construction if there is one, else asks SDL, and returns
 * nothing when SDL fails or reports no positive value.
 */
#include "DesktopPlatformServices.h"

std::optional<engine::ScreenDensity> DesktopPlatformServices::screenDensity() {
    if (givenDensity_) {
        return *givenDensity_;
    }
    int display = SDL_GetWindowDisplayIndex(window_);
    float horizontal = 0;
    float vertical = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &horizontal, &vertical) != 0 ||
        horizontal <= 0 || vertical <= 0) {
        return std::nullopt;
    }
    return engine::ScreenDensity{horizontal, vertical};
}
