#pragma once

#include "Effect.h"

#include <vector>

namespace sound {

// Mixes an effect's layers into its final samples, levelled to the loudness every effect
// shares; a looping effect comes out exactly one loop long and joins its own start.
class EffectSynthesiser {
public:
    static constexpr int sampleRate = 22050;
    static constexpr double loudnessDecibels = -15;
    static constexpr double ceilingDecibels = -1;
    // A loop is rendered this fraction longer than itself; the extra stretch is crossfaded
    // over its start.
    static constexpr double loopTail = 0.25;

    static std::vector<float> synthesise(const Effect& effect);

private:
    static std::vector<float> mixLayers(const Effect& effect);
    static void addEcho(const Echo& echo, std::vector<float>& samples);
    static void foldLoop(std::size_t loopSamples, std::vector<float>& samples);
};

} // namespace sound
