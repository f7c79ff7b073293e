#pragma once

#include "TestMinigame.h"
#include "play/MultiGame.h"

#include <deque>
#include <functional>
#include <vector>

// A play mode for the framework's tests: four boxes in the one-player
// layout, minigames made by a test factory (TestMinigame by default), every
// index drawable, random numbers scripted when the test gives some, and a
// record of every result the boxes report.
class TestMultiGame : public MultiGame {
public:
    static engine::RefPtr<TestMultiGame> create();

    void initGames() override;
    void initInterface() override {}
    void endGameEarly() override;
    void manageGames() override { ++manageGamesCalls; }
    void justCompletedGame(int box) override { completed.push_back(box); }
    void justFailedGame(int box) override { failed.push_back(box); }
    void justCollectedHeart(engine::Point p) override { hearts.push_back(p); }
    std::string stageName() const override { return "test mode"; }
    bool usesOnePlayerLayout() const override { return true; }

    // Skips the banner: the boxes exist and play has started.
    void startPlay();
    // Turns box `box` by `rotation` degrees, the container and its entry alike.
    void rotateBox(int box, int rotation);
    // Starts a TestMinigame in `box` and steps the box until it is fully shown.
    TestMinigame* startShown(int box, int index = 0);
    TestMinigame* minigameIn(int box) const;
    // Steps every box's display animation once, as a display frame does.
    void advanceContainers();

    std::function<engine::RefPtr<Minigame>(int index)> factory;
    std::deque<long> scriptedRandomNumbers;
    std::vector<int> createdIndices;
    std::vector<int> completed;
    std::vector<int> failed;
    std::vector<engine::Point> hearts;
    int manageGamesCalls = 0;
    int endGameEarlyCalls = 0;

protected:
    engine::RefPtr<Minigame> createMinigame(int index) override;
    long randomNumber() override;

private:
    TestMultiGame() = default;
};
