#pragma once

#include "engine/Platform.h"

#include <optional>
#include <string>
#include <string_view>

// The window's logical size in pixels, which is also its size in points.
struct WindowSize {
    int width = 480;
    int height = 800;
    bool operator==(const WindowSize&) const = default;
};

// A density, or none when the platform cannot tell (written "none").
using DensitySetting = std::optional<engine::ScreenDensity>;

// Text to values for the command line and the events file: each takes the
// whole text, so "12x" or "3.5" is not an integer.
namespace ValueParsing {

std::optional<long> parseInteger(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
// "WxH", both between 1 and 16384.
std::optional<WindowSize> parseWindowSize(std::string_view text);
// "X" (both axes), "X,Y" or "none"; densities are positive.
std::optional<DensitySetting> parseDensity(std::string_view text);

// The shortest text that reads back as the same value.
std::string formatNumber(float value);
std::string formatNumber(double value);
std::string formatWindowSize(WindowSize size);
std::string formatDensity(const DensitySetting& density);

} // namespace ValueParsing
