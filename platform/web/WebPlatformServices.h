#pragma once

#include "FrontEndPlatformServices.h"
#include "ValueParsing.h"

// The page's machine: the density the page worked out (or was told), log
// lines on the browser's console and a data folder the page keeps in its
// storage.
class WebPlatformServices : public FrontEndPlatformServices {
public:
    // Where the page's file system holds the downloaded resources.
    static constexpr const char* RESOURCE_FOLDER = "/resources";
    // The per-user folder, kept in the browser's storage between visits.
    static constexpr const char* DATA_FOLDER = "/data";

    explicit WebPlatformServices(DensitySetting density) : density_(density) {}

    std::optional<engine::ScreenDensity> screenDensity() override { return density_; }
    std::string userDataDirectory() override { return DATA_FOLDER; }

private:
    DensitySetting density_;
};
