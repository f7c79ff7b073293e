// tumbletop_soak: plays every mode and every written minigame headless, on the
// null renderer (the scene walked, no pixel painted), with random,
// reproducible input and checks the game's invariants after every frame. A
// failure names the case and seed that replay it.

#include "SoakCase.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SoakOptions {
    std::optional<double> seconds;
    // The time grows with the cases chosen: this much for each.
    std::optional<double> secondsPerCase;
    long framesPerCase = 3000;
    uint64_t seed = 1;
    std::string caseName;
    // Part `part` (from 1) of `parts`: every parts-th chosen case.
    int part = 1;
    int parts = 1;
};

// "K/N" with 1 <= K <= N.
bool parsePart(const std::string& text, SoakOptions& options) {
    size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    options.part = std::stoi(text.substr(0, slash));
    options.parts = std::stoi(text.substr(slash + 1));
    return options.part >= 1 && options.part <= options.parts;
}

std::optional<SoakOptions> parseOptions(int argc, char** argv) {
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        std::string value = argv[++i];
        try {
            if (option == "--seconds") {
                options.seconds = std::stod(value);
            } else if (option == "--seconds-per-case") {
                options.secondsPerCase = std::stod(value);
            } else if (option == "--part") {
                if (!parsePart(value, options)) {
                    return std::nullopt;
                }
            } else if (option == "--frames-per-case") {
                options.framesPerCase = std::stol(value);
            } else if (option == "--seed") {
                options.seed = std::stoull(value);
            } else if (option == "--case") {
                options.caseName = value;
            } else {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return options;
}

// "mode" picks every "mode-..." case; a full name picks that case. Of
// those, a part keeps every parts-th one.
std::vector<SoakCase> chosenCases(const SoakOptions& options) {
    const std::string& name = options.caseName;
    std::vector<SoakCase> chosen;
    int matched = 0;
    for (SoakCase& soakCase : SoakCase::all()) {
        if (name.empty() || soakCase.name == name || soakCase.name.starts_with(name + "-")) {
            if (matched++ % options.parts == options.part - 1) {
                chosen.push_back(std::move(soakCase));
            }
        }
    }
    return chosen;
}

// The replay limit is one above the reported count: a failure at frame 120 prints
// --frames-per-case 121, so the replay has room to go one frame further than the count.
void reportFailure(const SoakCase& soakCase, uint64_t seed, const SoakOutcome& outcome) {
    std::cout << "soak: FAILED " << soakCase.name << " seed=" << seed << " frame=" << outcome.frames
              << ": " << outcome.failure << "\n"
              << "soak: replay with: tumbletop_soak --case " << soakCase.name << " --seed " << seed
              << " --frames-per-case " << outcome.frames + 1 << std::endl;
}

const char* USAGE =
    "usage: tumbletop_soak [--seconds S | --seconds-per-case S] [--frames-per-case N]\n"
    "                      [--seed N] [--case NAME] [--part K/N]\n"
    "Without a time each case plays once; with one, rounds of every case\n"
    "with fresh seeds fill it (--seconds-per-case: S for each case chosen).\n"
    "NAME is a case (mode-challenge, minigame-invaders, ...) or a group (mode,\n"
    "minigame); --part K/N keeps every N-th of those, from the K-th.\n";

} // namespace

int main(int argc, char** argv) {
    std::optional<SoakOptions> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE;
        return 2;
    }
    std::vector<SoakCase> cases = chosenCases(*options);
    if (cases.empty()) {
        std::cerr << "tumbletop_soak: no case is called \"" << options->caseName << "\"\n";
        return 2;
    }
    if (options->secondsPerCase) {
        options->seconds = *options->secondsPerCase * static_cast<double>(cases.size());
    }
    Clock::time_point start = Clock::now();
    Clock::time_point end = options->seconds
                                ? start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(*options->seconds))
                                : Clock::time_point::max();
    // The first round plays every case with the given seed; later rounds draw
    // fresh seeds. Either way the printed seed replays the case alone.
    std::mt19937_64 seeds(options->seed);
    std::map<std::string, long> framesPlayed;
    int failures = 0;
    for (int round = 0; round == 0 || Clock::now() < end; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            Clock::time_point now = Clock::now();
            if (round > 0 && now >= end) {
                break;
            }
            uint64_t seed = round == 0 ? options->seed : seeds() % 1000000000;
            // Each case left in the round gets an equal share of the time left.
            Clock::time_point deadline = end == Clock::time_point::max()
                                             ? end
                                             : now + (std::max(end - now, Clock::duration()) /
                                                      static_cast<long>(cases.size() - i));
            std::cout << "soak: begin " << cases[i].name << " seed=" << seed << std::endl;
            SoakOutcome outcome = playSoakCase(cases[i], seed, options->framesPerCase, deadline);
            framesPlayed[cases[i].name] += outcome.frames;
            std::cout << "soak: " << cases[i].name << " seed=" << seed
                      << " frames=" << outcome.frames << " minigames=" << outcome.minigamesStarted
                      << " results=" << outcome.resultsShown << std::endl;
            if (!outcome.failure.empty()) {
                reportFailure(cases[i], seed, outcome);
                ++failures;
            }
        }
        if (end == Clock::time_point::max()) {
            break;
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long total = 0;
    for (const auto& [name, frames] : framesPlayed) {
        std::cout << "soak: total " << name << " frames=" << frames << "\n";
        total += frames;
    }
    std::printf("soak: %ld frames in %.1f s, %d failure(s)\n", total, seconds, failures);
    return failures == 0 ? 0 : 1;
}
