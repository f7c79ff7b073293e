#pragma once

#include "GameTestEnvironment.h"
#include "TestMinigame.h"
#include "TextReading.h"
#include "play/IPadMeleeMultiGame.h"
#include "play/MinigameContainer.h"
#include "play/OnePlayerMultiGame.h"
#include "play/TwoPlayerMultiGame.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

// A challenge run, two-player or party mode whose minigames come from the test
// (TestMinigame unless it gives a factory) and, when the test scripts some, its
// random numbers.
template <typename Mode> class ScriptedMode : public Mode {
public:
    static engine::RefPtr<ScriptedMode> create() {
        engine::RefPtr<ScriptedMode> game(new ScriptedMode());
        if constexpr (std::is_same_v<Mode, TwoPlayerMultiGame>) {
            game->initTwoPlayer();
        } else if constexpr (std::is_same_v<Mode, OnePlayerMultiGame>) {
            game->initOnePlayer();
        } else {
            game->initParty();
        }
        return game;
    }

    // Starts a minigame in `box` and steps the box until it is fully shown.
    TestMinigame* startShown(int box, int index = 0) {
        Mode::addNewGame(box, index);
        MinigameContainer* container = this->entries[static_cast<size_t>(box)].container;
        while (container->isObscuredByTvFlicker()) {
            container->advance();
        }
        return dynamic_cast<TestMinigame*>(this->entries[static_cast<size_t>(box)].minigame);
    }

    std::function<engine::RefPtr<Minigame>()> factory;
    std::deque<long> scriptedRandomNumbers;
    std::vector<int> createdIndices;

protected:
    engine::RefPtr<Minigame> createMinigame(int index) override {
        createdIndices.push_back(index);
        if (factory) {
            return factory();
        }
        return TestMinigame::make();
    }
    long randomNumber() override {
        if (scriptedRandomNumbers.empty()) {
            return Mode::randomNumber();
        }
        long next = scriptedRandomNumbers.front();
        scriptedRandomNumbers.pop_front();
        return next;
    }

private:
    ScriptedMode() = default;
};

using ScriptedChallenge = ScriptedMode<OnePlayerMultiGame>;
using ScriptedTwoPlayer = ScriptedMode<TwoPlayerMultiGame>;
using ScriptedParty = ScriptedMode<IPadMeleeMultiGame>;

// The shared hearts display with `framesLeft` frames of its flash to go:
// white at rest, red on even frames, orange on odd ones.
inline engine::Color3B heartsColourWithFlashLeft(int framesLeft) {
    if (framesLeft == 0) {
        return {255, 255, 255};
    }
    return framesLeft % 2 == 0 ? engine::Color3B{255, 0, 0} : engine::Color3B{255, 128, 0};
}

// No minigame is added before game frame 30, nor on an even draw at `frame`.
template <typename Mode>
void expectNoMinigameEarlyOrOnAnEvenDraw(ScriptedMode<Mode>& game, int frame) {
    game.gameFrames = 29;
    game.scriptedRandomNumbers = {1};
    game.manageGames();
    EXPECT_TRUE(game.createdIndices.empty()) << "nothing before game frame 30";

    game.gameFrames = frame;
    game.scriptedRandomNumbers = {0};
    game.manageGames();
    EXPECT_TRUE(game.createdIndices.empty()) << "an even draw adds nothing";
}

// Steps through a hearts flash of `flashFrames` frames that has just begun:
// on every frame each display shows the flash's colour and reads `words`.
inline void expectHeartsFlash(GameTestEnvironment& env, int flashFrames,
                              const std::vector<Text*>& displays, const std::string& words) {
    for (int frame = 1; frame <= flashFrames; ++frame) {
        env.stepFrames(1);
        engine::Color3B expected = heartsColourWithFlashLeft(flashFrames - frame);
        for (Text* hearts : displays) {
            ASSERT_FALSE(hearts->glyphs.empty());
            EXPECT_EQ(hearts->glyphs[0]->colour(), expected) << "frame " << frame;
            EXPECT_EQ(drawnCharacters(*hearts), words) << "frame " << frame;
        }
    }
}

// Whether a trace line reads `words` after its frame number.
inline bool traced(const GameTestEnvironment& env, const std::string& words) {
    return std::any_of(env.traceLines().begin(), env.traceLines().end(),
                       [&](const std::string& line) { return line.ends_with(" " + words); });
}
