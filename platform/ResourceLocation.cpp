/*
 * Finds the resource folder from the executable's place, falling back to the build's folder when
 * nothing is installed there. For example, /usr/bin/tumbletop leads to
 * /usr/share/tumbletop/resources.
 */
#include "ResourceLocation.h"

#include <system_error>

std::string ResourceLocation::defaultDirectory(const std::filesystem::path& executable,
                                               const std::string& builtDirectory) {
    if (!executable.empty()) {
        std::filesystem::path installed = executable.parent_path() / INSTALLED_RELATIVE_PATH;
        // With an error code the check does not throw: an unreadable or absent folder just counts
        // as not installed.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) {
            return installed.lexically_normal().string();
        }
    }
    return builtDirectory;
}

std::filesystem::path ResourceLocation::runningExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}
