#include "GameTestEnvironment.h"
#include "ScriptedMode.h"
#include "minigames/MinigameCatalogue.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Long enough for every mode to start a few hundred minigames.
constexpr int GAME_FRAMES = 20000;
constexpr float DISPLAY_FRAME = 1.f / 30;

struct ModeCase {
    const char* name;
    GameTestOptions window;
    std::function<engine::RefPtr<MultiGame>()> create;
};

template <typename Mode> engine::RefPtr<MultiGame> scriptedWinningMode() {
    engine::RefPtr<ScriptedMode<Mode>> game = ScriptedMode<Mode>::create();
    // Every index may be drawn; each minigame wins at its time limit, so the run never ends.
    game->factory = [] {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        minigame->succeedsInSetup = true;
        return engine::RefPtr<Minigame>(minigame);
    };
    return game;
}

int runningTiltMinigames(const MultiGame& game) {
    int running = 0;
    for (const MultiGame::MinigameEntry& entry : game.entries) {
        if (entry.minigame && minigameIndexRequiresTilt(entry.catalogueIndex)) {
            ++running;
        }
    }
    return running;
}

// The phone has one tilt: in every mode that runs several boxes at once, a
// second minigame played by tilting never starts while one runs. (The
// tutorial and the practice run one minigame at a time.)
TEST(TiltMinigames, NeverTwoAtOnceInAnyMode) {
    const ModeCase modes[] = {
        {"challenge", {}, scriptedWinningMode<OnePlayerMultiGame>},
        {"two players", {}, scriptedWinningMode<TwoPlayerMultiGame>},
        {"party",
         {.width = 768, .height = 1024, .density = engine::ScreenDensity{132, 132}},
         scriptedWinningMode<IPadMeleeMultiGame>},
    };
    for (const ModeCase& mode : modes) {
        SCOPED_TRACE(mode.name);
        GameTestEnvironment env(mode.window);
        engine::RefPtr<MultiGame> game = mode.create();
        env.runLayer(game);
        game->finishStageHeader();
        game->started = true;
        int tiltStarts = 0;
        int wasRunning = 0;
        while (game->gameFrames < GAME_FRAMES) {
            // Nothing needs drawing: the layer's own step is the whole display frame.
            game->update(DISPLAY_FRAME);
            int running = runningTiltMinigames(*game);
            ASSERT_LE(running, 1) << "game frame " << game->gameFrames;
            tiltStarts += running > wasRunning ? 1 : 0;
            wasRunning = running;
        }
        // The rule was put to the test: tilt minigames came, and others
        // started beside them.
        EXPECT_GT(tiltStarts, 10);
    }
}

} // namespace
