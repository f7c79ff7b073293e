#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sound {

// Frequency in hertz of a note name such as "A4" (440), "F#3" or "Bb5".
std::optional<double> noteFrequency(std::string_view name);

// A pitch given either as a note name or as plain hertz.
std::optional<double> pitchFrequency(std::string_view text);

// The frequencies of a chord written "root:quality" ("C4:M", "A3:m", "G3:7"); a bare note is a
// chord of one.
std::optional<std::vector<double>> chordFrequencies(std::string_view text);

double semitoneRatio(double semitones);

} // namespace sound
