#pragma once

#include <stdexcept>
#include <string>

namespace sheets {

// Where something was written in an art source, for error messages.
struct SourceLocation {
    std::string file;
    int line = 0;

    std::string describe() const { return file + ":" + std::to_string(line); }
};

// Every failure of the pipeline; the message is ready to print as it is.
class ArtError : public std::runtime_error {
public:
    explicit ArtError(const std::string& message) : std::runtime_error(message) {}
    ArtError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.describe() + ": " + message) {}
};

} // namespace sheets
