/*
 * Tests the arithmetic minigame by reading its sum and four answers back from the drawn glyphs, so
 * what is checked is what the player sees and not just the stored values. Tests that care which
 * board comes up call srand48() before building the driver, since the board is drawn during
 * set-up; the rest read correctChoice and work with any board. A tap settles the game at once,
 * without waiting for a step. The sound log belongs to the environment and outlives a driver,
 * which is why loops that build several clear it each time round.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "minigames/MinigameBlackboard.h"
#include "minigames/MinigameCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int BLACKBOARD_INDEX = 9;
// One point inside each answer slot, and one on no slot at all.
constexpr std::array<engine::Point, MinigameBlackboard::CHOICES> SLOT_POINTS = {
    {{20, 55}, {56, 55}, {20, 25}, {56, 25}}};

// What the board shows, read back from the glyphs the player sees.
struct Board {
    int a = 0;
    char operation = '?';
    int b = 0;
    std::array<int, MinigameBlackboard::CHOICES> answers{};

    // Anything other than + or - is worked out as a product, the '?' default included, so
    // `operation` must be filled in before this is called.
    int result() const {
        switch (operation) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        default:
            return a * b;
        }
    }
};

class BlackboardTest : public GameTest {
protected:
    // The cast is unchecked, so the driver must hold the minigame made from BLACKBOARD_INDEX.
    static MinigameBlackboard& blackboard(MinigameDriver& driver) {
        return static_cast<MinigameBlackboard&>(driver.minigame());
    }

    // The characters of a text, spaces left out (they have no glyph).
    static std::string readText(const Text* text) {
        std::string read;
        // A glyph keeps no character, only a frame, so each is compared with the frame of every
        // character a board can use. One that matches none leaves nothing in the result.
        for (const engine::Sprite* glyph : text->glyphs) {
            for (char c : std::string("0123456789+-*=")) {
                if (glyph->displayFrame() == text->spriteFrameForCharacter(c)) {
                    read += c;
                }
            }
        }
        return read;
    }

    // For "27-13=" the operator is found at position 2, giving 27 from the part before it and 13
    // from "13=", as stoi() stops at the equals sign. The operands are positive, so the first sign
    // found is the operator.
    static Board readBoard(const MinigameBlackboard& game) {
        Board board;
        std::string equation = readText(game.equationText);
        size_t operation = equation.find_first_of("+-*");
        EXPECT_NE(operation, std::string::npos) << equation;
        EXPECT_EQ(equation.back(), '=') << equation;
        board.a = std::stoi(equation.substr(0, operation));
        board.operation = equation[operation];
        board.b = std::stoi(equation.substr(operation + 1));
        for (size_t slot = 0; slot < board.answers.size(); ++slot) {
            board.answers[slot] = std::stoi(readText(game.answerTexts[slot]));
        }
        return board;
    }

    // Leaves the finger down; a test that taps again has to call fingerRelease() in between.
    static void tapSlot(Minigame& game, int slot) {
        engine::Point at = SLOT_POINTS[static_cast<size_t>(slot)];
        game.fingerHold(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // Counts both verdict sounds together, so 0 means no answer was judged and 1 means exactly one
    // was.
    int soundsPlayed() {
        return env.audio().timesPlayed("wordsearch_pass") +
               env.audio().timesPlayed("wordsearch_miss");
    }
};

TEST_F(BlackboardTest, TappingTheRightAnswerWinsAtOnceWithThePassSound) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
    MinigameBlackboard& game = blackboard(driver);
    driver.stepFrames(40);
    Board board = readBoard(game);
    EXPECT_EQ(board.answers[static_cast<size_t>(game.correctChoice)], board.result());

    tapSlot(game, game.correctChoice);
    EXPECT_TRUE(game.finished);
    EXPECT_TRUE(game.succeededWhenFinished());
    // Still 40 after the tap: the verdict came from the finger event itself and not from a later
    // frame.
    EXPECT_EQ(game.frameCount, 40);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_pass"), 1);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 0);
    // The box keeps stepping it while the static covers it.
    driver.stepFrames(10);
    EXPECT_TRUE(game.succeededWhenFinished());
}

TEST_F(BlackboardTest, TappingAWrongAnswerLosesAtOnceWithTheMissSound) {
    srand48(4);
    MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
    MinigameBlackboard& game = blackboard(driver);
    driver.stepFrames(5);
    // The next slot round is always a wrong one; the remainder takes slot 3 back to 0.
    tapSlot(game, (game.correctChoice + 1) % MinigameBlackboard::CHOICES);
    EXPECT_TRUE(game.finished);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 1);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_pass"), 0);
}

// The limit itself is still playing time, and the game finishes on the frame after it. Silence
// tells this loss apart from a wrong answer.
TEST_F(BlackboardTest, NotAnsweringLosesWhenTheTimeRunsOutWithoutASound) {
    MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
    Minigame& game = driver.minigame();
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(soundsPlayed(), 0);
}

// Both orders are needed: a late wrong tap must not spoil a win, and a late right tap must not
// rescue a loss.
TEST_F(BlackboardTest, ASecondTapAfterTheVerdictChangesNothing) {
    for (bool firstRight : {true, false}) {
        SCOPED_TRACE(firstRight ? "won first" : "lost first");
        MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
        MinigameBlackboard& game = blackboard(driver);
        int right = game.correctChoice;
        // Two slots on is the other answer in the same column, such as 0 and 2, and never the
        // right one.
        int wrong = (right + 2) % MinigameBlackboard::CHOICES;
        tapSlot(game, firstRight ? right : wrong);
        game.fingerRelease();
        tapSlot(game, firstRight ? wrong : right);
        EXPECT_EQ(game.succeeded, firstRight);
        EXPECT_EQ(game.succeededWhenFinished(), firstRight);
        EXPECT_EQ(soundsPlayed(), 1);
        // Without this the second round would count the first round's sound too and see 2.
        env.audio().clearCalls();
    }
}

struct TapCase {
    int x;
    int y;
    // The slot the tap answers, or -1 for none.
    int slot;
};

// The cases sit on the slots' outermost pixels. The columns part between x 37 and 38 and the rows
// between y 41 and 42, so 37,41 is slot 2 while 38,42 is slot 1. The rows end at y 8 and 73, and a
// tap at 7 or 74 answers nothing.
TEST_F(BlackboardTest, ATapAnswersTheSlotItFallsInAndNothingOutsideThem) {
    const TapCase cases[] = {
        {0, 42, 0}, {37, 73, 0}, {38, 42, 1},  {76, 73, 1},  {0, 8, 2},   {37, 41, 2},
        {38, 8, 3}, {76, 41, 3}, {20, 74, -1}, {56, 89, -1}, {20, 7, -1}, {56, 0, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.x << "," << c.y);
        MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
        MinigameBlackboard& game = blackboard(driver);
        if (c.slot < 0) {
            game.fingerHold(c.x, c.y);
            EXPECT_FALSE(game.finished);
            EXPECT_EQ(soundsPlayed(), 0);
            // The player may still answer.
            game.fingerRelease();
            // A tap outside the slots must not use up the player's one answer, so the right one
            // still wins afterwards.
            tapSlot(game, game.correctChoice);
            EXPECT_TRUE(game.succeededWhenFinished());
        } else {
            // The tap decides for whichever slot it lands in: make that one right.
            game.correctChoice = c.slot;
            game.fingerHold(c.x, c.y);
            EXPECT_TRUE(game.finished);
            EXPECT_TRUE(game.succeededWhenFinished());
        }
        env.audio().clearCalls();
    }
}

TEST_F(BlackboardTest, TheSumAndAnswersAreChalkedWhereThePlayerLooksForThem) {
    MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
    MinigameBlackboard& game = blackboard(driver);
    const std::array<engine::Point, MinigameBlackboard::CHOICES> answerPositions = {
        {{22, 49}, {56, 49}, {22, 19}, {56, 19}}};
    // Gathers the sum and the answers so that the checks on parent, shadow and centring apply to
    // all five texts.
    std::vector<Text*> texts = {game.equationText};
    texts.insert(texts.end(), game.answerTexts.begin(), game.answerTexts.end());
    EXPECT_EQ(game.equationText->position(), (engine::Point{38, 73}));
    for (size_t slot = 0; slot < answerPositions.size(); ++slot) {
        EXPECT_EQ(game.answerTexts[slot]->position(), answerPositions[slot]);
    }
    for (Text* text : texts) {
        EXPECT_EQ(text->parent(), &game);
        EXPECT_FALSE(text->hasShadow);
        EXPECT_EQ(text->glyphs.size(), text->bounces.size());
        // Centred on its point: the glyphs start half the width to the left.
        EXPECT_FLOAT_EQ(text->glyphs.front()->position().x, static_cast<float>(-(text->penX / 2)));
    }
}

// Over many boards: the answer is in its slot once, the other three are
// wrong, different, never below 1 and off by the slips a player would make.
TEST_F(BlackboardTest, EveryBoardShowsFourDifferentPositiveNumbersAndTheAnswerOnce) {
    // One counter each for sums, differences and products, in that order.
    std::array<int, 3> kindsSeen{};
    for (long seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
        MinigameBlackboard& game = blackboard(driver);
        Board board = readBoard(game);
        int answer = board.result();
        ASSERT_GE(game.correctChoice, 0);
        ASSERT_LT(game.correctChoice, MinigameBlackboard::CHOICES);
        // The count of 1 on the next line rules out a second right answer, which would lose the
        // game for a player who had worked it out correctly.
        EXPECT_EQ(board.answers[static_cast<size_t>(game.correctChoice)], answer);
        EXPECT_EQ(std::count(board.answers.begin(), board.answers.end(), answer), 1);
        std::array<int, MinigameBlackboard::CHOICES> sorted = board.answers;
        std::sort(sorted.begin(), sorted.end());
        // Equal numbers stand side by side once sorted, so finding no adjacent pair means all four
        // differ. The front is then the smallest, and checking it alone covers the rest.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_GE(sorted.front(), 1);

        switch (board.operation) {
        case '+':
            ++kindsSeen[0];
            EXPECT_TRUE(board.a >= 5 && board.a <= 18 && board.b >= 5 && board.b <= 18);
            break;
        case '-':
            ++kindsSeen[1];
            // For a difference the limits apply to the answer and the number taken away, not to
            // the first number, which can therefore reach 30: in 27-13 the answer 14 and the 13
            // are both in range.
            EXPECT_TRUE(answer >= 5 && answer <= 15 && board.b >= 5 && board.b <= 15);
            break;
        default:
            ++kindsSeen[2];
            EXPECT_EQ(board.operation, '*');
            EXPECT_TRUE(board.a >= 2 && board.a <= 10 && board.b >= 2 && board.b <= 10);
            break;
        }
        // A wrong answer may be off by 1, 2, 3, 4 or 6, or in a product by one or two rows of the
        // table. For 5*7, 39 is off by 4 and 49 by 14, which is twice 7. An error of 5 passes only
        // when a factor accounts for it.
        for (int shown : board.answers) {
            int off = std::abs(shown - answer);
            bool unitSlip = off == 1 || off == 2 || off == 3 || off == 4 || off == 6;
            bool rowSlip = board.operation == '*' && (off == board.a || off == 2 * board.a ||
                                                      off == board.b || off == 2 * board.b);
            EXPECT_TRUE(shown == answer || unitSlip || rowSlip) << shown << " for " << answer;
        }
    }
    // An even split of 600 boards would give 200 of each kind, so more than 100 leaves room for
    // chance but catches a kind that hardly comes up.
    for (int seen : kindsSeen) {
        EXPECT_GT(seen, 100);
    }
}

struct SeededBoard {
    long seed;
    std::string equation;
    std::array<int, MinigameBlackboard::CHOICES> answers;
    int correctChoice;
    // The stream's next number once the board is chalked: no draw more, none less.
    long nextDraw;
};

// Worked out from the lrand48 stream by the board's rules, apart from this code, so that
// replays of old games keep showing the same boards.
TEST_F(BlackboardTest, TheBoardIsDrawnFromTheRandomStreamInAFixedOrder) {
    // Each row fixes the whole chain for one seed. Seed 1 gives 14 in slot 2, with 20, 12 and 16
    // off by 6, 2 and 2. In seed 87 the answer 10 is in slot 0, and 15 is a row slip of 5.
    const SeededBoard cases[] = {
        // Two unit slips of 13 drawn again as duplicates.
        {1, "27-13=", {20, 12, 14, 16}, 2, 14125900},
        {6, "14+12=", {24, 26, 27, 25}, 1, 529627352},
        {5, "5*7=", {39, 49, 21, 35}, 3, 616313354},
        // A row slip to 0 and several duplicates drawn again.
        {87, "5*2=", {10, 15, 14, 11}, 0, 2057974053},
    };
    for (const SeededBoard& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        srand48(c.seed);
        MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
        MinigameBlackboard& game = blackboard(driver);
        // This itself takes a number from the stream, so it must stay directly after set-up. It
        // catches an added or dropped draw even when the board comes out the same; the next case
        // seeds again, so nothing carries over.
        EXPECT_EQ(lrand48(), c.nextDraw);
        EXPECT_EQ(readText(game.equationText), c.equation);
        EXPECT_EQ(readBoard(game).answers, c.answers);
        EXPECT_EQ(game.correctChoice, c.correctChoice);
    }
}

TEST_F(BlackboardTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    // Seeds before each driver so that a file name stands for the same board on every run:
    // blackboard_1.png shows 27-13 and blackboard_5.png shows 5*7.
    for (long seed : {1, 2, 5}) {
        srand48(seed);
        MinigameDriver driver(minigameByIndex(BLACKBOARD_INDEX));
        EXPECT_TRUE(writeMinigamePicture(env, &driver.minigame(), 4,
                                         "blackboard_" + std::to_string(seed) + ".png"));
    }
}

} // namespace
