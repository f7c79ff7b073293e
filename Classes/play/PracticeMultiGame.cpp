#include "play/PracticeMultiGame.h"

#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "minigames/MinigameCatalogue.h"
#include "play/StageHeader.h"

namespace {
constexpr engine::Size BOX_SIZE{ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT};
} // namespace

engine::RefPtr<PracticeMultiGame> PracticeMultiGame::create(int catalogueIndex) {
    engine::RefPtr<PracticeMultiGame> game(new PracticeMultiGame(catalogueIndex));
    game->initPractice();
    return game;
}

// The layer itself is scaled and moved, so the box sits at its origin; the
// banner naming the minigame keeps the size it has in the other modes.
void PracticeMultiGame::initPractice() {
    started = true;
    init();
    float scale = ScreenSizing::wholePixelScaleToFit(BOX_SIZE);
    setScale(scale);
    setPosition(ScreenSizing::centredInWindow(BOX_SIZE, scale));
    stageHeader->setScale(ScreenSizing::viewScaleFactor() / scale);
    engine::Platform::trace("scene PracticeMultiGame");
}

std::string PracticeMultiGame::stageName() const {
    return minigameCatalogueEntry(catalogueIndex_)->instructionName;
}

void PracticeMultiGame::initGames() {
    entries.resize(1);
    addBox(0, {0, 0}, false);
}

void PracticeMultiGame::endGameEarly() {
    engine::Director::shared().requestExit();
}

void PracticeMultiGame::manageGames() {
    const MinigameEntry& entry = entries.front();
    if (!entry.minigame && entry.emptyCooldown <= 0) {
        addNewGame(0, catalogueIndex_);
    }
}

void PracticeMultiGame::onBackKey() {
    endGameEarly();
}
