#pragma once

#include <stdexcept>
#include <string>

namespace sound {

// A fault in a source file; the message already reads "file:line: message".
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace sound
