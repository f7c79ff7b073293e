#pragma once

#include "FrontEndPlatformServices.h"
#include "ValueParsing.h"

// The headless runner's machine: the density it is told, 160 dpi by default.
class HeadlessPlatformServices : public FrontEndPlatformServices {
public:
    static constexpr engine::ScreenDensity DEFAULT_DENSITY{160, 160};

    explicit HeadlessPlatformServices(DensitySetting density) : density_(density) {}

    std::optional<engine::ScreenDensity> screenDensity() override { return density_; }

private:
    DensitySetting density_;
};
