/*
 * Reads a palette text into two maps, one by name and one by single-character key, and answers
 * lookups from them. Parsing goes line by line through add, which refuses duplicates, and the
 * first bad line throws with its location, so a caller never gets a half-read palette.
 */
#include "Palette.h"

#include "TextLines.h"

namespace sheets {

namespace {

std::uint8_t channel(const SourceLocation& where, const std::string& word) {
    int value = 0;
    // The range is checked before the cast, which would turn 256 into 0.
    if (!parseInteger(word, value) || value < 0 || value > 255) {
        throw ArtError(where, "colour channel must be 0..255, got \"" + word + "\"");
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace

Palette Palette::load(const std::string& path) {
    return parse(readWholeFile(path), path);
}

Palette Palette::parse(const std::string& text, const std::string& fileName) {
    Palette palette;
    // Entered before any line is read, so a file that defines this name itself is rejected as a
    // duplicate.
    palette.named["clear"] = Rgba{};
    std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are numbered from 1, and blank ones still count.
        SourceLocation where{fileName, static_cast<int>(i + 1)};
        std::vector<std::string> words = splitWords(lines[i]);
        if (words.empty()) {
            continue;
        }
        if (words.size() != 5 || words[0].size() != 1) {
            throw ArtError(where, "expected \"KEY NAME RED GREEN BLUE\"");
        }
        Rgba colour{channel(where, words[2]), channel(where, words[3]), channel(where, words[4]),
                    255};
        palette.add(where, words[0][0], words[1], colour);
    }
    return palette;
}

void Palette::add(const SourceLocation& where, char key, const std::string& name, Rgba colour) {
    // The dot is reserved although it has no entry in keyed, so byKey finds nothing for it.
    if (key == '.' || keyed.count(key) != 0) {
        throw ArtError(where, std::string("key '") + key + "' is already taken");
    }
    if (named.count(name) != 0) {
        throw ArtError(where, "colour \"" + name + "\" is defined twice");
    }
    named[name] = colour;
    keyed[key] = colour;
}

std::optional<Rgba> Palette::byName(const std::string& name) const {
    auto found = named.find(name);
    return found == named.end() ? std::nullopt : std::optional<Rgba>(found->second);
}

std::optional<Rgba> Palette::byKey(char key) const {
    auto found = keyed.find(key);
    return found == keyed.end() ? std::nullopt : std::optional<Rgba>(found->second);
}

} // namespace sheets

namespace sheets {

// Compares all four channels against every named colour, the transparent one included.
bool Palette::contains(Rgba colour) const {
    for (const auto& [name, known] : named) {
        if (known == colour) {
            return true;
        }
    }
    return false;
}

} // namespace sheets
