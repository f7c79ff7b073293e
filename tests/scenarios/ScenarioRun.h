#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The built game run headless from an events file, read back through its trace.
struct ScenarioOptions {
    std::string size = "480x800";
    std::string dpi = "160";
    long seed = 7;
    // Picture files (in the scenario output folder) and the frames they are taken after.
    std::vector<std::pair<std::string, int>> screenshots;
};

struct ScenarioTraceLine {
    long frame = 0;
    std::string words;
};

struct ScenarioRun {
    std::vector<ScenarioTraceLine> trace;
    int exitCode = -1;

    std::vector<std::string> scenes() const;
    // The frame of the first line starting with `prefix` after frame `after`, or -1.
    long frameOf(const std::string& prefix, long after = -1) const;
    int count(const std::string& prefix) const;
};

std::filesystem::path scenarioOutput(const std::string& file);
ScenarioRun runScenario(const std::string& name, const std::string& events, int frames,
                        const ScenarioOptions& options = {});
// Replays a finished game's run up to its results screen, taking
// `prefix`_running.png halfway through play and `prefix`_results.png once
// every result line has shown; checks that the replay traced the same lines.
void pictureGameAndResults(const std::string& prefix, const std::string& events,
                           ScenarioOptions options, const ScenarioRun& run);
// A touch that begins and ends at the window pixel (x, y), one frame apart.
std::string tapEvents(int frame, float x, float y);
// A tap at (x, y) every `every` frames from `first` until before `end`.
std::string repeatedTapEvents(int first, int end, int every, float x, float y);
// A game of `mode` left unplayed: it runs out of hearts, its results follow
// 41 to 52 frames after the game ends (41 game frames, at 5 of every 6
// display frames) and a touch returns to the menu at least 80 frames later.
void expectUnplayedGameToResultsAndBack(const ScenarioRun& run, const std::string& mode);
