/*
 * Keeps one process-wide record of the installed services, the resource folder and the trace
 * settings, which the static Platform functions read and change. Log messages are handed to the
 * installed services, while trace lines go to a sink or standard output.
 */
#include "Platform.h"

#include "Director.h"

#include <filesystem>
#include <iostream>

namespace engine {

namespace {

class DefaultServices : public PlatformServices {
public:
    std::optional<ScreenDensity> screenDensity() override { return std::nullopt; }
    void log(LogPriority, const std::string& tag, const std::string& message) override {
        std::cerr << "[" << tag << "] " << message << std::endl;
    }
    std::string userDataDirectory() override { return "."; }
};

struct PlatformState {
    std::unique_ptr<PlatformServices> services = std::make_unique<DefaultServices>();
    std::string resourceDirectory;
    bool traceEnabled = false;
    std::function<void(const std::string&)> traceSink;
};

// Built on the first call, default services included, so the other functions work before a front
// end has installed anything.
PlatformState& state() {
    static PlatformState platform;
    return platform;
}

} // namespace

PlatformServices& Platform::services() {
    return *state().services;
}

// Null puts the defaults back, because services() dereferences the pointer unchecked. The previous
// object is destroyed here, so references obtained from services() must not be kept across this
// call.
void Platform::setServices(std::unique_ptr<PlatformServices> services) {
    state().services = services ? std::move(services) : std::make_unique<DefaultServices>();
}

void Platform::log(LogPriority priority, const std::string& tag, const std::string& message) {
    services().log(priority, tag, message);
}

void Platform::setResourceDirectory(const std::string& directory) {
    state().resourceDirectory = directory;
}

std::string Platform::resourcePath(const std::string& fileName) {
    return (std::filesystem::path(state().resourceDirectory) / fileName).string();
}

void Platform::setTraceEnabled(bool enabled) {
    state().traceEnabled = enabled;
}

void Platform::setTraceSink(std::function<void(const std::string& line)> sink) {
    // Tested before the move below, which leaves `sink` in an unspecified state.
    state().traceEnabled = static_cast<bool>(sink);
    state().traceSink = std::move(sink);
}

bool Platform::traceEnabled() {
    return state().traceEnabled;
}

void Platform::trace(const std::string& text) {
    if (!state().traceEnabled) {
        return;
    }
    // Frame 12 and text "pop" give "12 pop".
    std::string line = std::to_string(Director::shared().frameNumber()) + " " + text;
    if (state().traceSink) {
        state().traceSink(line);
    } else {
        std::cout << line << std::endl;
    }
}

} // namespace engine
