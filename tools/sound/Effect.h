#pragma once

#include "Layer.h"

#include <cstdint>
#include <vector>

namespace sound {

struct Echo {
    double delay = 0;
    double decay = 0;
    int count = 0;
};

// A whole sound effect: its layers mixed, then echoed, looped and brought to the shared
// loudness.
struct Effect {
    std::uint32_t seed = 1;
    double levelDecibels = 0;
    double loopLength = 0;
    Echo echo;
    std::vector<Layer> layers;

    bool loops() const { return loopLength > 0; }
};

} // namespace sound
