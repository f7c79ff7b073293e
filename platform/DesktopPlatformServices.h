#pragma once

#include "FrontEndPlatformServices.h"
#include "ValueParsing.h"

#include <SDL.h>

// The desktop's machine: the density from the command line, else the one SDL
// reports for the display the window is on.
class DesktopPlatformServices : public FrontEndPlatformServices {
public:
    DesktopPlatformServices(SDL_Window* window, std::optional<DensitySetting> givenDensity)
        : window_(window), givenDensity_(givenDensity) {}

    std::optional<engine::ScreenDensity> screenDensity() override;

private:
    SDL_Window* window_;
    std::optional<DensitySetting> givenDensity_;
};
