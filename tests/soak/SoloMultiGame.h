#pragma once

#include "play/MultiGame.h"

// A play mode holding one box that plays the same minigame over and over,
// with a heart offered now and then, until the game is ended by hand. It
// lets the soak run each written minigame on its own.
class SoloMultiGame : public MultiGame {
public:
    static engine::RefPtr<SoloMultiGame> create(int catalogueIndex);

    void initGames() override;
    void initInterface() override {}
    void endGameEarly() override;
    void manageGames() override;
    void justCompletedGame(int) override { ++completed; }
    void justFailedGame(int) override { ++failed; }
    std::string stageName() const override { return "soak"; }
    bool usesOnePlayerLayout() const override { return true; }

    int completed = 0;
    int failed = 0;

protected:
    bool canCreateMinigame(int index) const override { return index == catalogueIndex_; }

private:
    explicit SoloMultiGame(int catalogueIndex) : catalogueIndex_(catalogueIndex) {}

    int catalogueIndex_;
};
