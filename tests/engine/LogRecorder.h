/*
 * Captures engine log output for the lifetime of one object, as text in the form "[tag] message".
 */
#pragma once

#include "engine/Platform.h"

#include <memory>
#include <string>
#include <vector>

// Installs platform services that keep every log line, and puts the default
// services back when it goes.
class LogRecorder {
public:
    LogRecorder() { engine::Platform::setServices(std::make_unique<Services>(lines)); }
    // Runs before the members are destroyed, so the services holding a reference to lines are
    // replaced while lines still exists.
    ~LogRecorder() { engine::Platform::setServices(nullptr); }
    // A copy would have its own empty lines, and its destructor would uninstall the services while
    // the first recorder still needs them.
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> lines;

private:
    class Services : public engine::PlatformServices {
    public:
        explicit Services(std::vector<std::string>& lines) : lines_(lines) {}
        std::optional<engine::ScreenDensity> screenDensity() override { return std::nullopt; }
        void log(engine::LogPriority, const std::string& tag, const std::string& message) override {
            lines_.push_back("[" + tag + "] " + message);
        }
        std::string userDataDirectory() override { return "."; }

    private:
        std::vector<std::string>& lines_;
    };
};
