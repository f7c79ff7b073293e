#pragma once

#include <string>
#include <vector>

// The page's `tumbletop`: reads the same options as the desktop program (the
// page turns its address into them) and starts the game on the canvas. The
// browser then drives it; main() returns while the game goes on.
class WebLauncher {
public:
    // 0 when the game started, 1 when it could not, 2 for refused options.
    static int run(const std::vector<std::string>& arguments);
};
