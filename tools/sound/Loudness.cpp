/*
 * Works out one gain for a whole sound from its peak or its loudest short stretch, then applies it
 * to the samples in place. Silence has no level to divide by and is left as it is.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

void scale(std::vector<float>& samples, double gain) {
    for (float& sample : samples) {
        sample = static_cast<float>(sample * gain);
    }
}

} // namespace

// Amplitude decibels: 0 gives 1, -20 gives 0.1.
double Loudness::decibelsToGain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

double Loudness::peak(const std::vector<float>& samples) {
    double loudest = 0;
    for (const float sample : samples) {
        loudest = std::max(loudest, static_cast<double>(std::abs(sample)));
    }
    return loudest;
}

double Loudness::shortTermRms(const std::vector<float>& samples, int sampleRate) {
    // At 44100 Hz the window is 2205 samples and the hop 441, so windows overlap. The rate must be
    // at least 100, or the hop would be zero.
    const std::size_t window = static_cast<std::size_t>(sampleRate) / 20;
    const std::size_t hop = static_cast<std::size_t>(sampleRate) / 100;
    double loudest = 0;
    for (std::size_t start = 0; start == 0 || start + window <= samples.size(); start += hop) {
        double sum = 0;
        const std::size_t end = std::min(samples.size(), start + window);
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        // Dividing by the full window even when the sound is shorter makes a 25 ms blip at a
        // constant 0.5 count as about 0.354.
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

void Loudness::normalise(std::vector<float>& samples, int sampleRate, double targetRmsDecibels,
                         double ceilingDecibels) {
    const double rms = shortTermRms(samples, sampleRate);
    const double loudest = peak(samples);
    if (rms <= 0 || loudest <= 0) {
        return;
    }
    // The smaller gain wins: if the RMS asks for 2 but the peak allows 1.25, 1.25 is used.
    scale(samples, std::min(decibelsToGain(targetRmsDecibels) / rms,
                            decibelsToGain(ceilingDecibels) / loudest));
}

void Loudness::scaleToPeak(std::vector<float>& samples, double peakDecibels) {
    const double loudest = peak(samples);
    if (loudest > 0) {
        scale(samples, decibelsToGain(peakDecibels) / loudest);
    }
}

} // namespace sound
