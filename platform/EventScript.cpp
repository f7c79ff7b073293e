#include "EventScript.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace {

constexpr std::string_view HEADER_MARK = "# tumbletop-events";
constexpr std::string_view FORMAT_VERSION = "1";
// Far longer than any event; a file without line breaks (/dev/zero) stops here.
constexpr std::size_t LONGEST_LINE = 4096;

// Splits at any run of white space, so there are no empty words and extra blanks do no harm.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Like std::getline, but a line longer than LONGEST_LINE sets `tooLong` and ends there.
bool readLine(std::istream& input, std::string& line, bool& tooLong) {
    line.clear();
    bool any = false;
    for (int c = input.get(); c != std::char_traits<char>::eof(); c = input.get()) {
        any = true;
        if (c == '\n') {
            return true;
        }
        if (line.size() == LONGEST_LINE) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}

bool isBlankOrComment(const std::string& line) {
    auto first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

} // namespace

// Turns one line at a time into events, naming the file and line on failure.
class EventScript::LineReader {
public:
    // Keeps references to both arguments, which must outlive the reader.
    LineReader(EventScript& script, const std::string& fileName)
        : script_(script), fileName_(fileName) {}

    [[noreturn]] void refuseLongLine(long lineNumber) {
        lineNumber_ = lineNumber;
        fail("line longer than " + std::to_string(LONGEST_LINE) + " characters");
    }

    void readLine(std::string line, long lineNumber) {
        lineNumber_ = lineNumber;
        // Files with Windows line ends leave a carriage return behind. On an otherwise empty line
        // it would count as text, and the line would be refused as an incomplete event.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The header is optional; without one the script's header keeps its initial state.
        if (lineNumber == 1 && line.starts_with(HEADER_MARK)) {
            script_.header_ = parseHeader(line.substr(HEADER_MARK.size()));
        } else if (!isBlankOrComment(line)) {
            script_.events_.push_back(parseEvent(splitWords(line)));
        }
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw EventScriptError("events " + fileName_ + ":" + std::to_string(lineNumber_) + ": " +
                               problem);
    }

    // Gets what follows the mark, for example " 1 seed=7 size=480x800": the first word is the
    // version and the others are fields in any order.
    Header parseHeader(const std::string& rest) const {
        auto words = splitWords(rest);
        if (words.empty() || words.front() != FORMAT_VERSION) {
            fail("unsupported header version (expected \"# tumbletop-events 1\")");
        }
        Header header;
        for (std::size_t i = 1; i < words.size(); ++i) {
            readHeaderField(header, words[i]);
        }
        return header;
    }

    void readHeaderField(Header& header, const std::string& field) const {
        auto equals = field.find('=');
        std::string key = field.substr(0, equals);
        // A field without an equals sign has the whole word as its key and hands an empty value to
        // the parser. If a key is repeated, the last one wins.
        std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
        if (key == "seed") {
            header.seed = required(ValueParsing::parseInteger(value), "seed", value);
        } else if (key == "size") {
            header.size = required(ValueParsing::parseWindowSize(value), "size", value);
        } else if (key == "dpi") {
            header.dpi = required(ValueParsing::parseDensity(value), "dpi", value);
        } else {
            fail("unknown header field \"" + field + "\"");
        }
    }

    template <typename T>
    T required(std::optional<T> parsed, const std::string& what, const std::string& text) const {
        if (!parsed) {
            fail("bad " + what + " \"" + text + "\"");
        }
        return *parsed;
    }

    // Frames may repeat but not go back: after an event at frame 12, another at 12 is accepted and
    // one at 11 is refused.
    InputEvent parseEvent(const std::vector<std::string>& words) {
        if (words.size() < 2) {
            fail("expected \"FRAME KIND ARGS\"");
        }
        long frame = required(ValueParsing::parseInteger(words[0]), "frame", words[0]);
        if (frame < 0) {
            fail("bad frame \"" + words[0] + "\"");
        }
        if (frame < lastFrame_) {
            fail("frame " + words[0] + " is before the previous event's frame " +
                 std::to_string(lastFrame_));
        }
        lastFrame_ = frame;
        auto kind = InputEvent::kindFromName(words[1]);
        if (!kind) {
            fail("unknown event \"" + words[1] + "\"");
        }
        std::vector<std::string> arguments(words.begin() + 2, words.end());
        // Must come before the event is built, because eventWithArguments indexes the list without
        // checking its length.
        checkArgumentCount(*kind, arguments.size());
        InputEvent event = eventWithArguments(*kind, arguments);
        event.frame = frame;
        return event;
    }

    void checkArgumentCount(InputKind kind, std::size_t given) const {
        auto expected = static_cast<std::size_t>(InputEvent::argumentCount(kind));
        if (given != expected) {
            fail(std::string(InputEvent::kindName(kind)) + " takes " + std::to_string(expected) +
                 " values, not " + std::to_string(given));
        }
    }

    InputEvent eventWithArguments(InputKind kind, const std::vector<std::string>& arguments) const {
        switch (kind) {
        case InputKind::TouchBegan:
        case InputKind::TouchMoved:
        case InputKind::TouchEnded:
            return InputEvent::touch(kind, touchId(arguments[0]), number<float>(arguments[1]),
                                     number<float>(arguments[2]));
        case InputKind::Accel:
            return InputEvent::accel(number<double>(arguments[0]), number<double>(arguments[1]),
                                     number<double>(arguments[2]));
        // The remaining kinds carry no values, so the kind alone makes the event.
        default:
            return InputEvent::simple(kind);
        }
    }

    int touchId(const std::string& text) const {
        auto id = ValueParsing::parseInteger(text);
        // The upper limit also guarantees that the cast to int below loses nothing.
        if (!id || *id < 0 || *id > 1000000) {
            fail("bad touch id \"" + text + "\"");
        }
        return static_cast<int>(*id);
    }

    // Parses straight into the type the event is built from, float for coordinates and double for
    // accelerations, so no value is narrowed afterwards.
    template <typename T> T number(const std::string& text) const {
        std::optional<T> value;
        if constexpr (std::is_same_v<T, float>) {
            value = ValueParsing::parseFloat(text);
        } else {
            value = ValueParsing::parseDouble(text);
        }
        return required(value, "number", text);
    }

    EventScript& script_;
    const std::string& fileName_;
    long lineNumber_ = 0;
    // Frame of the latest event accepted, the lower limit for the next one.
    long lastFrame_ = 0;
};

// Densities are compared in their written form, so two headers match when their dpi fields would
// be written alike; two unset densities are equal.
bool EventScript::Header::operator==(const Header& other) const {
    auto densityText = [](const std::optional<DensitySetting>& dpi) {
        return dpi ? ValueParsing::formatDensity(*dpi) : "";
    };
    return seed == other.seed && size == other.size && densityText(dpi) == densityText(other.dpi);
}

EventScript EventScript::load(const std::string& path) {
    // A folder opens as an empty file.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw EventScriptError("events " + path + ": is a folder, not a file");
    }
    std::ifstream file(path);
    if (!file) {
        throw EventScriptError("events " + path + ": cannot open the file");
    }
    return read(file, path);
}

EventScript EventScript::read(std::istream& input, const std::string& fileName) {
    EventScript script;
    LineReader reader(script, fileName);
    long lineNumber = 0;
    bool tooLong = false;
    for (std::string line; readLine(input, line, tooLong);) {
        if (tooLong) {
            reader.refuseLongLine(lineNumber + 1);
        }
        reader.readLine(line, ++lineNumber);
    }
    return script;
}

// Unset fields are left out, and parseHeader leaves them unset in turn. The line has no line end;
// the caller adds it.
std::string EventScript::formatHeader(const Header& header) {
    std::string line(HEADER_MARK);
    line += " ";
    line += FORMAT_VERSION;
    if (header.seed) {
        line += " seed=" + std::to_string(*header.seed);
    }
    if (header.size) {
        line += " size=" + ValueParsing::formatWindowSize(*header.size);
    }
    if (header.dpi) {
        line += " dpi=" + ValueParsing::formatDensity(*header.dpi);
    }
    return line;
}

// The values must follow the order in which eventWithArguments takes them: id, x, y for a touch
// and x, y, z for a reading. Other kinds end after their name.
std::string EventScript::formatEvent(const InputEvent& event) {
    std::string line = std::to_string(event.frame) + " ";
    line += InputEvent::kindName(event.kind);
    switch (event.kind) {
    case InputKind::TouchBegan:
    case InputKind::TouchMoved:
    case InputKind::TouchEnded:
        line += " " + std::to_string(event.touchId) + " " + ValueParsing::formatNumber(event.x) +
                " " + ValueParsing::formatNumber(event.y);
        break;
    case InputKind::Accel:
        line += " " + ValueParsing::formatNumber(event.accelX) + " " +
                ValueParsing::formatNumber(event.accelY) + " " +
                ValueParsing::formatNumber(event.accelZ);
        break;
    default:
        break;
    }
    return line;
}
