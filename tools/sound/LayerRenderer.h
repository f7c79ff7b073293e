#pragma once

#include "Layer.h"

#include <cstdint>
#include <vector>

namespace sound {

// Turns one layer into samples: its delay, every repeat and its full release included.
class LayerRenderer {
public:
    LayerRenderer(int sampleRate, std::uint32_t seed);

    std::vector<float> render(const Layer& layer);

private:
    void renderCopy(const Layer& layer, std::size_t start, std::vector<float>& out);
    double frequencyAt(const Layer& layer, double time) const;
    double envelopeAt(const Layer& layer, double time) const;
    double oscillate(const Layer& layer, double frequency);

    int sampleRate;
    std::uint32_t seed;
    double phase = 0;
    double heldNoise = 0;
    std::uint32_t copyIndex = 0;
};

} // namespace sound
