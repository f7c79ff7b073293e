#pragma once

#include "play/PracticeMultiGame.h"

// The practice run of one minigame, with a heart offered now and then and
// the back key opening the pause menu as in the other modes, so the pause
// menu's choices can end the game. It lets the soak run each written
// minigame on its own.
class SoloMultiGame : public PracticeMultiGame {
public:
    static engine::RefPtr<SoloMultiGame> create(int catalogueIndex);

    void endGameEarly() override;
    void manageGames() override;
    void justCompletedGame(int) override { ++completed; }
    void justFailedGame(int) override { ++failed; }
    void onBackKey() override { MultiGame::onBackKey(); }

    int completed = 0;
    int failed = 0;

private:
    explicit SoloMultiGame(int catalogueIndex) : PracticeMultiGame(catalogueIndex) {}
};
