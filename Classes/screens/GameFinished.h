#pragma once

#include "engine/Layer.h"
#include "play/GameResults.h"
#include "presentation/Text.h"

#include <map>
#include <string>
#include <vector>

class MultiGame;

// The results screen after a game: "game over!" (or "you were terrible!"),
// the final time and the rounds of each player or the news of a new record,
// each line popping up on its own frame. A touch returns to the main menu
// once the lines have shown.
class GameFinished : public engine::Layer {
public:
    static constexpr int TOUCHABLE_FROM_FRAME = 80;
    // A player who failed this many rounds is told so.
    static constexpr int TERRIBLE_FAILED_ROUNDS = 13;

    // The results of `game` (null shows nothing), laid out and hidden.
    static engine::RefPtr<GameFinished> create(MultiGame* game);

    void makeFromMultiGame(MultiGame* game);

    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    int frameCount = 0;
    // Every result text, in the order it was laid out.
    std::vector<Text*> resultTexts;
    std::map<Text*, int> appearFrame;
    std::map<Text*, float> restY;
    Text* blinkText = nullptr;

private:
    GameFinished() = default;
    void placeContentArea();
    void showResults(const GameResults& results, const std::string& time);
    void addGameOverBlock(const std::string& time, bool newRecord);
    // The block of one player in the two-player results, naming the rounds shown in it.
    void addPlayerBlock(engine::Point at, float rotation, const std::string& time, int passed,
                        int failed);
    engine::Node* addBlock(engine::Point at);
    Text* addResult(engine::Node* block, engine::Point at, int frame);
    void addLabelledLine(engine::Node* block, engine::Point at, int frame, const std::string& label,
                         const std::string& value, bool largeValue);
    void hideResults();
    void advanceResult(Text* text);
    void advanceBlink();
    void returnToMenu();

    bool leaving_ = false;
};
