#pragma once

#include "Layer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sound {

// A sound that notes are played on; its layers take their pitch from the note, keeping their
// own slide ratio and transposition. An arpeggio instrument plays a chord's notes one after
// another, one every `arpeggio` seconds, instead of all at once.
struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    double arpeggio = 0;
};

// One note (or drum hit, with no frequencies) placed in the song, counted in steps.
struct NoteEvent {
    std::size_t step = 0;
    std::size_t lengthInSteps = 1;
    std::size_t instrument = 0;
    std::vector<double> frequencies;
};

// A whole tune: its timing, its instruments and every note of one pass through it.
struct Score {
    double tempo = 120;
    int stepsPerBeat = 4;
    int sampleRate = 44100;
    double peakDecibels = -3;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> events;
    std::size_t lengthInSteps = 0;

    double secondsPerStep() const { return 60.0 / (tempo * stepsPerBeat); }
};

} // namespace sound
