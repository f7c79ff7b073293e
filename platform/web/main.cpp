#include "WebLauncher.h"

#include <string>
#include <vector>

// The page passes the options it read from its address and its size.
int main(int argc, char** argv) {
    return WebLauncher::run(std::vector<std::string>(argv + 1, argv + argc));
}
