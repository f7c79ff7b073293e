/*
 * Turns each event into layers, renders every layer on its own and adds the samples into a loop
 * buffer of fixed length. The peak is set last, once all notes have been summed.
 */
#include "MusicRenderer.h"

#include "LayerRenderer.h"
#include "Loudness.h"

#include <cmath>

namespace sound {

namespace {

// Counting from the start of the song keeps rounding from piling up: at 5512.5 samples a step,
// step 2 falls exactly on 11025.
std::size_t stepStart(const Score& score, std::size_t step) {
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(step) * score.secondsPerStep() * score.sampleRate));
}

// Keeps the slide's ratio: a layer falling from 400 to 200 played at 440 falls to 220.
Layer pitchedLayer(Layer layer, double frequency, double length) {
    const double ratio = layer.pitchEnd / layer.pitchStart;
    layer.pitchStart = frequency;
    layer.pitchEnd = frequency * ratio;
    layer.length = length;
    return layer;
}

} // namespace

std::vector<float> MusicRenderer::render(const Score& score) {
    std::vector<float> mix(stepStart(score, score.lengthInSteps), 0.0f);
    std::uint32_t seed = 1;
    for (const NoteEvent& event : score.events) {
        const std::size_t start = stepStart(score, event.step);
        for (const Layer& layer : noteLayers(score, event)) {
            // A new seed per layer keeps noise from repeating between notes.
            LayerRenderer renderer(score.sampleRate, seed++);
            const std::vector<float> samples = renderer.render(layer);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                mix[(start + i) % mix.size()] += samples[i];
            }
        }
    }
    Loudness::scaleToPeak(mix, score.peakDecibels);
    return mix;
}

std::vector<Layer> MusicRenderer::noteLayers(const Score& score, const NoteEvent& event) {
    const Instrument& instrument = score.instruments[event.instrument];
    // A drum hit keeps the pitch and length written in its instrument.
    if (event.frequencies.empty()) {
        return instrument.layers;
    }
    const double held = static_cast<double>(event.lengthInSteps) * score.secondsPerStep();
    std::vector<Layer> layers;
    for (const Layer& base : instrument.layers) {
        // The release is added on top, so the fade starts when the held steps end.
        const double length = held + base.envelope.release;
        if (instrument.arpeggio > 0) {
            Layer layer = pitchedLayer(base, event.frequencies.front(), length);
            layer.notes = event.frequencies;
            layer.step = instrument.arpeggio;
            // One envelope covers the whole held chord.
            layer.retrigger = false;
            layers.push_back(layer);
            continue;
        }
        for (const double frequency : event.frequencies) {
            layers.push_back(pitchedLayer(base, frequency, length));
        }
    }
    return layers;
}

} // namespace sound
