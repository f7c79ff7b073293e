#pragma once

#include <vector>

namespace sound {

enum class Wave { Square, Triangle, Sine, Saw, Noise };

// How a slide moves from its start to its end value; every curve works on a logarithmic
// scale, so equal steps sound like equal musical intervals.
enum class SlideCurve { Linear, EaseIn, EaseOut };

struct Envelope {
    double attack = 0.002;
    double decay = 0.03;
    double sustain = 0.7;
    double release = 0.03;
};

// One voice of a sound: an oscillator shaped by its envelope, pitch slide, modulation and
// filters. Times are in seconds, pitches in hertz.
struct Layer {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double pitchStart = 440;
    double pitchEnd = 440;
    SlideCurve slide = SlideCurve::Linear;
    // A note sequence replaces the slide; a rest is 0. It cycles while the layer lasts.
    std::vector<double> notes;
    double step = 0.1;
    bool retrigger = true;
    double transpose = 0;
    Envelope envelope;
    double length = 0;
    double vibratoDepth = 0;
    double vibratoRate = 0;
    double tremoloDepth = 0;
    double tremoloRate = 0;
    double lowpassStart = 0;
    double lowpassEnd = 0;
    double highpass = 0;
    double volume = 1;
    double delay = 0;
    int repeatCount = 1;
    double repeatInterval = 0;

    // Sounding time of one copy: the given length, or the whole note sequence once.
    double soundingLength() const {
        if (length > 0 || notes.empty()) {
            return length;
        }
        return step * static_cast<double>(notes.size());
    }
    double endTime() const { return delay + (repeatCount - 1) * repeatInterval + soundingLength(); }
};

} // namespace sound
