// whole_game_seeds OUTPUT_FOLDER EVENTS_FILE...: writes each events file as
// the whole-game fuzzer's bytes, one seed per file, named after it.

#include "EventScript.h"
#include "GameScript.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    // A folder with no events files is accepted: it is created and nothing is written.
    if (argc < 2) {
        std::cerr << "usage: whole_game_seeds OUTPUT_FOLDER EVENTS_FILE...\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 2; i < argc; ++i) {
        try {
            EventScript script = EventScript::load(argv[i]);
            // A script without a header or without a seed gets 0. The cast below keeps only the
            // low byte, so a seed of 300 is stored as 44.
            long seed = script.header() ? script.header()->seed.value_or(0) : 0;
            std::vector<uint8_t> bytes =
                GameScript::encode(script.events(), static_cast<uint8_t>(seed));
            // The stem drops the folder and the last extension, so a/x.events and b/x.events both
            // write "x" and the later one wins.
            std::ofstream seedFile(folder / std::filesystem::path(argv[i]).stem(),
                                   std::ios::binary | std::ios::trunc);
            seedFile.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
        } catch (const EventScriptError& error) {
            // The first script that can't be loaded ends the run; seeds written before it stay.
            std::cerr << "whole_game_seeds: " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}
