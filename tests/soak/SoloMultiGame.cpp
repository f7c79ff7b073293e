#include "SoloMultiGame.h"

#include "common/ScreenSizing.h"
#include "play/MinigameContainer.h"

#include <cstdlib>

engine::RefPtr<SoloMultiGame> SoloMultiGame::create(int catalogueIndex) {
    engine::RefPtr<SoloMultiGame> game(new SoloMultiGame(catalogueIndex));
    game->heartsEnabled = true;
    game->init();
    return game;
}

void SoloMultiGame::initGames() {
    entries.resize(1);
    MinigameEntry& entry = entries.front();
    entry.rotation = 0;
    engine::RefPtr<MinigameContainer> container = MinigameContainer::create();
    container->init(this, 0, true);
    container->setPosition(ScreenSizing::getPositionOfMinigame1P(0));
    addChild(container, 0);
    entry.container = container.get();
    entry.emptyCooldown = 0;
    started = true;
}

void SoloMultiGame::endGameEarly() {
    gameOver = true;
}

// Every other minigame, on average, is offered a heart.
void SoloMultiGame::manageGames() {
    MinigameEntry& entry = entries.front();
    if (entry.minigame || entry.emptyCooldown > 0) {
        return;
    }
    if (lrand48() % 2 == 0) {
        heartCountdown = 0;
    }
    addNewGame(0, catalogueIndex_);
}
