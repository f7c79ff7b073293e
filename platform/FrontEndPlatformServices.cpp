#include "FrontEndPlatformServices.h"

#include "QuietStandardError.h"

#include <cstdlib>

void FrontEndPlatformServices::log(engine::LogPriority, const std::string& tag,
                                   const std::string& message) {
    QuietStandardError::writeThrough("[" + tag + "] " + message + "\n");
}

std::string FrontEndPlatformServices::userDataDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME counts as unset.
    if (dataHome && *dataHome) {
        return std::string(dataHome) + "/tumbletop";
    }
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::string(home ? home : ".") + "/.local/share/tumbletop";
}
