/*
 * Turns note names, plain numbers and chord names into hertz in equal temperament, tuned to A4 at
 * 440. Chords build on the note reader, which gives the root that each interval then multiplies.
 * Text that does not fit gives an empty result instead of throwing, so callers can try another
 * reading or report the fault themselves.
 */
#include "Pitch.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace sound {

namespace {

// Semitones above C; capitals only, which leaves a small 'b' free to mean flat.
std::optional<int> letterSemitone(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return std::nullopt;
    }
}

// Intervals in semitones above the root. Case matters: "M" is major, "m" minor. The transparent
// comparison allows lookup by string_view.
const std::map<std::string, std::vector<int>, std::less<>>& chordQualities() {
    static const std::map<std::string, std::vector<int>, std::less<>> qualities = {
        {"M", {0, 4, 7}},      {"m", {0, 3, 7}},   {"7", {0, 4, 7, 10}}, {"M7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus", {0, 5, 7}}, {"5", {0, 7, 12}},    {"dim", {0, 3, 6}},
    };
    return qualities;
}

} // namespace

double semitoneRatio(double semitones) {
    return std::pow(2.0, semitones / 12.0);
}

std::optional<double> noteFrequency(std::string_view name) {
    if (name.size() < 2) {
        return std::nullopt;
    }
    const std::optional<int> letter = letterSemitone(name[0]);
    if (!letter) {
        return std::nullopt;
    }
    int semitone = *letter;
    std::size_t position = 1;
    if (name[position] == '#' || name[position] == 'b') {
        semitone += name[position] == '#' ? 1 : -1;
        ++position;
    }
    int octave = 0;
    const char* first = name.data() + position;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, octave);
    // The digits must run to the end of the name, so "A4x" and "A#" are both refused.
    if (error != std::errc() || end != last || first == last || octave < 0 || octave > 9) {
        return std::nullopt;
    }
    // Bb5 gives 10 - 9 + 12 = 13 semitones above A4, about 932.3 Hz.
    const int semitonesFromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * semitoneRatio(semitonesFromA4);
}

std::optional<double> pitchFrequency(std::string_view text) {
    if (const std::optional<double> note = noteFrequency(text)) {
        return note;
    }
    double hertz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hertz);
    // Written as a negation so that NaN is refused too.
    if (error != std::errc() || end != text.data() + text.size() || !(hertz > 0)) {
        return std::nullopt;
    }
    return hertz;
}

std::optional<std::vector<double>> chordFrequencies(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon, substr takes the whole text as the root.
    const std::optional<double> root = noteFrequency(text.substr(0, colon));
    if (!root) {
        return std::nullopt;
    }
    if (colon == std::string_view::npos) {
        return std::vector<double>{*root};
    }
    const auto quality = chordQualities().find(text.substr(colon + 1));
    if (quality == chordQualities().end()) {
        return std::nullopt;
    }
    std::vector<double> frequencies;
    for (const int interval : quality->second) {
        frequencies.push_back(*root * semitoneRatio(interval));
    }
    return frequencies;
}

} // namespace sound
