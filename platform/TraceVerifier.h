#pragma once

#include <optional>
#include <string>
#include <vector>

// Compares the trace of a run, line by line as it is written, with a stored
// one (`--verify-trace`), to tell at which display frame a replay first
// goes its own way.
class TraceVerifier {
public:
    // Throws std::runtime_error when the stored trace cannot be read.
    explicit TraceVerifier(const std::string& storedTracePath);

    void take(const std::string& line);
    // Empty when the run's trace was the stored one, else where and how it differs.
    std::string verdict() const;

private:
    static std::string frameOf(const std::string& line);

    std::string path_;
    std::vector<std::string> expected_;
    std::size_t taken_ = 0;
    std::optional<std::string> divergence_;
};
