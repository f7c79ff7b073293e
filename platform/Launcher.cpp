/*
 * Takes the program from its arguments to its exit code. Requests that only print are answered
 * first, then the practice choice and the events script are checked, and the seed is settled
 * before any front end starts. Control then goes through play(), which sets up the platform and
 * may wrap the run in a trace comparison, to runFrontEnd(), which picks the headless or the
 * desktop loop. Problems found along the way are written to standard error and turned into
 * distinct exit codes.
 */
#include "Launcher.h"

#include "CommandLine.h"
#include "DesktopFrontEnd.h"
#include "HeadlessFrontEnd.h"
#include "QuietStandardError.h"
#include "TraceVerifier.h"
#include "app/AppDelegate.h"
#include "engine/Platform.h"
#include "play/PracticeChoice.h"

#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

// Kept apart from 1 and the usage code, so a calling script can tell a differing replay from a
// failed run.
constexpr int TRACE_DIFFERS_EXIT_CODE = 3;
constexpr const char* PRACTICE_LIST = "list";

int refuse(const std::string& problem) {
    QuietStandardError::writeThrough("tumbletop: " + problem + "\n\n" + CommandLine::usage());
    return CommandLine::USAGE_EXIT_CODE;
}

// Takes the options by reference because a script's header is applied to them, so this must run
// before anything reads the settings for the session.
std::vector<InputEvent> loadScript(FrontEndOptions& options) {
    if (options.eventsFile.empty()) {
        return {};
    }
    EventScript script = EventScript::load(options.eventsFile);
    if (script.header()) {
        options.applyHeader(*script.header());
    }
    return script.events();
}

int runFrontEnd(const FrontEndOptions& options, const LaunchOptions& launch,
                std::vector<InputEvent> script) {
    // Captures `launch` by reference, which holds because the front end runs to its end inside
    // this call.
    GameSession::DelegateFactory makeDelegate = [&launch] {
        return std::make_unique<AppDelegate>(launch);
    };
    if (options.headless) {
        return HeadlessFrontEnd::run(options, std::move(script), makeDelegate);
    }
    return DesktopFrontEnd::run(options, std::move(script), makeDelegate);
}

// The trace goes to the verifier, and on to standard output with --trace.
int playVerifyingTrace(const FrontEndOptions& options, const LaunchOptions& launch,
                       std::vector<InputEvent> script) {
    TraceVerifier verifier(options.verifyTrace);
    engine::Platform::setTraceSink([&verifier, &options](const std::string& line) {
        verifier.take(line);
        if (options.trace) {
            // Flushed line by line, so the trace printed so far is visible even if the run stops
            // abruptly.
            std::cout << line << std::endl;
        }
    });
    int exitCode = runFrontEnd(options, launch, std::move(script));
    engine::Platform::setTraceSink(nullptr);
    std::string verdict = verifier.verdict();
    // The verdict counts only for a run that succeeded: a run that failed with 1 returns 1 and
    // says nothing of the trace, even if it was cut short.
    if (exitCode == 0 && !verdict.empty()) {
        QuietStandardError::writeThrough("tumbletop: " + verdict + "\n");
        return TRACE_DIFFERS_EXIT_CODE;
    }
    return exitCode;
}

int play(const FrontEndOptions& options, const LaunchOptions& launch,
         std::vector<InputEvent> script) {
    engine::Platform::setResourceDirectory(options.resources);
    engine::Platform::setTraceEnabled(options.trace);
    if (!options.verifyTrace.empty()) {
        return playVerifyingTrace(options, launch, std::move(script));
    }
    return runFrontEnd(options, launch, std::move(script));
}

} // namespace

int Launcher::run(const std::vector<std::string>& arguments) {
    auto parsed = CommandLine::parse(arguments);
    if (!parsed.accepted()) {
        return refuse(parsed.error);
    }
    FrontEndOptions options = parsed.options;
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (options.practice == PRACTICE_LIST) {
        std::cout << PracticeChoice::listing();
        return 0;
    }
    PracticeChoice practice;
    if (!options.practice.empty()) {
        practice = PracticeChoice::choose(options.practice);
        if (!practice.index) {
            return refuse("--practice: " + practice.error);
        }
    }
    std::vector<InputEvent> script;
    try {
        // Loaded ahead of the seed's default below, so that default fills in only a seed that is
        // still unset once the script's header has been applied.
        script = loadScript(options);
    } catch (const EventScriptError& error) {
        QuietStandardError::writeThrough(std::string("tumbletop: ") + error.what() + "\n");
        return CommandLine::USAGE_EXIT_CODE;
    }
    // Chosen here rather than by the game, so a recording can name it.
    options.seed = options.seed.value_or(static_cast<long>(std::time(nullptr)));
    // Runtime errors from the session end here with code 1, among them the verifier's when its
    // stored trace cannot be read; the block above answers a bad events file with the usage code.
    try {
        return play(options, LaunchOptions{options.seed, options.saveFile, practice.index},
                    std::move(script));
    } catch (const std::runtime_error& error) {
        QuietStandardError::writeThrough(std::string("tumbletop: ") + error.what() + "\n");
        return 1;
    }
}
