/*
 * Runs the built game as a child process on a scripted events file and turns its printed trace
 * into pairs of frame and words. Tests then query that trace by line prefix, in the order the
 * lines were printed. Pictures need a second run, because the frames to capture are known only
 * from the first run's trace; the two runs must therefore trace alike. The tap builders produce
 * the events text that a run takes as input.
 */
#include "ScenarioRun.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

std::vector<std::string> ScenarioRun::scenes() const {
    std::vector<std::string> scenes;
    for (const ScenarioTraceLine& line : trace) {
        // The prefix is 6 characters long, so "scene MenuScreen" yields "MenuScreen".
        if (line.words.starts_with("scene ")) {
            scenes.push_back(line.words.substr(6));
        }
    }
    return scenes;
}

long ScenarioRun::frameOf(const std::string& prefix, long after) const {
    for (const ScenarioTraceLine& line : trace) {
        // The comparison is strict: to include frame 700 itself, pass 699, and the default of -1
        // admits frame 0. Prefixes match loosely, so "hearts 1" also finds "hearts 14" unless
        // `after` rules it out.
        if (line.frame > after && line.words.starts_with(prefix)) {
            return line.frame;
        }
    }
    return -1;
}

int ScenarioRun::count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(), [&](const ScenarioTraceLine& line) {
            return line.words.starts_with(prefix);
        }));
}

fs::path scenarioOutput(const std::string& file) {
    return fs::path(SCENARIO_OUTPUT_DIR) / file;
}

ScenarioRun runScenario(const std::string& name, const std::string& events, int frames,
                        const ScenarioOptions& options) {
    fs::path eventsFile = scenarioOutput(name + ".events");
    // The temporary stream closes at the end of this statement, so the events are on disk before
    // the game starts.
    std::ofstream(eventsFile) << events;
    fs::path saveFile = scenarioOutput(name + ".save");
    // A save left by an earlier run under the same name would change how the game starts. Removing
    // a file that does not exist is no error.
    fs::remove(saveFile);
    std::ostringstream command;
    // Streaming an fs::path puts it in quotes, which keeps a path with spaces in one piece for the
    // shell.
    command << TUMBLETOP_EXECUTABLE << " --headless --seed " << options.seed << " --size "
            << options.size << " --dpi " << options.dpi << " --frames " << frames << " --resources "
            << TUMBLETOP_RESOURCE_DIR << " --save-file " << saveFile << " --events " << eventsFile
            << " --trace";
    for (const auto& [file, frame] : options.screenshots) {
        command << " --screenshot " << scenarioOutput(file) << " --at " << frame;
    }
    ScenarioRun run;
    FILE* output = popen(command.str().c_str(), "r");
    if (!output) {
        ADD_FAILURE() << "cannot run " << command.str();
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, output)) {
        std::istringstream line(buffer);
        ScenarioTraceLine entry;
        // "740 gameover" becomes frame 740 and "gameover". A line that does not start with a
        // number still adds an entry, with frame 0 and no words.
        line >> entry.frame >> std::ws;
        std::getline(line, entry.words);
        run.trace.push_back(entry);
    }
    // pclose waits for the game to end and returns its wait status, which is 0 for a normal exit
    // with code 0; other values are not the plain exit code.
    run.exitCode = pclose(output);
    return run;
}

void pictureGameAndResults(const std::string& prefix, const std::string& events,
                           ScenarioOptions options, const ScenarioRun& run) {
    // The results' lines have all risen into place 63 frames after the
    // screen takes over, half-way through its fade.
    constexpr long RESULTS_SHOWN = 80;
    // With the first start at frame 500 and the game over at 900, the picture is taken at 700.
    // Both lines must be in the trace, as a missing one would count as -1.
    long play = (run.frameOf("start box=") + run.frameOf("gameover")) / 2;
    long results = run.frameOf("scene GameFinished") + RESULTS_SHOWN;
    options.screenshots = {{prefix + "_running.png", static_cast<int>(play)},
                           {prefix + "_results.png", static_cast<int>(results)}};
    // One frame more than the last picture's, so that frame is played too. The "_pictures" name
    // keeps this run's events and save apart from the first run's.
    ScenarioRun replay =
        runScenario(prefix + "_pictures", events, static_cast<int>(results) + 1, options);
    ASSERT_EQ(replay.exitCode, 0);
    // The replay stops earlier, so its trace must be a leading part of the first one; this also
    // keeps the index below in range.
    ASSERT_LE(replay.trace.size(), run.trace.size());
    for (size_t i = 0; i < replay.trace.size(); ++i) {
        EXPECT_EQ(replay.trace[i].frame, run.trace[i].frame) << replay.trace[i].words;
        EXPECT_EQ(replay.trace[i].words, run.trace[i].words);
    }
    for (const auto& [file, frame] : options.screenshots) {
        EXPECT_TRUE(fs::exists(scenarioOutput(file))) << file;
    }
}

std::string tapEvents(int frame, float x, float y) {
    std::ostringstream events;
    events << frame << " touch-began 0 " << x << " " << y << "\n"
           << frame + 1 << " touch-ended 0 " << x << " " << y << "\n";
    return events.str();
}

std::string repeatedTapEvents(int first, int end, int every, float x, float y) {
    std::string events;
    // `every` must be above 0 for the loop to end. From 600 to 1000 by 100, taps begin at 600,
    // 700, 800 and 900.
    for (int frame = first; frame < end; frame += every) {
        events += tapEvents(frame, x, y);
    }
    return events;
}

void expectUnplayedGameToResultsAndBack(const ScenarioRun& run, const std::string& mode) {
    std::vector<std::string> scenes = run.scenes();
    // Must stop the check here when there are fewer scenes, since the slice below reads five.
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
        (std::vector<std::string>{"NameScreen", "MenuScreen", mode, "GameFinished", "MenuScreen"}));
    long over = run.frameOf("gameover");
    EXPECT_EQ(over, run.frameOf("hearts 0"));
    long results = run.frameOf("scene GameFinished");
    EXPECT_GE(results - over, 41);
    EXPECT_LE(results - over, 52);
    // Searching after the results skips the menu shown at boot; if the menu never returns, the -1
    // makes the difference negative and the check fails.
    EXPECT_GE(run.frameOf("scene MenuScreen", results) - results, 80);
}
