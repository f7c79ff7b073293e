#include "WebLauncher.h"

#include "CommandLine.h"
#include "WebFrontEnd.h"
#include "WebPlatformServices.h"
#include "app/AppDelegate.h"
#include "engine/Platform.h"
#include "play/PracticeChoice.h"

#include <ctime>
#include <iostream>

namespace {

int refuse(const std::string& problem) {
    std::cerr << "tumbletop: " << problem << "\n";
    return CommandLine::USAGE_EXIT_CODE;
}

} // namespace

int WebLauncher::run(const std::vector<std::string>& arguments) {
    auto parsed = CommandLine::parse(arguments);
    if (!parsed.accepted()) {
        return refuse(parsed.error);
    }
    FrontEndOptions options = parsed.options;
    PracticeChoice practice;
    if (!options.practice.empty()) {
        practice = PracticeChoice::choose(options.practice);
        if (!practice.index) {
            return refuse("practice: " + practice.error);
        }
    }
    options.seed = options.seed.value_or(static_cast<long>(std::time(nullptr)));
    options.resources = WebPlatformServices::RESOURCE_FOLDER;
    engine::Platform::setResourceDirectory(options.resources);
    engine::Platform::setTraceEnabled(options.trace);
    LaunchOptions launch{options.seed, options.saveFile, practice.index};
    return WebFrontEnd::start(options, [launch] { return std::make_unique<AppDelegate>(launch); })
               ? 0
               : 1;
}
