#include "WebLauncher.h"

#include "BrowserPage.h"
#include "CommandLine.h"
#include "WebFrontEnd.h"
#include "WebPlatformServices.h"
#include "app/AppDelegate.h"
#include "engine/Platform.h"
#include "play/PracticeChoice.h"

#include <ctime>
#include <iostream>

namespace {

// Said on the console and on the page, which otherwise would stay on its loading screen.
int refuse(const std::string& problem, int exitCode) {
    std::cerr << "tumbletop: " << problem << "\n";
    BrowserPage::showProblem(problem);
    return exitCode;
}

// The desktop program's options that have no meaning in a page.
std::string desktopOnlyOption(const FrontEndOptions& options) {
    return options.headless               ? "headless"
           : options.frames               ? "frames"
           : !options.eventsFile.empty()  ? "events"
           : !options.verifyTrace.empty() ? "verify-trace"
           : !options.screenshots.empty() ? "screenshot"
                                          : "";
}

} // namespace

int WebLauncher::run(const std::vector<std::string>& arguments) {
    auto parsed = CommandLine::parse(arguments);
    if (!parsed.accepted()) {
        return refuse(parsed.error, CommandLine::USAGE_EXIT_CODE);
    }
    FrontEndOptions options = parsed.options;
    if (std::string option = desktopOnlyOption(options); !option.empty()) {
        return refuse(option + " is for the desktop program only", CommandLine::USAGE_EXIT_CODE);
    }
    PracticeChoice practice;
    if (!options.practice.empty()) {
        practice = PracticeChoice::choose(options.practice);
        if (!practice.index) {
            return refuse("practice: " + practice.error, CommandLine::USAGE_EXIT_CODE);
        }
    }
    options.seed = options.seed.value_or(static_cast<long>(std::time(nullptr)));
    options.resources = WebPlatformServices::RESOURCE_FOLDER;
    // The page always draws at design resolution: a phone's browser has
    // little time per frame for the software renderer.
    options.designResolution = true;
    engine::Platform::setResourceDirectory(options.resources);
    engine::Platform::setTraceEnabled(options.trace);
    LaunchOptions launch{options.seed, options.saveFile, practice.index};
    if (!WebFrontEnd::start(options, [launch] { return std::make_unique<AppDelegate>(launch); })) {
        return refuse("the game could not start (the console says why)", 1);
    }
    return 0;
}
