/*
 * Synthesises a layer one sample at a time and adds every repeat into one buffer, so overlapping
 * repeats mix. For each sample the pitch is worked out first, then the oscillator's value passes
 * through envelope, tremolo, filter and volume in that order. The oscillator phase and the held
 * noise value carry over between samples and start afresh with each repeat. The copy counter keeps
 * running across repeats and calls, so the result depends on how often a renderer has been used.
 */
#include "LayerRenderer.h"

#include "Pitch.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Halfway through, ease-in gives 0.25, ease-out 0.75 and linear 0.5.
double curveProgress(SlideCurve curve, double progress) {
    switch (curve) {
    case SlideCurve::EaseIn:
        return progress * progress;
    case SlideCurve::EaseOut:
        return 1.0 - (1.0 - progress) * (1.0 - progress);
    case SlideCurve::Linear:
        break;
    }
    return progress;
}

// Moves by equal ratios, so a pitch slide sounds even: 200 to 800 is at 400 halfway along a linear
// curve. Start must be above zero because it divides.
double logSlide(double start, double end, SlideCurve curve, double progress) {
    const double p = curveProgress(curve, std::clamp(progress, 0.0, 1.0));
    return start * std::pow(end / start, p);
}

// Softens the jump of a band-limited step so high square and saw notes do not alias into
// whistles at 22 kHz.
double polyBlep(double t, double dt) {
    // Just after the step the correction climbs from -1 to 0, and just before it from 0 to 1.
    // Elsewhere it is zero, so only samples within one increment of the step change.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// With attack 0.01, decay 0.1 and sustain 0.5, the level at 0.06 s is 0.75. A zero decay never
// reaches the division, as its branch covers no time.
double envelopeLevel(const Envelope& envelope, double time) {
    const double attack = std::max(envelope.attack, 0.001);
    if (time < attack) {
        return time / attack;
    }
    if (time < attack + envelope.decay) {
        return 1.0 - (1.0 - envelope.sustain) * (time - attack) / envelope.decay;
    }
    return envelope.sustain;
}

// A two-pole low-pass and a one-pole high-pass, cheap enough to sweep every sample.
class Filter {
public:
    double process(double input, double lowpass, double highpass, double sampleRate) {
        double value = input;
        if (lowpass > 0) {
            // The cutoff stays below half the sample rate, and zero switches the stage off.
            const double a =
                1.0 - std::exp(-twoPi * std::min(lowpass, sampleRate * 0.45) / sampleRate);
            low1 += a * (value - low1);
            low2 += a * (low1 - low2);
            value = low2;
        }
        if (highpass > 0) {
            const double a = std::exp(-twoPi * highpass / sampleRate);
            high = a * (high + value - lastInput);
            lastInput = value;
            value = high;
        }
        return value;
    }

private:
    double low1 = 0;
    double low2 = 0;
    double high = 0;
    double lastInput = 0;
};

} // namespace

LayerRenderer::LayerRenderer(int sampleRate, std::uint32_t seed)
    : sampleRate(sampleRate), seed(seed) {}

std::vector<float> LayerRenderer::render(const Layer& layer) {
    // The extra sample leaves room for rounding start and length separately.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(layer.endTime() * sampleRate)) + 1,
                           0.0f);
    for (int copy = 0; copy < layer.repeatCount; ++copy) {
        const double start = layer.delay + copy * layer.repeatInterval;
        renderCopy(layer, static_cast<std::size_t>(std::lround(start * sampleRate)), out);
    }
    return out;
}

void LayerRenderer::renderCopy(const Layer& layer, std::size_t start, std::vector<float>& out) {
    // Each repeat gets its own seed, so its noise differs yet comes out the same on every run.
    Random random(seed + 7919u * copyIndex++);
    phase = 0;
    heldNoise = random.nextSigned();
    Filter filter;
    const double length = layer.soundingLength();
    const auto count = static_cast<std::size_t>(std::lround(length * sampleRate));
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double time = static_cast<double>(i) / sampleRate;
        const double frequency = frequencyAt(layer, time);
        double value = 0;
        // A frequency of zero mutes the oscillator and holds its phase, while the filter below
        // keeps running and rings out.
        if (frequency > 0) {
            value = oscillate(layer, frequency);
            // After the oscillator has advanced, a phase smaller than one increment means it has
            // just wrapped, so noise takes a new value once per cycle. Higher pitch thus means
            // brighter noise.
            if (layer.wave == Wave::Noise && phase < frequency / sampleRate) {
                heldNoise = random.nextSigned();
            }
        }
        value *= envelopeAt(layer, time);
        if (layer.tremoloDepth > 0) {
            // Gain starts at 1 and dips to 1 minus the depth: a depth of 0.4 swings between 1 and
            // 0.6.
            value *=
                1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(twoPi * layer.tremoloRate * time));
        }
        const double lowpass =
            layer.lowpassStart > 0
                ? logSlide(layer.lowpassStart, layer.lowpassEnd, layer.slide, time / length)
                : 0.0;
        value = filter.process(value, lowpass, layer.highpass, sampleRate);
        out[start + i] += static_cast<float>(value * layer.volume);
    }
}

double LayerRenderer::frequencyAt(const Layer& layer, double time) const {
    double frequency = 0;
    if (layer.notes.empty()) {
        frequency =
            logSlide(layer.pitchStart, layer.pitchEnd, layer.slide, time / layer.soundingLength());
    } else {
        // The list starts over when it runs out: with three notes and a step of 0.05, time 0.17
        // gives 3 % 3, the first note.
        const auto index = static_cast<std::size_t>(time / layer.step) % layer.notes.size();
        frequency = layer.notes[index];
    }
    double semitones = layer.transpose;
    if (layer.vibratoDepth > 0) {
        semitones += layer.vibratoDepth * std::sin(twoPi * layer.vibratoRate * time);
    }
    return frequency * semitoneRatio(semitones);
}

double LayerRenderer::envelopeAt(const Layer& layer, double time) const {
    double duration = layer.soundingLength();
    // Retriggering makes every note in the list run through the whole envelope; otherwise one
    // envelope spans them all.
    if (!layer.notes.empty() && layer.retrigger) {
        duration = layer.step;
        time = std::fmod(time, layer.step);
    }
    const double release = std::max(layer.envelope.release, 0.002);
    const double releaseStart = std::max(0.0, duration - release);
    if (time < releaseStart) {
        return envelopeLevel(layer.envelope, time);
    }
    const double fade = std::max(0.0, 1.0 - (time - releaseStart) / release);
    // The level is frozen where the release begins and only the fade moves. For a 0.5 s sound with
    // a 0.1 s release, the fade at 0.45 s is one half.
    return envelopeLevel(layer.envelope, releaseStart) * fade;
}

double LayerRenderer::oscillate(const Layer& layer, double frequency) {
    // Capping the increment at 1 lets the single subtraction below bring the phase back under 1.
    const double increment = std::min(frequency / sampleRate, 1.0);
    double value = 0;
    switch (layer.wave) {
    case Wave::Square:
        // Less the pulse's mean, so narrow pulses carry no offset into the mix.
        value = (phase < layer.duty ? 1.0 : -1.0) - (2.0 * layer.duty - 1.0) +
                polyBlep(phase, increment) -
                polyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), increment);
        break;
    case Wave::Triangle:
        value = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
    case Wave::Sine:
        value = std::sin(twoPi * phase);
        break;
    case Wave::Saw:
        value = 2.0 * phase - 1.0 - polyBlep(phase, increment);
        break;
    case Wave::Noise:
        value = heldNoise;
        break;
    }
    phase += increment;
    if (phase >= 1.0) {
        phase -= 1.0;
    }
    return value;
}

} // namespace sound
