#pragma once

#include "EventScript.h"
#include "ValueParsing.h"

#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
    std::string path;
    // The display frame after whose drawing the picture is taken (0 = the first).
    long frame = 0;
    bool operator==(const ScreenshotRequest&) const = default;
};

// What the command line asked for. Values left empty fall back to the events
// file's header, then to the front end's defaults.
struct FrontEndOptions {
    std::optional<WindowSize> size;
    std::optional<DensitySetting> dpi;
    std::optional<long> seed;
    std::string saveFile;
    std::string resources;
    bool mute = false;
    bool headless = false;
    // Headless only: the null renderer, which paints nothing.
    bool noDraw = false;
    // The scene drawn at design resolution and blown up to the window.
    bool designResolution = false;
    std::optional<long> frames;
    std::string eventsFile;
    std::string recordFile;
    std::vector<ScreenshotRequest> screenshots;
    bool trace = false;
    // Every this many display frames the trace gets a checksum of the scene.
    std::optional<long> checksumEvery;
    // A stored trace the run's trace must match.
    std::string verifyTrace;
    // A minigame's name or index, or "list".
    std::string practice;
    bool help = false;

    // Fills the options not given on the command line from a recording's header.
    void applyHeader(const EventScript::Header& header);
    WindowSize windowSize() const { return size.value_or(WindowSize{}); }
};
