#pragma once

#include <string>
#include <vector>

// `tumbletop` from its arguments to its exit code: reads the options and the
// events file, then hands the game to the desktop or the headless front end.
class Launcher {
public:
    // `arguments` excludes the program name. Exit codes: 0 done, 1 the game
    // or a device failed, 2 refused arguments or a malformed events file.
    static int run(const std::vector<std::string>& arguments);
};
