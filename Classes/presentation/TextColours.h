#pragma once

#include "engine/Geometry.h"

// The colour pairs (glyph, shadow) that the screens' texts share.
namespace TextColours {
constexpr engine::Color3B WHITE{255, 255, 255};
constexpr engine::Color3B WHITE_SHADOW{64, 64, 64};
// Headings and choices: "challenge mode", "continue", "on".
constexpr engine::Color3B ORANGE{219, 97, 23};
constexpr engine::Color3B ORANGE_SHADOW{77, 30, 32};
// Labels: "final time", "back".
constexpr engine::Color3B LABEL{216, 129, 30};
constexpr engine::Color3B LABEL_SHADOW{125, 30, 17};
} // namespace TextColours
