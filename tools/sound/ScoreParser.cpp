/*
 * Reads a score line by line into settings, instruments, drums and patterns, and lets each 'play'
 * line copy pattern events into the song. The open instrument or pattern decides what a line
 * without a section keyword means, and opening one closes the other. Names are looked up as soon
 * as they are read, so an instrument must come before the drums and patterns that use it, and a
 * pattern before the line that plays it.
 */
#include "ScoreParser.h"

#include "LayerParser.h"
#include "ParseError.h"
#include "Pitch.h"

#include <algorithm>

namespace sound {

Score ScoreParser::parseFile(const std::string& path) {
    ScoreParser parser;
    for (const SourceLine& line : SourceLine::readFile(path)) {
        parser.readLine(line);
    }
    // Empty patterns are refused by play, so any accepted 'play' line makes the length positive.
    // The music renderer relies on this when it wraps samples round the loop.
    if (parser.score.lengthInSteps == 0) {
        throw ParseError(path + ":1: the score plays nothing (no 'play' line)");
    }
    return parser.score;
}

// Section keywords and settings are tested before anything else, so they work as such even inside
// a pattern. Only what no earlier test claims is read as steps.
void ScoreParser::readLine(const SourceLine& line) {
    const std::string& key = line.keyword();
    if (key == "instrument") {
        startInstrument(line);
    } else if (key == "drum") {
        defineDrum(line);
    } else if (key == "pattern") {
        startPattern(line);
    } else if (key == "play") {
        play(line);
    } else if (readSetting(line)) {
        return;
    } else if (currentInstrument && key == "layer") {
        line.expectArguments(0, 0);
        // Later layer keys go to the last layer, so this line ends the one before it.
        score.instruments[*currentInstrument].layers.emplace_back();
    } else if (currentInstrument && key == "arpeggio") {
        line.expectArguments(1, 1);
        score.instruments[*currentInstrument].arpeggio = line.numberBetween(0, 0.005, 1);
    } else if (currentInstrument &&
               LayerParser::apply(line, score.instruments[*currentInstrument].layers.back())) {
        return;
    } else if (currentPattern) {
        readSteps(line);
    } else {
        line.fail("unknown key '" + key + "'");
    }
}

// False means the key is no setting and readLine should go on; a setting that comes too late fails
// instead.
bool ScoreParser::readSetting(const SourceLine& line) {
    const std::string& key = line.keyword();
    if (key != "tempo" && key != "steps" && key != "rate" && key != "level") {
        return false;
    }
    if (!score.events.empty() || !score.instruments.empty()) {
        line.fail("'" + key + "' must come before the instruments");
    }
    line.expectArguments(1, 1);
    if (key == "tempo") {
        score.tempo = line.numberBetween(0, 20, 400);
    } else if (key == "steps") {
        score.stepsPerBeat = line.wholeNumber(0, 1, 16);
    } else if (key == "rate") {
        score.sampleRate = line.wholeNumber(0, 8000, 48000);
    } else {
        score.peakDecibels = line.numberBetween(0, -24, 0);
    }
    return true;
}

void ScoreParser::startInstrument(const SourceLine& line) {
    line.expectArguments(1, 1);
    const std::string& name = line.argument(0);
    if (std::any_of(score.instruments.begin(), score.instruments.end(),
                    [&](const Instrument& instrument) { return instrument.name == name; })) {
        line.fail("instrument '" + name + "' is defined twice");
    }
    // Starts with one default layer, so layer keys work without a 'layer' line and back() always
    // has something to return.
    score.instruments.push_back({name, {Layer{}}, 0});
    currentInstrument = score.instruments.size() - 1;
    currentPattern = nullptr;
}

void ScoreParser::defineDrum(const SourceLine& line) {
    line.expectArguments(2, 2);
    const std::string& symbol = line.argument(0);
    // These words already have a meaning as steps, and readStep checks the hold and the rest
    // before it looks for drums.
    if (symbol == "." || symbol == "-" || noteFrequency(symbol)) {
        line.fail("'" + symbol + "' cannot name a drum: it reads as a rest, a hold or a note");
    }
    const std::size_t instrument = instrumentIndex(line, line.argument(1));
    // A drum hit brings no note length to fill in, so the layers must carry their own.
    for (const Layer& layer : score.instruments[instrument].layers) {
        if (layer.soundingLength() <= 0) {
            line.fail("every layer of a drum needs its own 'length'");
        }
    }
    // Naming a symbol again affects later steps only; events already read hold the instrument's
    // index.
    drums[symbol] = instrument;
    currentInstrument.reset();
    currentPattern = nullptr;
}

void ScoreParser::startPattern(const SourceLine& line) {
    line.expectArguments(2, 2);
    const std::string& name = line.argument(0);
    if (patterns.count(name) != 0) {
        line.fail("pattern '" + name + "' is defined twice");
    }
    Pattern pattern;
    // The word "drums" is taken here before any instrument of that name is looked up.
    pattern.drums = line.argument(1) == "drums";
    if (!pattern.drums) {
        pattern.instrument = instrumentIndex(line, line.argument(1));
    }
    // The pointer goes to the stored pattern, so the steps that follow land there.
    currentPattern = &patterns.emplace(name, std::move(pattern)).first->second;
    currentInstrument.reset();
    // Keeps a leading '.' from holding a note that belongs to the pattern before.
    noteOpen = false;
}

// A step line has no keyword, so every word counts. Length and the open note carry over, letting a
// pattern span several lines.
void ScoreParser::readSteps(const SourceLine& line) {
    for (const std::string& token : line.words()) {
        readStep(line, token);
        ++currentPattern->lengthInSteps;
    }
}

// "C4 . . - E4" gives C4 at step 0 lasting 3 steps, a rest at step 3 and E4 at step 4, five steps
// in all.
void ScoreParser::readStep(const SourceLine& line, const std::string& token) {
    Pattern& pattern = *currentPattern;
    const std::size_t step = pattern.lengthInSteps;
    if (token == "-") {
        noteOpen = false;
    } else if (token == ".") {
        // After a rest or a drum hit no note is open, and '.' is just an empty step.
        if (noteOpen) {
            ++pattern.events.back().lengthInSteps;
        }
    } else if (pattern.drums) {
        const auto drum = drums.find(token);
        if (drum == drums.end()) {
            line.fail("unknown drum '" + token + "'");
        }
        pattern.events.push_back({step, 1, drum->second, {}});
    } else {
        const std::optional<std::vector<double>> chord = chordFrequencies(token);
        if (!chord) {
            line.fail("'" + token + "' is not a note, a chord, '.' (hold) or '-' (rest)");
        }
        pattern.events.push_back({step, 1, pattern.instrument, *chord});
        noteOpen = true;
    }
}

void ScoreParser::play(const SourceLine& line) {
    currentInstrument.reset();
    currentPattern = nullptr;
    std::size_t first = 0;
    int repeats = 1;
    // A pattern's name wins over a repeat count, so a pattern called "4" can still be played.
    if (line.argumentCount() > 0 && !patterns.count(line.argument(0))) {
        repeats = line.wholeNumber(0, 1, 256);
        first = 1;
    }
    if (line.argumentCount() <= first) {
        line.fail("'play' names no pattern");
    }
    std::vector<const Pattern*> row;
    std::size_t rowLength = 0;
    for (std::size_t i = first; i < line.argumentCount(); ++i) {
        const auto found = patterns.find(line.argument(i));
        if (found == patterns.end() || found->second.lengthInSteps == 0) {
            line.fail("unknown or empty pattern '" + line.argument(i) + "'");
        }
        row.push_back(&found->second);
        rowLength = std::max(rowLength, found->second.lengthInSteps);
    }
    for (const Pattern* pattern : row) {
        // Beside a pattern of 16 steps, one of 4 is played four times; one of 6 would be cut off
        // and is refused.
        if (rowLength % pattern->lengthInSteps != 0) {
            line.fail("a pattern's length must divide the longest one on its 'play' line");
        }
    }
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const Pattern* pattern : row) {
            for (std::size_t offset = 0; offset < rowLength; offset += pattern->lengthInSteps) {
                // Events are copied because the pattern's own are needed again. With the song at
                // step 32, an event on step 2 of a 4-step pattern lands on 34, 38, 42 and 46 in a
                // 16-step row.
                for (NoteEvent event : pattern->events) {
                    event.step += score.lengthInSteps + offset;
                    score.events.push_back(std::move(event));
                }
            }
        }
        // Advances only after the whole row, so its patterns start together.
        score.lengthInSteps += rowLength;
    }
}

std::size_t ScoreParser::instrumentIndex(const SourceLine& line, const std::string& name) const {
    for (std::size_t i = 0; i < score.instruments.size(); ++i) {
        if (score.instruments[i].name == name) {
            return i;
        }
    }
    // Must not return, as no index follows.
    line.fail("unknown instrument '" + name + "'");
}

} // namespace sound
