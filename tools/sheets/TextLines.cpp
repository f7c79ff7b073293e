/*
 * Loads a text file whole and breaks text down into lines, words and integers for other parsers to
 * use.
 */
#include "TextLines.h"

#include "ArtError.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace sheets {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ArtError(path + ": cannot open file");
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        // Blank lines are kept, so a line's index still gives its place in the file; carriage
        // returns are dropped.
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else if (c != '\r') {
            current += c;
        }
    }
    // Keeps a last line that has no newline, without adding an empty one after a final newline.
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        // A comment starts only at the beginning of a word: "a#b" stays whole.
        if (word[0] == '#') {
            break;
        }
        words.push_back(word);
    }
    return words;
}

bool parseInteger(const std::string& word, int& value) {
    const char* end = word.data() + word.size();
    auto [last, error] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "12px" is refused although value already holds 12.
    return error == std::errc() && last == end;
}

} // namespace sheets
