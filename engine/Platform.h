#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ScreenDensity {
    float x;
    float y;
};

enum class LogPriority { Debug = 3, Info = 4, Warning = 5, Error = 6 };

// What the game asks of the machine it runs on. The front end installs one
// implementation at start; the default logs to standard error, knows no
// density and uses the current folder.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // Dots per inch along x and y, or nothing when the platform cannot tell.
    virtual std::optional<ScreenDensity> screenDensity() = 0;
    virtual void log(LogPriority priority, const std::string& tag, const std::string& message) = 0;
    // The per-user folder for saved data (may not exist yet).
    virtual std::string userDataDirectory() = 0;
};

class Platform {
public:
    static PlatformServices& services();
    static void setServices(std::unique_ptr<PlatformServices> services);

    static void log(LogPriority priority, const std::string& tag, const std::string& message);

    // The folder resources are loaded from, and a resource's full path.
    static void setResourceDirectory(const std::string& directory);
    static std::string resourcePath(const std::string& fileName);

    // Game-event trace (`--trace`): when enabled, each call prints one line
    // "FRAME TEXT" to standard output, FRAME being the director's display frame.
    // A sink (tests) receives the whole line instead; null switches tracing off.
    static void setTraceEnabled(bool enabled);
    static void setTraceSink(std::function<void(const std::string& line)> sink);
    static bool traceEnabled();
    static void trace(const std::string& text);
};

} // namespace engine
