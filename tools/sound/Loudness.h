#pragma once

#include <vector>

namespace sound {

// Measures and levels sounds so that effects heard side by side seem equally loud.
class Loudness {
public:
    static double decibelsToGain(double decibels);
    static double peak(const std::vector<float>& samples);
    // The loudest 50 ms stretch as RMS: a short blip counts as quieter than a long hum of the
    // same peak, as it sounds.
    static double shortTermRms(const std::vector<float>& samples, int sampleRate);
    // Scales to the target short-term RMS, but never lets the peak pass the ceiling.
    static void normalise(std::vector<float>& samples, int sampleRate, double targetRmsDecibels,
                          double ceilingDecibels);
    static void scaleToPeak(std::vector<float>& samples, double peakDecibels);
};

} // namespace sound
