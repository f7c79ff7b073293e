#pragma once

#include "engine/Sprite.h"
#include "play/MultiGame.h"
#include "presentation/Text.h"

#include <string>
#include <vector>

// The guided tutorial: the six tutorial minigames one at a time, each with
// its picture instructions in the other box of its row, a failed one simply
// offered again; once all six are done the boxes fade, the closing words
// rise, and a challenge run takes over.
class NewTutorial : public MultiGame {
public:
    // Game frames before the first minigame arrives.
    static constexpr int FIRST_GAME_FRAME = 30;
    // Display frames of the ending: the boxes fade from the first, the
    // words rise in after the third, the challenge run starts at the last.
    static constexpr int FIRST_BOX_FADE_FRAME = 20;
    static constexpr int BOX_FADE_INTERVAL = 5;
    static constexpr int END_TEXT_FRAME = 30;
    static constexpr int HANDOVER_FRAME = 110;

    static engine::RefPtr<NewTutorial> create();

    // The card a minigame's class is taught with; "invaders" for any class
    // outside the tutorial.
    static std::string instructionName(const Minigame* minigame);
    // The display frame of the ending on which a box's static fades away.
    static int fadeOutFrame(int box) {
        return BOX_FADE_INTERVAL * (box ^ 2) + FIRST_BOX_FADE_FRAME;
    }

    void initGames() override;
    void initInterface() override;
    void endGameEarly() override;
    void manageGames() override;
    // Always the next tutorial minigame, whatever index is asked for.
    void addNewGame(int box, int index) override;
    void justCompletedGame(int box) override;
    void justFailedGame(int box) override;
    std::string stageName() const override { return "tutorial mode"; }

    bool isComplete() const;

    void update(float dt) override;

    int tutorialIndex = 0;
    Text* endText = nullptr;
    bool leaving = false;
    Text* tapToStartText = nullptr;
    engine::Sprite* pauseTriangle = nullptr;

protected:
    NewTutorial() = default;
    // The shared initialisation (the banner), then the tutorial's own start.
    void initTutorial();
    void touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) override;

private:
    void showInstructionsBesideMinigames();
    void hideInstructionsBesideEmptyBoxes();
    void advanceEnding();
    void fadeOutBoxes(int frame);
    void createEndText();
    void placeEndText(int frame);
    void startChallengeRun();
};
