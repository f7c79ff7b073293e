#pragma once

#include "engine/Layer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One thing the soak plays: a mode, or one minigame in a box of its own,
// in the window it needs.
struct SoakCase {
    std::string name;
    int width = 480;
    int height = 800;
    float dpi = 160;
    std::function<engine::RefPtr<engine::Layer>()> makeLayer;

    // Every mode, then every written minigame.
    static std::vector<SoakCase> all();
};

struct SoakOutcome {
    long frames = 0;
    int minigamesStarted = 0;
    int resultsShown = 0;
    // Empty when every invariant held.
    std::string failure;
};

// Plays `soakCase` from a fresh headless game seeded with `seed` for up to
// `frames` display frames or until `deadline`. When the mode ends and the
// menu comes back, the mode starts again.
SoakOutcome playSoakCase(const SoakCase& soakCase, uint64_t seed, long frames,
                         std::chrono::steady_clock::time_point deadline);
