#pragma once

#include "play/MultiGame.h"

// One minigame played again and again in a single box, as large as whole
// screen pixels allow and centred in the window: how a player tries one
// minigame. A banner names it; there is no score and no pause menu. Each
// round is a new minigame with a new random draw, and the back key closes
// the program.
class PracticeMultiGame : public MultiGame {
public:
    static engine::RefPtr<PracticeMultiGame> create(int catalogueIndex);

    void initGames() override;
    void initInterface() override {}
    // Closes the program.
    void endGameEarly() override;
    // The next round starts as soon as the box has cooled down.
    void manageGames() override;
    void justCompletedGame(int) override {}
    void justFailedGame(int) override {}
    // The minigame's catalogue name.
    std::string stageName() const override;
    void onBackKey() override;

    int catalogueIndex() const { return catalogueIndex_; }

protected:
    explicit PracticeMultiGame(int catalogueIndex) : catalogueIndex_(catalogueIndex) {}
    void initPractice();

private:
    int catalogueIndex_;
};
