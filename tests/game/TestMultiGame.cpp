/*
 * Runs the real MultiGame with its sources of minigames and randomness under the test's control.
 * create() initialises the mode, startPlay() takes it past the stage header, and startShown()
 * fills one box and steps its display. New minigames come from `factory` when a test has set one,
 * so it must be set before the box is filled.
 */
#include "TestMultiGame.h"

#include "common/ScreenSizing.h"
#include "play/MinigameContainer.h"

namespace {
constexpr int SHOWN_AFTER_DISPLAY_FRAMES = 7;
} // namespace

engine::RefPtr<TestMultiGame> TestMultiGame::create() {
    engine::RefPtr<TestMultiGame> game(new TestMultiGame());
    game->init();
    return game;
}

void TestMultiGame::initGames() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        addBox(i, ScreenSizing::getPositionOfMinigame1P(i), i % 2 == 0);
    }
}

void TestMultiGame::endGameEarly() {
    ++endGameEarlyCalls;
    gameOver = true;
    framesSinceGameOver = 30;
}

void TestMultiGame::startPlay() {
    finishStageHeader();
    started = true;
}

void TestMultiGame::rotateBox(int box, int rotation) {
    MinigameEntry& entry = entries[static_cast<size_t>(box)];
    entry.rotation = rotation;
    entry.container->setRotation(static_cast<float>(rotation));
}

// Steps only this box's container, and gives null when `factory` made something other than a
// TestMinigame.
TestMinigame* TestMultiGame::startShown(int box, int index) {
    addNewGame(box, index);
    for (int i = 0; i < SHOWN_AFTER_DISPLAY_FRAMES; ++i) {
        entries[static_cast<size_t>(box)].container->advance();
    }
    return minigameIn(box);
}

TestMinigame* TestMultiGame::minigameIn(int box) const {
    return dynamic_cast<TestMinigame*>(entries[static_cast<size_t>(box)].minigame);
}

void TestMultiGame::advanceContainers() {
    for (MinigameEntry& entry : entries) {
        entry.container->advance();
    }
}

engine::RefPtr<Minigame> TestMultiGame::createMinigame(int index) {
    createdIndices.push_back(index);
    if (factory) {
        return factory(index);
    }
    return TestMinigame::make();
}

// Scripted numbers go first in, first out: with 4 and 9 queued, the third draw falls back to
// MultiGame's own.
long TestMultiGame::randomNumber() {
    if (scriptedRandomNumbers.empty()) {
        return MultiGame::randomNumber();
    }
    long next = scriptedRandomNumbers.front();
    scriptedRandomNumbers.pop_front();
    return next;
}
