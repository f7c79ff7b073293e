/*
 * Holds the stored trace in memory and checks the run's lines against it by position. take() is
 * called for each line in order and keeps the first difference; verdict() is for after the run,
 * since only then can a run that stopped too early be told from one still going.
 */
#include "TraceVerifier.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

TraceVerifier::TraceVerifier(const std::string& storedTracePath) : path_(storedTracePath) {
    // A folder opens as an empty file, which every run would differ from.
    std::error_code error;
    if (std::filesystem::is_directory(storedTracePath, error)) {
        throw std::runtime_error("cannot read the trace " + storedTracePath +
                                 ": it is a folder, not a file");
    }
    std::ifstream file(storedTracePath);
    if (!file) {
        throw std::runtime_error("cannot read the trace " + storedTracePath);
    }
    for (std::string line; std::getline(file, line);) {
        // Carriage returns and blank lines are dropped, so a trace saved with Windows line ends
        // still matches.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            expected_.push_back(line);
        }
    }
}

// The frame is the text before the first space; a line without a space is returned whole.
std::string TraceVerifier::frameOf(const std::string& line) {
    return line.substr(0, line.find(' '));
}

void TraceVerifier::take(const std::string& line) {
    // Counted even after a divergence, though only the first one is kept, as later differences
    // mostly follow from it.
    std::size_t index = taken_++;
    if (divergence_) {
        return;
    }
    if (index >= expected_.size()) {
        divergence_ = "frame " + frameOf(line) + ": the run goes on past the end of " + path_ +
                      " with \"" + line + "\"";
    } else if (line != expected_[index]) {
        divergence_ = "frame " + frameOf(line) + ": expected \"" + expected_[index] + "\" (line " +
                      std::to_string(index + 1) + " of " + path_ + "), got \"" + line + "\"";
    }
}

std::string TraceVerifier::verdict() const {
    if (divergence_) {
        return "the trace diverges at " + *divergence_;
    }
    // No line differed, but some were never reached: with three stored and two taken, the third is
    // named as the one missing.
    if (taken_ < expected_.size()) {
        return "the trace diverges at frame " + frameOf(expected_[taken_]) + ": the run ended " +
               "before \"" + expected_[taken_] + "\" (line " + std::to_string(taken_ + 1) + " of " +
               path_ + ")";
    }
    return "";
}
