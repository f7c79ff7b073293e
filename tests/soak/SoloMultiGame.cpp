/*
 * Runs a single minigame as a practice game with hearts enabled, zeroing the heart countdown at
 * random while its box is empty.
 */
#include "SoloMultiGame.h"

#include <cstdlib>

engine::RefPtr<SoloMultiGame> SoloMultiGame::create(int catalogueIndex) {
    engine::RefPtr<SoloMultiGame> game(new SoloMultiGame(catalogueIndex));
    game->heartsEnabled = true;
    game->initPractice();
    return game;
}

void SoloMultiGame::endGameEarly() {
    gameOver = true;
}

// Every other minigame, on average, is offered a heart.
void SoloMultiGame::manageGames() {
    const MinigameEntry& entry = entries.front();
    // The random draw comes last, so none is used up while a minigame is present.
    if (!entry.minigame && entry.emptyCooldown <= 0 && lrand48() % 2 == 0) {
        heartCountdown = 0;
    }
    PracticeMultiGame::manageGames();
}
