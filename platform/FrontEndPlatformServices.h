#pragma once

#include "engine/Platform.h"

// What the desktop and headless front ends answer alike: log lines on
// standard error and the XDG data folder.
class FrontEndPlatformServices : public engine::PlatformServices {
public:
    void log(engine::LogPriority priority, const std::string& tag,
             const std::string& message) override;
    std::string userDataDirectory() override;
};
