/*
 * Declares a score reader whose one public entry is a static function returning a Score by value.
 * The private methods each take a SourceLine, and the fields are where state can carry over from
 * one line to the next.
 */
#pragma once

#include "Score.h"
#include "SourceLine.h"

#include <map>
#include <optional>
#include <string>

namespace sound {

// Reads a music score (".score"); throws ParseError with file and line on any fault.
class ScoreParser {
public:
    static Score parseFile(const std::string& path);

private:
    struct Pattern {
        std::size_t instrument = 0;
        bool drums = false;
        std::size_t lengthInSteps = 0;
        std::vector<NoteEvent> events;
    };

    void readLine(const SourceLine& line);
    bool readSetting(const SourceLine& line);
    void startInstrument(const SourceLine& line);
    void defineDrum(const SourceLine& line);
    void startPattern(const SourceLine& line);
    void readSteps(const SourceLine& line);
    void readStep(const SourceLine& line, const std::string& token);
    void play(const SourceLine& line);
    std::size_t instrumentIndex(const SourceLine& line, const std::string& name) const;

    Score score;
    std::map<std::string, std::size_t> drums;
    std::map<std::string, Pattern> patterns;
    // Stays empty until set, which keeps "none yet" distinct from index 0.
    std::optional<std::size_t> currentInstrument;
    // Non-owning. Entries of a std::map stay put when others are inserted, so a pointer into
    // patterns survives later insertions.
    Pattern* currentPattern = nullptr;
    bool noteOpen = false;
};

} // namespace sound
