#include "minigames/MinigameBlackboard.h"

#include "common/Helpers.h"

#include <algorithm>

namespace {
enum Kind { ADDITION, SUBTRACTION, MULTIPLICATION, KINDS };

// Terms are drawn from this many whole numbers upwards of the lowest.
constexpr int SUM_TERMS = 14;
constexpr int SUM_LOWEST = 5;
constexpr int DIFFERENCE_ANSWERS = 11;
constexpr int DIFFERENCE_LOWEST = 5;
constexpr int PRODUCT_TERMS = 9;
constexpr int PRODUCT_LOWEST = 2;

// Eight wrong products in ten are a row of the times table off, the kind of
// slip a quick reader makes; the rest are a few units off like other answers.
constexpr int ROW_SLIP_CHANCES = 8;
constexpr int ROW_SLIP_DRAWS = 10;
constexpr int UNIT_SLIP_STEPS = 4;
constexpr int UNIT_SLIP_SIZES = 2;
constexpr int SMALLEST_CANDIDATE = 1;

struct AnswerSlot {
    ClickTarget target;
    engine::Point textAt;
};

// Left to right, top row first; a tap on the middle line goes to the right.
constexpr std::array<AnswerSlot, MinigameBlackboard::CHOICES> ANSWER_SLOTS = {{
    {{.left = 0, .right = 38, .bottom = 42, .top = 74}, {22, 49}},
    {{.left = 38, .right = 77, .bottom = 42, .top = 74}, {56, 49}},
    {{.left = 0, .right = 38, .bottom = 8, .top = 42}, {22, 19}},
    {{.left = 38, .right = 77, .bottom = 8, .top = 42}, {56, 19}},
}};
constexpr engine::Point EQUATION_AT{38, 73};

// The font draws "*" as a times sign.
std::string equation(int a, const char* operation, int b) {
    return toString(a) + operation + toString(b) + " =";
}

// +1 on an odd draw, -1 on an even one.
int randomSign() {
    return randomInt(2) == 1 ? 1 : -1;
}
} // namespace

engine::RefPtr<MinigameBlackboard> MinigameBlackboard::make() {
    return makeMinigame<MinigameBlackboard>();
}

void MinigameBlackboard::setup() {
    addSprite(this, "blackboard_bg", {0, 0}, 0);
    Question question = chooseQuestion();
    std::array<int, CHOICES> answers = chooseWrongCandidates(question);
    correctChoice = randomInt(CHOICES);
    answers[static_cast<size_t>(correctChoice)] = question.answer;

    equationText = addChalkText(question.equation, EQUATION_AT);
    for (size_t slot = 0; slot < ANSWER_SLOTS.size(); ++slot) {
        answerTexts[slot] = addChalkText(toString(answers[slot]), ANSWER_SLOTS[slot].textAt);
        targets[slot] = ANSWER_SLOTS[slot].target;
    }
}

// Nothing moves on the board: it only waits for the answer.
void MinigameBlackboard::advance() {}

void MinigameBlackboard::holdTarget(int target, int /*x*/, int /*y*/) {
    if (finished) {
        return;
    }
    succeeded = target == correctChoice;
    playSfx(succeeded ? "wordsearch_pass" : "wordsearch_miss", false);
    terminate();
}

MinigameBlackboard::Question MinigameBlackboard::chooseQuestion() {
    switch (randomInt(KINDS)) {
    case ADDITION: {
        int a = randomInt(SUM_TERMS) + SUM_LOWEST;
        int b = randomInt(SUM_TERMS) + SUM_LOWEST;
        return {equation(a, " + ", b), a, b, a + b, false};
    }
    case SUBTRACTION: {
        // Drawn from the answer up, so that it is never below the lowest.
        int answer = randomInt(DIFFERENCE_ANSWERS) + DIFFERENCE_LOWEST;
        int b = randomInt(DIFFERENCE_ANSWERS) + DIFFERENCE_LOWEST;
        return {equation(answer + b, " - ", b), answer + b, b, answer, false};
    }
    default: {
        int a = randomInt(PRODUCT_TERMS) + PRODUCT_LOWEST;
        int b = randomInt(PRODUCT_TERMS) + PRODUCT_LOWEST;
        return {equation(a, " * ", b), a, b, a * b, true};
    }
    }
}

// Four different wrong answers, none below the smallest; a draw that breaks
// either rule is drawn again for the same slot.
std::array<int, MinigameBlackboard::CHOICES>
MinigameBlackboard::chooseWrongCandidates(const Question& question) {
    std::array<int, CHOICES> candidates{};
    for (auto slot = candidates.begin(); slot != candidates.end(); ++slot) {
        do {
            *slot = wrongCandidate(question);
        } while (*slot < SMALLEST_CANDIDATE || std::find(candidates.begin(), slot, *slot) != slot);
    }
    return candidates;
}

// Never the answer itself: a row slip moves a product by a whole term, a
// unit slip moves any answer by 1, 2, 3, 4 or 6.
int MinigameBlackboard::wrongCandidate(const Question& question) {
    if (question.isProduct && randomInt(ROW_SLIP_DRAWS) < ROW_SLIP_CHANCES) {
        int rows = randomSign();
        if (randomInt(2) == 0) {
            rows *= 2;
        }
        if (randomInt(2) == 0) {
            return question.b * (question.a + rows);
        }
        return question.a * (question.b + rows);
    }
    int sign = randomSign();
    int size = randomInt(UNIT_SLIP_SIZES) + 1;
    int steps = std::max(randomInt(UNIT_SLIP_STEPS), 1);
    return question.answer + sign * size * steps;
}

Text* MinigameBlackboard::addChalkText(const std::string& text, engine::Point position) {
    engine::RefPtr<Text> chalk = Text::text();
    chalk->hasShadow = false;
    chalk->addText(text, true, 0, 0);
    chalk->setPosition(position);
    addChild(chalk);
    return chalk.get();
}
