/*
 * Renders an effect's layers, sums them into one buffer and works on that buffer in place. A
 * looping effect is folded onto its own start, while others get their echoes. Levelling comes
 * last, because both of those steps change how loud the samples are.
 */
#include "EffectSynthesiser.h"

#include "LayerRenderer.h"
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace sound {

std::vector<float> EffectSynthesiser::synthesise(const Effect& effect) {
    std::vector<float> samples = mixLayers(effect);
    if (effect.loops()) {
        foldLoop(static_cast<std::size_t>(std::lround(effect.loopLength * sampleRate)), samples);
    } else {
        addEcho(effect.echo, samples);
    }
    Loudness::normalise(samples, sampleRate, loudnessDecibels + effect.levelDecibels,
                        ceilingDecibels);
    return samples;
}

std::vector<float> EffectSynthesiser::mixLayers(const Effect& effect) {
    std::vector<float> mix;
    for (std::size_t index = 0; index < effect.layers.size(); ++index) {
        // Gives the layers of one effect different seeds that stay the same from run to run: seed
        // 2 gives 62, 63 and so on.
        LayerRenderer renderer(sampleRate, effect.seed * 31u + static_cast<std::uint32_t>(index));
        const std::vector<float> layer = renderer.render(effect.layers[index]);
        // The mix only grows, so a shorter layer counts as silence after its end.
        mix.resize(std::max(mix.size(), layer.size()), 0.0f);
        std::transform(layer.begin(), layer.end(), mix.begin(), mix.begin(), std::plus<>());
    }
    return mix;
}

void EffectSynthesiser::addEcho(const Echo& echo, std::vector<float>& samples) {
    if (echo.count == 0) {
        return;
    }
    const auto delay = static_cast<std::size_t>(std::lround(echo.delay * sampleRate));
    // Echoes are made from this untouched copy; reading from samples would echo the echoes as
    // well.
    const std::vector<float> dry = samples;
    samples.resize(dry.size() + delay * static_cast<std::size_t>(echo.count), 0.0f);
    double gain = 1;
    for (int copy = 1; copy <= echo.count; ++copy) {
        // A decay of 0.5 with three copies gives gains of 0.5, 0.25 and 0.125.
        gain *= echo.decay;
        const std::size_t offset = delay * static_cast<std::size_t>(copy);
        for (std::size_t i = 0; i < dry.size(); ++i) {
            samples[offset + i] += static_cast<float>(dry[i] * gain);
        }
    }
}

// The stretch rendered past the loop's end is crossfaded over its beginning: the last sample
// is then followed, as in the rendering, by its true successor, and the attack at the very
// start is faded out of the loop.
void EffectSynthesiser::foldLoop(std::size_t loopSamples, std::vector<float>& samples) {
    // The fade is what was rendered past the loop, up to a quarter of the loop. For 1000 loop
    // samples, 1100 rendered give 100 and 1400 give 250. The inner minimum stops the unsigned
    // subtraction from wrapping when less than a loop was rendered.
    const std::size_t fade =
        std::min(samples.size() - std::min(samples.size(), loopSamples),
                 static_cast<std::size_t>(static_cast<double>(loopSamples) * loopTail));
    for (std::size_t i = 0; i < fade; ++i) {
        const double weight = static_cast<double>(i) / static_cast<double>(fade);
        samples[i] =
            static_cast<float>(samples[i] * weight + samples[loopSamples + i] * (1 - weight));
    }
    // Cuts off the tail, which the fade has already used, or pads a short rendering with silence.
    samples.resize(loopSamples, 0.0f);
}

} // namespace sound
