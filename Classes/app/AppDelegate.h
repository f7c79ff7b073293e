#pragma once

#include "engine/ApplicationDelegate.h"

#include <optional>
#include <string>

// What the command line tells the game itself.
struct LaunchOptions {
    // Seeds the game's random generator; the time when absent.
    std::optional<long> seed;
    // Where the settings and best time are kept; the per-user data folder when empty.
    std::string saveFile;
    // A catalogue index: play that minigame alone, round after round, instead of the menus.
    std::optional<int> practiceIndex = std::nullopt;
};

class AppDelegate : public engine::ApplicationDelegate {
public:
    explicit AppDelegate(LaunchOptions options);
    // Shuts the sound engine down.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    LaunchOptions options_;
};
