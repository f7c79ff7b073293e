/*
 * Turns a text file into tokenised lines and checks the values on them. Reading drops lines
 * without tokens, so each line it returns has a keyword. The typed readers build on one another,
 * from whole number to range to plain number, and every rejected value ends in fail, which throws,
 * so a returned value has passed its checks.
 */
#include "SourceLine.h"

#include "ParseError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sound {

namespace {

// A comment starts with a '#' at the beginning of a word, so sharps such as "F#4" survive.
std::size_t commentStart(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because std::isspace is undefined for negative char values, which
        // bytes outside ASCII can produce.
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
            return i;
        }
    }
    // Passed as the length to substr, npos keeps the whole line.
    return std::string::npos;
}

} // namespace

SourceLine::SourceLine(std::string file, int number, std::vector<std::string> tokens)
    : file(std::move(file)), lineNumber(number), tokens(std::move(tokens)) {}

std::vector<SourceLine> SourceLine::readFile(const std::string& path) {
    std::ifstream input(path);
    if (!input) {
        throw ParseError(path + ":0: cannot open the file");
    }
    std::vector<SourceLine> lines;
    std::string text;
    // Counts dropped lines too, so the numbers match what an editor shows.
    for (int number = 1; std::getline(input, text); ++number) {
        std::istringstream stream(text.substr(0, commentStart(text)));
        std::vector<std::string> tokens;
        for (std::string token; stream >> token;) {
            tokens.push_back(token);
        }
        if (!tokens.empty()) {
            lines.emplace_back(path, number, std::move(tokens));
        }
    }
    return lines;
}

void SourceLine::fail(const std::string& message) const {
    throw ParseError(file + ":" + std::to_string(lineNumber) + ": " + message);
}

// Both bounds are inclusive and the keyword is not counted. Call it before reading arguments,
// because a missing one makes argument() throw std::out_of_range, without file and line.
void SourceLine::expectArguments(std::size_t least, std::size_t most) const {
    const std::size_t count = argumentCount();
    if (count < least || count > most) {
        const std::string wanted = least == most
                                       ? std::to_string(least)
                                       : std::to_string(least) + " to " + std::to_string(most);
        fail("'" + keyword() + "' takes " + wanted + " values, found " + std::to_string(count));
    }
}

double SourceLine::number(std::size_t index) const {
    const std::string& text = argument(index);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole token must be used up: "4x" parses as 4 but stops at the x and is rejected. The
    // isfinite test is needed because from_chars accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        fail("'" + text + "' is not a number");
    }
    return value;
}

double SourceLine::positiveNumber(std::size_t index) const {
    const double value = number(index);
    if (value <= 0) {
        fail("'" + keyword() + "' needs a value above zero, found " + argument(index));
    }
    return value;
}

// Both ends are allowed, so 0 and 1 pass for a range of 0 to 1.
double SourceLine::numberBetween(std::size_t index, double low, double high) const {
    const double value = number(index);
    if (value < low || value > high) {
        std::ostringstream range;
        range << low << " to " << high;
        fail("'" + keyword() + "' needs a value from " + range.str() + ", found " +
             argument(index));
    }
    return value;
}

int SourceLine::wholeNumber(std::size_t index, int low, int high) const {
    const double value = numberBetween(index, low, high);
    // Works on the value, not the spelling: "3.0" gives 3, while "2.5" fails. The cast below
    // cannot overflow, as the value already lies between two ints.
    if (value != std::floor(value)) {
        fail("'" + keyword() + "' needs a whole number, found " + argument(index));
    }
    return static_cast<int>(value);
}

bool SourceLine::yesNo(std::size_t index) const {
    const std::string& text = argument(index);
    if (text != "yes" && text != "no") {
        fail("'" + keyword() + "' takes yes or no, found " + text);
    }
    return text == "yes";
}

} // namespace sound
