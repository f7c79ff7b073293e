/*
 * Hands the arguments after the program name to the launcher and exits with its result.
 */
#include "Launcher.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return Launcher::run(std::vector<std::string>(argv + 1, argv + argc));
}
