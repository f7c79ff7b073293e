#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sound {

// One meaningful line of a sound source (comments and blank lines dropped), split into tokens,
// remembering where it came from so every complaint can point at it.
class SourceLine {
public:
    SourceLine(std::string file, int number, std::vector<std::string> tokens);

    // Reads a whole source; a '#' starts a comment at the start of a word runs to the end of the
    // line.
    static std::vector<SourceLine> readFile(const std::string& path);

    const std::string& keyword() const { return tokens.front(); }
    const std::vector<std::string>& words() const { return tokens; }
    std::size_t argumentCount() const { return tokens.size() - 1; }
    const std::string& argument(std::size_t index) const { return tokens.at(index + 1); }

    [[noreturn]] void fail(const std::string& message) const;
    void expectArguments(std::size_t least, std::size_t most) const;
    double number(std::size_t index) const;
    double positiveNumber(std::size_t index) const;
    double numberBetween(std::size_t index, double low, double high) const;
    int wholeNumber(std::size_t index, int low, int high) const;
    bool yesNo(std::size_t index) const;

private:
    std::string file;
    int lineNumber;
    std::vector<std::string> tokens;
};

} // namespace sound
