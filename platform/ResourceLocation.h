#pragma once

#include <filesystem>
#include <string>

// Where the game finds its resource folder when --resources is not given:
// an installed program uses the one installed beside it (PREFIX/bin/tumbletop
// reads PREFIX/share/tumbletop/resources), a program run from its build
// folder the one the build wrote.
class ResourceLocation {
public:
    static constexpr const char* INSTALLED_RELATIVE_PATH = "../share/tumbletop/resources";

    // `executable` is the running program's path (empty when unknown).
    static std::string defaultDirectory(const std::filesystem::path& executable,
                                        const std::string& builtDirectory);
    // The running program's own path, or empty when the system cannot tell.
    static std::filesystem::path runningExecutable();
};
