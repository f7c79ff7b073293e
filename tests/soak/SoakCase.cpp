/*
 * Lists what the soak can play and plays one case of it. Each turn of the loop delivers input,
 * steps one frame and checks the invariants, until a rule breaks, the frame limit is reached or
 * the deadline passes. When the game has gone back to the menu, the case is put on again in a new
 * scene. The totals are read from the trace once play is over.
 */
#include "SoakCase.h"

#include "SoakInput.h"
#include "SoakInvariants.h"
#include "SoloMultiGame.h"
#include "app/AppDelegate.h"
#include "minigames/MinigameCatalogue.h"
#include "play/ModeLauncher.h"
#include "play/MultiGame.h"
#include "tests/game/GameTestEnvironment.h"

#include <exception>

namespace {

constexpr float PARTY_DPI = 132;
// Just large enough for the practice box at three times, the size of the
// boxes in the modes' 480 x 800 window: a larger box would only cost frames.
constexpr int SOLO_WIDTH = 240;
constexpr int SOLO_HEIGHT = 400;

// Calls makeLayer afresh, so the replay does not reuse the layer that has ended.
void runAgain(const SoakCase& soakCase) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(soakCase.makeLayer());
    engine::Director::shared().replaceScene(scene);
}

// Back on the menu (the results were touched away): play the case again.
bool returnedToMenu() {
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = director.runningScene();
    // The menu is known by what is absent: any settled scene with neither a mode nor the results
    // counts.
    return !director.isInTransition() && !runningMode(scene) && !showsResults(scene);
}

// Counts lines, not occurrences: a line that holds the words twice adds one.
int countTraceLines(const GameTestEnvironment& env, const std::string& words) {
    int count = 0;
    for (const std::string& line : env.traceLines()) {
        count += line.find(words) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace

std::vector<SoakCase> SoakCase::all() {
    std::vector<SoakCase> cases{
        {"mode-challenge", 480, 800, 160, createChallengeMode},
        {"mode-tutorial", 480, 800, 160, createTutorialMode},
        {"mode-two-player", 480, 800, 160, createTwoPlayerMode},
        {"mode-party", 768, 1024, PARTY_DPI, createPartyMode},
    };
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        // Copied so that the lambda, which outlives this loop, holds a plain number and no
        // reference to the entry.
        int index = entry.index;
        cases.push_back({std::string("minigame-") + entry.instructionName, SOLO_WIDTH, SOLO_HEIGHT,
                         160, [index] { return SoloMultiGame::create(index); }});
    }
    return cases;
}

SoakOutcome playSoakCase(const SoakCase& soakCase, uint64_t seed, long frames,
                         std::chrono::steady_clock::time_point deadline) {
    // Comes first because the delegate needs its save file and the invariants its audio device;
    // being declared first, it is also destroyed last.
    GameTestEnvironment env({.width = soakCase.width,
                             .height = soakCase.height,
                             .seed = static_cast<long>(seed),
                             .density = engine::ScreenDensity{soakCase.dpi, soakCase.dpi},
                             .paintPixels = false});
    AppDelegate delegate(LaunchOptions{static_cast<long>(seed), env.saveFile().string()});
    SoakInput input(seed,
                    {static_cast<float>(soakCase.width), static_cast<float>(soakCase.height)});
    SoakInvariants invariants(env.audio());
    SoakOutcome outcome;
    try {
        env.runLayer(soakCase.makeLayer());
        // The count rises after the body and before the next test, so a rule broken at the first
        // check leaves frames at 1, while an exception in that same frame leaves it at 0.
        for (; outcome.frames < frames && outcome.failure.empty() &&
               std::chrono::steady_clock::now() < deadline;
             ++outcome.frames) {
            input.deliver(env, delegate, runningMode(env.scene()));
            env.stepFrames(1);
            // Asked after the input is delivered, as that may just have sent the game to the
            // background or brought it back.
            outcome.failure = invariants.check(!input.isInBackground());
            if (returnedToMenu()) {
                runAgain(soakCase);
            }
        }
        input.finish(env, delegate);
    } catch (const std::exception& error) {
        outcome.failure = std::string("exception: ") + error.what();
    }
    outcome.minigamesStarted = countTraceLines(env, " start box=");
    outcome.resultsShown = countTraceLines(env, " scene GameFinished");
    return outcome;
}
