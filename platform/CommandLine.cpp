/*
 * Turns the program's arguments into FrontEndOptions by way of one table, which also supplies the
 * help text, so a new option is added in one place. parse() looks up each argument, takes the next
 * one as its value if the table says so, and runs the entry's handler. Handlers report through a
 * string: empty means success, anything else ends parsing and becomes the error. Rules that span
 * several options wait for checkWhole(), after the loop, because options may come in nearly any
 * order; --at, however, must follow its --screenshot.
 */
#include "CommandLine.h"

#include "ResourceLocation.h"

#include <array>
#include <functional>
#include <string_view>

#ifndef TUMBLETOP_DEFAULT_RESOURCE_DIR
// Has to be a string literal, since the --resources help joins it to its neighbours at compile
// time.
#define TUMBLETOP_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace {

// Width of the option column in usage(); continuation lines of a help text are indented by the
// same amount to line up under its first line.
constexpr std::size_t HELP_COLUMN = 26;

std::string indentFollowingLines(std::string_view help) {
    std::string text;
    for (char c : help) {
        text += c;
        if (c == '\n') {
            text.append(HELP_COLUMN, ' ');
        }
    }
    return text;
}

// Applies an option's value; returns why it was refused, or nothing.
using ValueHandler = std::function<std::string(FrontEndOptions&, const std::string&)>;

// The views refer to string literals, so they outlive any use of the table.
struct OptionSpec {
    std::string_view name;
    // Empty for a flag.
    std::string_view valueName;
    // May contain line breaks; usage() indents what follows them.
    std::string_view help;
    // Flags are handed an empty string, which they ignore.
    ValueHandler apply;
};

// A refused value leaves the field as it was; a repeated option replaces the earlier value.
template <typename T>
std::string store(std::optional<T>& field, std::optional<T> parsed, const std::string& what,
                  const std::string& text) {
    if (!parsed) {
        return "bad " + what + " \"" + text + "\"";
    }
    field = parsed;
    return "";
}

// A number below `smallest` is dropped and then reported like text that does not parse: with a
// smallest of 1, "0" gives: bad frame count "0".
std::string storeCount(std::optional<long>& field, const std::string& what, const std::string& text,
                       long smallest) {
    auto value = ValueParsing::parseInteger(text);
    if (value && *value < smallest) {
        value.reset();
    }
    return store(field, value, what, text);
}

// An empty path would quietly mean the default (the real save file, say).
std::string refuseEmptyPath(const std::string& option, const std::string& value) {
    return value.empty() ? option + " needs a PATH, not an empty one" : "";
}

std::string addScreenshot(FrontEndOptions& options, const std::string& path) {
    if (path.empty()) {
        return refuseEmptyPath("--screenshot", path);
    }
    // A negative frame marks a screenshot still waiting for its --at. Looking at the last one is
    // enough, because each earlier one was checked here when its successor arrived.
    if (!options.screenshots.empty() && options.screenshots.back().frame < 0) {
        return "--screenshot " + options.screenshots.back().path + " has no --at FRAME";
    }
    options.screenshots.push_back({path, -1});
    return "";
}

// Completes the latest screenshot. A second --at for the same picture is refused too, since its
// frame is no longer negative.
std::string setScreenshotFrame(FrontEndOptions& options, const std::string& text) {
    if (options.screenshots.empty() || options.screenshots.back().frame >= 0) {
        return "--at " + text + " does not follow a --screenshot FILE";
    }
    // Parsed into a local first, so a refused text leaves the screenshot's frame at -1. The
    // minimum of 0 keeps a typed number from being mistaken for that marker.
    std::optional<long> frame;
    auto problem = storeCount(frame, "frame", text, 0);
    if (problem.empty()) {
        options.screenshots.back().frame = *frame;
    }
    return problem;
}

ValueHandler flag(bool FrontEndOptions::*field) {
    return [field](FrontEndOptions& options, const std::string&) {
        options.*field = true;
        return std::string();
    };
}

// Stores the value unchecked, even an empty one; path() is the variant that refuses empty values.
ValueHandler text(std::string FrontEndOptions::*field) {
    return [field](FrontEndOptions& options, const std::string& value) {
        options.*field = value;
        return std::string();
    };
}

// The lambda copies `option` because it lives on in the table after this call returns. An empty
// value is stored before it is refused, but the error ends parsing.
ValueHandler path(const std::string& option, std::string FrontEndOptions::*field) {
    return [option, field](FrontEndOptions& options, const std::string& value) {
        options.*field = value;
        return refuseEmptyPath(option, value);
    };
}

const std::array<OptionSpec, 19>& optionSpecs() {
    // Built on first use and kept until exit, so findOption() can return pointers into it. The
    // size must match the entries: a spare element would have an empty name, which an empty
    // argument would match, and no handler to call.
    static const std::array<OptionSpec, 19> knownOptions{{
        {"--size", "WxH", "window size in pixels (default 480x800)",
         [](FrontEndOptions& o, const std::string& v) {
             return store(o.size, ValueParsing::parseWindowSize(v), "size", v);
         }},
        {"--dpi", "X[,Y]",
         "screen density in dots per inch, one value for both axes, or \"none\"\n"
         "(default: the display's, 160 when headless)",
         [](FrontEndOptions& o, const std::string& v) {
             return store(o.dpi, ValueParsing::parseDensity(v), "density", v);
         }},
        {"--seed", "N", "seed of the game's random numbers (default: the time)",
         [](FrontEndOptions& o, const std::string& v) {
             return store(o.seed, ValueParsing::parseInteger(v), "seed", v);
         }},
        {"--save-file", "PATH",
         "settings and best time (default: $XDG_DATA_HOME/tumbletop/save,\n"
         "else ~/.local/share/tumbletop/save)",
         path("--save-file", &FrontEndOptions::saveFile)},
        {"--resources", "DIR",
         "resource folder (default: the installed one beside the program,\n"
         "else " TUMBLETOP_DEFAULT_RESOURCE_DIR ")",
         path("--resources", &FrontEndOptions::resources)},
        {"--mute", "", "no sound device", flag(&FrontEndOptions::mute)},
        {"--headless", "", "no window and no sound device; needs --frames",
         flag(&FrontEndOptions::headless)},
        {"--no-draw", "",
         "with --headless: walk the scene but paint no pixels (no screenshots then)",
         flag(&FrontEndOptions::noDraw)},
        {"--design-resolution", "",
         "draw the scene at the size of its art, then blow it up by whole pixels\n"
         "(positions snap to whole design pixels)",
         flag(&FrontEndOptions::designResolution)},
        {"--frames", "N", "run N display frames, then quit (headless: as fast as possible)",
         [](FrontEndOptions& o, const std::string& v) {
             return storeCount(o.frames, "frame count", v, 1);
         }},
        {"--events", "FILE", "feed input from an events file",
         path("--events", &FrontEndOptions::eventsFile)},
        {"--record", "FILE", "write every input of the session to an events file",
         path("--record", &FrontEndOptions::recordFile)},
        {"--screenshot", "FILE.png", "save a picture of the screen; give --at FRAME after it",
         addScreenshot},
        {"--at", "FRAME", "the display frame of the screenshot before it (0 = the first)",
         setScreenshotFrame},
        {"--trace", "", "print one line per game event on standard output",
         flag(&FrontEndOptions::trace)},
        {"--checksum-every", "N",
         "with --trace or --verify-trace: a line \"FRAME checksum HEX\" of the scene\n"
         "every N display frames",
         [](FrontEndOptions& o, const std::string& v) {
             return storeCount(o.checksumEvery, "checksum interval", v, 1);
         }},
        {"--verify-trace", "FILE",
         "compare the run's trace with a stored one; exit code 3 and the first\n"
         "differing frame when they differ",
         path("--verify-trace", &FrontEndOptions::verifyTrace)},
        {"--practice", "NAME",
         "play one minigame again and again in one large box: a name such as\n"
         "\"zombies\" or a catalogue index; \"list\" prints the catalogue",
         text(&FrontEndOptions::practice)},
        {"--help", "", "show this text", flag(&FrontEndOptions::help)},
    }};
    return knownOptions;
}

// Names must match in full: "--frames=5" is unknown, while "--frames" followed by "5" is found.
const OptionSpec* findOption(std::string_view name) {
    for (const auto& known : optionSpecs()) {
        if (known.name == name) {
            return &known;
        }
    }
    return nullptr;
}

std::string checkWhole(const FrontEndOptions& options) {
    // Catches a --screenshot that ends the list without its --at; addScreenshot() sees that only
    // when another --screenshot follows.
    if (!options.screenshots.empty() && options.screenshots.back().frame < 0) {
        return "--screenshot " + options.screenshots.back().path + " has no --at FRAME";
    }
    if (options.headless && !options.frames) {
        return "--headless needs --frames N";
    }
    if (options.noDraw && !options.headless) {
        return "--no-draw needs --headless";
    }
    if (options.noDraw && !options.screenshots.empty()) {
        return "--screenshot needs pixels, and --no-draw paints none";
    }
    for (const auto& shot : options.screenshots) {
        // Frames count from 0, so --frames 10 allows --at 9 and refuses --at 10. Without --frames
        // there is no upper limit.
        if (options.frames && shot.frame >= *options.frames) {
            return "--at " + std::to_string(shot.frame) + " is past the last frame (--frames " +
                   std::to_string(*options.frames) + ")";
        }
    }
    return "";
}

} // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments) {
    Result result;
    // Set before the loop so that --resources can override it.
    result.options.resources = ResourceLocation::defaultDirectory(
        ResourceLocation::runningExecutable(), TUMBLETOP_DEFAULT_RESOURCE_DIR);
    // Stops at the first error, which keeps later arguments from overwriting its message.
    for (std::size_t i = 0; i < arguments.size() && result.accepted(); ++i) {
        const OptionSpec* known = findOption(arguments[i]);
        if (!known) {
            result.error = "unknown option \"" + arguments[i] + "\"";
        } else if (!known->valueName.empty() && i + 1 == arguments.size()) {
            result.error =
                std::string(known->name) + " needs a value " + std::string(known->valueName);
        } else {
            // Stepping `i` here consumes the value, whatever it looks like: in "--save-file
            // --mute" the second word becomes the path, not a flag.
            std::string value = known->valueName.empty() ? "" : arguments[++i];
            result.error = known->apply(result.options, value);
        }
    }
    // Asking for help waives the combination rules, so "--headless --help" is accepted without
    // --frames. Unknown options and bad values are still refused.
    if (result.accepted() && !result.options.help) {
        result.error = checkWhole(result.options);
    }
    return result;
}

std::string CommandLine::usage() {
    std::string text = "usage: tumbletop [options]\n"
                       "Plays Tumbletop in a window; --headless runs it without one.\n\n";
    for (const auto& known : optionSpecs()) {
        std::string left = "  " + std::string(known.name);
        if (!known.valueName.empty()) {
            left += " " + std::string(known.valueName);
        }
        // Pads to the help column but leaves at least one space: "  --size WxH" grows from 12
        // characters to 26, while a left part of 26 or more would gain one space and push its help
        // to the right.
        left.resize(std::max(left.size() + 1, HELP_COLUMN), ' ');
        text += left + indentFollowingLines(known.help) + "\n";
    }
    text += "\nEvents file: one input a line, \"FRAME KIND ARGS\": touch-began|touch-moved|"
            "touch-ended ID X Y\n"
            "(window pixels, origin top-left), accel X Y Z (g), back, background, foreground.\n"
            "Controls: left mouse button = a finger, arrow keys tilt, space shakes,\n"
            "Escape or Backspace = back, F11 = full screen.\n";
    return text;
}
