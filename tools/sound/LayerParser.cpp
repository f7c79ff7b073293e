/*
 * Fills a Layer from single source lines by looking up the keyword in a table of reader functions.
 * The table holds the number of values for a key, so most readers can go straight to the values.
 * Lines change one field or a related group and may come in any order, so rules that span several
 * fields wait for a separate check once the layer is complete.
 */
#include "LayerParser.h"

#include "Pitch.h"

#include <functional>
#include <map>
#include <string>

namespace sound {

namespace {

using KeyReader = std::function<void(const SourceLine&, Layer&)>;

double pitchArgument(const SourceLine& line, std::size_t index) {
    const std::optional<double> frequency = pitchFrequency(line.argument(index));
    // The dereference below relies on line.fail not returning.
    if (!frequency) {
        line.fail("'" + line.argument(index) + "' is neither a note name nor a frequency");
    }
    return *frequency;
}

Wave waveArgument(const SourceLine& line) {
    static const std::map<std::string, Wave> waves = {{"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"sine", Wave::Sine},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    const auto found = waves.find(line.argument(0));
    // The lookup is exact, so "Sine" is refused; the message lists the accepted words and needs
    // updating along with the table.
    if (found == waves.end()) {
        line.fail("unknown wave '" + line.argument(0) + "' (square, triangle, sine, saw or noise)");
    }
    return found->second;
}

SlideCurve curveArgument(const SourceLine& line) {
    // The words use underscores, because a value has to be a single argument.
    static const std::map<std::string, SlideCurve> curves = {{"linear", SlideCurve::Linear},
                                                             {"ease_in", SlideCurve::EaseIn},
                                                             {"ease_out", SlideCurve::EaseOut}};
    const auto found = curves.find(line.argument(0));
    if (found == curves.end()) {
        line.fail("unknown slide '" + line.argument(0) + "' (linear, ease_in or ease_out)");
    }
    return found->second;
}

void readNotes(const SourceLine& line, Layer& layer) {
    // A second "notes" line replaces the first instead of adding to it.
    layer.notes.clear();
    for (std::size_t i = 0; i < line.argumentCount(); ++i) {
        // A rest is stored as 0, which keeps its place in the sequence and so still takes up one
        // step.
        layer.notes.push_back(line.argument(i) == "-" ? 0.0 : pitchArgument(line, i));
    }
}

// The table is built on the first call and then shared. A new key needs just an entry here, unless
// it also brings a rule for check.
const std::map<std::string, std::pair<int, KeyReader>>& keyReaders() {
    // Each key with its exact number of values and how it fills the layer; keys with an
    // optional second value are handled with a count of -1 below.
    static const std::map<std::string, std::pair<int, KeyReader>> readers = {
        {"wave",
         {1, [](const SourceLine& line, Layer& layer) { layer.wave = waveArgument(line); }}},
        {"duty",
         {1, [](const SourceLine& line,
                Layer& layer) { layer.duty = line.numberBetween(0, 0.01, 0.99); }}},
        {"pitch",
         {-1,
          [](const SourceLine& line, Layer& layer) {
              // The table's -1 makes apply skip its own count test, so the reader must do it
              // before touching the arguments.
              line.expectArguments(1, 2);
              layer.pitchStart = pitchArgument(line, 0);
              // A single pitch has to set both ends. With "pitch 880" the end would otherwise stay
              // at its default of 440 and the note would slide down an octave.
              layer.pitchEnd =
                  line.argumentCount() == 2 ? pitchArgument(line, 1) : layer.pitchStart;
          }}},
        {"slide",
         {1, [](const SourceLine& line, Layer& layer) { layer.slide = curveArgument(line); }}},
        {"notes",
         {-1,
          [](const SourceLine& line, Layer& layer) {
              // At least one note is required, so a layer with notes gets a length of its own from
              // step times the number of notes.
              line.expectArguments(1, 256);
              readNotes(line, layer);
          }}},
        {"step",
         {1, [](const SourceLine& line, Layer& layer) { layer.step = line.positiveNumber(0); }}},
        {"retrigger",
         {1, [](const SourceLine& line, Layer& layer) { layer.retrigger = line.yesNo(0); }}},
        {"transpose",
         {1, [](const SourceLine& line,
                Layer& layer) { layer.transpose = line.numberBetween(0, -48, 48); }}},
        {"env",
         {4,
          [](const SourceLine& line, Layer& layer) {
              // The values follow the field order of Envelope: attack, decay, sustain, release.
              // The third is a level and stops at 1, while the others are times of up to 10
              // seconds.
              layer.envelope = {line.numberBetween(0, 0, 10), line.numberBetween(1, 0, 10),
                                line.numberBetween(2, 0, 1), line.numberBetween(3, 0, 10)};
          }}},
        {"length",
         {1, [](const SourceLine& line, Layer& layer) { layer.length = line.positiveNumber(0); }}},
        {"vibrato",
         {2,
          [](const SourceLine& line, Layer& layer) {
              layer.vibratoDepth = line.numberBetween(0, 0, 24);
              layer.vibratoRate = line.numberBetween(1, 0, 100);
          }}},
        {"tremolo",
         {2,
          [](const SourceLine& line, Layer& layer) {
              layer.tremoloDepth = line.numberBetween(0, 0, 1);
              layer.tremoloRate = line.numberBetween(1, 0, 200);
          }}},
        {"lowpass",
         {-1,
          [](const SourceLine& line, Layer& layer) {
              line.expectArguments(1, 2);
              layer.lowpassStart = line.positiveNumber(0);
              // As with pitch, one value sets both ends and gives a filter that does not move.
              layer.lowpassEnd =
                  line.argumentCount() == 2 ? line.positiveNumber(1) : layer.lowpassStart;
          }}},
        {"highpass",
         {1,
          [](const SourceLine& line, Layer& layer) { layer.highpass = line.positiveNumber(0); }}},
        {"volume",
         {1, [](const SourceLine& line,
                Layer& layer) { layer.volume = line.numberBetween(0, 0, 4); }}},
        {"delay",
         {1, [](const SourceLine& line,
                Layer& layer) { layer.delay = line.numberBetween(0, 0, 30); }}},
        {"repeat",
         {2,
          [](const SourceLine& line, Layer& layer) {
              // The count includes the first copy, as endTime shows: "repeat 3 0.2" starts the
              // last copy 0.4 seconds after the first.
              layer.repeatCount = line.wholeNumber(0, 1, 64);
              layer.repeatInterval = line.positiveNumber(1);
          }}},
    };
    return readers;
}

} // namespace

// Returns false for an unknown keyword without touching the layer, which lets the caller try the
// line elsewhere. A known keyword with bad values is reported through the line and not by the
// result.
bool LayerParser::apply(const SourceLine& line, Layer& layer) {
    const auto found = keyReaders().find(line.keyword());
    if (found == keyReaders().end()) {
        return false;
    }
    const auto& [count, read] = found->second;
    if (count >= 0) {
        // Must run before the reader, which fetches arguments by index.
        line.expectArguments(static_cast<std::size_t>(count), static_cast<std::size_t>(count));
    }
    read(line, layer);
    return true;
}

// Expects a finished layer, with any length taken from the loop already filled in. Faults are
// reported at the line that opened the layer, since they belong to no single key.
void LayerParser::check(const SourceLine& start, const Layer& layer) {
    if (layer.soundingLength() <= 0) {
        start.fail("the layer has no length (give 'length' or 'notes')");
    }
    const Envelope& envelope = layer.envelope;
    // With retrigger on, the envelope has to fit into one step, otherwise into the whole sound.
    // The default times add up to 0.062 seconds, which fits a step of 0.1 but not one of 0.05.
    const double noteLength =
        layer.notes.empty() || !layer.retrigger ? layer.soundingLength() : layer.step;
    // Sustain is left out because it is a level, not a time. The small allowance forgives
    // rounding: in doubles 0.1 + 0.2 comes out slightly above 0.3, and an envelope that exactly
    // fills its note would be refused.
    if (envelope.attack + envelope.decay + envelope.release > noteLength + 1e-9) {
        start.fail("the envelope's attack, decay and release are longer than the sound");
    }
}

} // namespace sound
