#pragma once

#include "InputEvent.h"
#include "ValueParsing.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A malformed events file; the message reads "events FILE:LINE: problem".
class EventScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The events file: one input a line, "FRAME KIND ARGS", in non-decreasing
// frames, with "#" comments and blank lines. A recording starts with a
// header line giving the seed, window size and density of the session.
class EventScript {
public:
    struct Header {
        std::optional<long> seed;
        std::optional<WindowSize> size;
        std::optional<DensitySetting> dpi;
        bool operator==(const Header& other) const;
    };

    static EventScript load(const std::string& path);
    // `fileName` only names the file in error messages.
    static EventScript read(std::istream& input, const std::string& fileName);

    const std::optional<Header>& header() const { return header_; }
    const std::vector<InputEvent>& events() const { return events_; }

    static std::string formatHeader(const Header& header);
    static std::string formatEvent(const InputEvent& event);

private:
    class LineReader;

    std::optional<Header> header_;
    std::vector<InputEvent> events_;
};
