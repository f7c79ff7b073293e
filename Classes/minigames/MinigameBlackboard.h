#pragma once

#include "minigames/Minigame.h"
#include "presentation/Text.h"

#include <array>
#include <string>

// A sum, a difference or a product chalked on a blackboard with four answers
// under it. The first tap on an answer decides: the right one wins, any
// other loses, and the minigame ends there and then.
class MinigameBlackboard : public Minigame {
public:
    static constexpr int CHOICES = 4;

    static engine::RefPtr<MinigameBlackboard> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // The answer slot holding the right result.
    int correctChoice = 0;
    Text* equationText = nullptr;
    std::array<Text*, CHOICES> answerTexts{};

private:
    struct Question {
        std::string equation;
        int a = 0;
        int b = 0;
        int answer = 0;
        bool isProduct = false;
    };

    static Question chooseQuestion();
    static std::array<int, CHOICES> chooseWrongCandidates(const Question& question);
    static int wrongCandidate(const Question& question);
    Text* addChalkText(const std::string& text, engine::Point position);
};
