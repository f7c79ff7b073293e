/*
 * Checks the screen shown after a finished game: which lines of text it builds from the mode's
 * results, on which frame each one appears, and how a touch leads back to the menu. A stub mode
 * carries chosen results and a frame count into GameFinished::create, and the fixture runs the new
 * layer in a GameTestEnvironment. Layout tests may read the screen as soon as it is built, while
 * timing tests step it to a frame counted by the screen itself.
 */
#include "GameTestEnvironment.h"
#include "TextReading.h"
#include "play/MultiGame.h"
#include "screens/GameFinished.h"
#include "screens/MenuScreen.h"

#include <algorithm>

namespace {

// A finished mode that reports whatever results the test gives it.
class FinishedMode : public MultiGame {
public:
    static engine::RefPtr<FinishedMode> create(GameResults results, int frames) {
        engine::RefPtr<FinishedMode> mode(new FinishedMode());
        mode->given = results;
        mode->gameFrames = frames;
        return mode;
    }

    void initGames() override {}
    void initInterface() override {}
    void endGameEarly() override {}
    void manageGames() override {}
    void justCompletedGame(int) override {}
    void justFailedGame(int) override {}
    std::string stageName() const override { return "finished"; }
    GameResults results() const override { return given; }

    GameResults given;

private:
    FinishedMode() = default;
};

// 65 seconds at 30 frames a second: 65 x 30 = 1950, which the screen has to print as 01:05.
constexpr int FRAMES_OF_01_05 = 1950;

class GameFinishedTest : public ::testing::Test {
protected:
    // The returned pointer is borrowed. The local RefPtr ends with this call and the scene started
    // by runLayer keeps the screen alive, so use it only while that scene is still held.
    GameFinished* show(GameResults results) {
        engine::RefPtr<FinishedMode> mode = FinishedMode::create(results, FRAMES_OF_01_05);
        engine::RefPtr<GameFinished> screen = GameFinished::create(mode);
        env.runLayer(screen);
        return screen;
    }

    // Goes forward only: it steps by the difference to the screen's own count, and by 0 if the
    // frame is already reached. A failed ASSERT leaves just this helper, so the calling test
    // carries on.
    void stepTo(GameFinished* screen, int frame) {
        env.stepFrames(frame - screen->frameCount);
        ASSERT_EQ(screen->frameCount, frame);
    }

    // Counts matches since the environment was made, not since the last call. The added space
    // makes the text start at a word, so the line must have something in front of it.
    int traceCount(const std::string& text) const {
        return static_cast<int>(
            std::count_if(env.traceLines().begin(), env.traceLines().end(),
                          [&](const std::string& line) { return line.ends_with(" " + text); }));
    }

    GameTestEnvironment env;
};

struct Line {
    std::string drawn;
    engine::Point position;
    int appears;
};

// Call this before frame 10, because it wants each text hidden and already at its rest position.
// The expected strings are written as drawnCharacters returns them, without spaces.
void expectLines(const GameFinished& screen, const std::vector<Line>& lines) {
    ASSERT_EQ(screen.resultTexts.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Text* text = screen.resultTexts[i];
        EXPECT_EQ(drawnCharacters(*text), lines[i].drawn) << i;
        EXPECT_EQ(text->position(), lines[i].position) << lines[i].drawn;
        EXPECT_EQ(screen.appearFrame.at(text), lines[i].appears) << lines[i].drawn;
        EXPECT_EQ(screen.restY.at(text), lines[i].position.y) << lines[i].drawn;
        EXPECT_FALSE(text->isVisible()) << lines[i].drawn;
    }
}

const GameResults ONE_PLAYER_RECORD{.kind = GameResults::Kind::onePlayer, .newRecord = true};

TEST_F(GameFinishedTest, OnePlayerResultsWithANewRecord) {
    GameFinished* screen = show(ONE_PLAYER_RECORD);
    EXPECT_EQ(traceCount("scene GameFinished"), 1);
    EXPECT_EQ(screen->scaleX(), 3);
    // The margin is (266.67 - 240) / 2 = 13.33, cut to 13 whole game pixels and then scaled by 3
    // to 39. Without the cut it would be 40.
    EXPECT_EQ(screen->position(), (engine::Point{0, 39})) << "3 x trunc((266.67 - 240) / 2)";
    EXPECT_EQ(screen->resultTexts[0]->parent()->position(), (engine::Point{80, 160}));
    expectLines(*screen, {{"gameover!", {0, 0}, 10},
                          {"finaltime", {0, -30}, 30},
                          {"01:05", {0, -50}, 40},
                          {"newrecord!!!", {0, -80}, 60}});
    Text* time = screen->resultTexts[2];
    EXPECT_EQ(time->fontName, "size16");
    EXPECT_EQ(screen->resultTexts[1]->colour, (engine::Color3B{216, 129, 30}));
    EXPECT_EQ(screen->blinkText, screen->resultTexts[3]);
    for (Text* other : {screen->resultTexts[0], screen->resultTexts[1], screen->resultTexts[3]}) {
        EXPECT_EQ(other->fontName, "alphabet") << "only the time is in the large font";
    }
}

TEST_F(GameFinishedTest, EachLineShowsUpThreePixelsLowAndRisesIntoPlace) {
    GameFinished* screen = show(ONE_PLAYER_RECORD);
    Text* label = screen->resultTexts[1];
    stepTo(screen, 29);
    EXPECT_FALSE(label->isVisible());
    // The label rests at y = -30. It appears at -33 on frame 30 and gains a pixel a frame, so it
    // arrives on frame 33.
    for (int rise = 0; rise <= 3; ++rise) {
        stepTo(screen, 30 + rise);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->position(), (engine::Point{0, static_cast<float>(-33 + rise)}));
    }
    stepTo(screen, 45);
    EXPECT_EQ(label->position().y, -30);
    EXPECT_TRUE(screen->resultTexts[2]->isVisible());
    EXPECT_FALSE(screen->resultTexts[3]->isVisible());
}

TEST_F(GameFinishedTest, NewRecordBlinksOnEvenFramesThenStays) {
    GameFinished* screen = show(ONE_PLAYER_RECORD);
    Text* record = screen->resultTexts[3];
    stepTo(screen, 59);
    for (int frame = 60; frame <= 90; ++frame) {
        stepTo(screen, frame);
        EXPECT_EQ(record->isVisible(), frame % 2 == 0) << frame;
    }
    // 91, 93 and 95 are odd, so a text that still blinked would be hidden on them.
    for (int frame = 91; frame <= 95; ++frame) {
        stepTo(screen, frame);
        EXPECT_TRUE(record->isVisible()) << frame;
    }
    EXPECT_EQ(screen->blinkText, nullptr);
}

TEST_F(GameFinishedTest, OnePlayerWithoutRecordAndPartyShowThreeLines) {
    // These screens are not run: create alone sets up texts, rest positions and appear frames, so
    // expectLines can read them before any step.
    for (GameResults results : {GameResults{.kind = GameResults::Kind::onePlayer},
                                GameResults{.kind = GameResults::Kind::party}}) {
        engine::RefPtr<FinishedMode> mode = FinishedMode::create(results, FRAMES_OF_01_05);
        engine::RefPtr<GameFinished> screen = GameFinished::create(mode);
        expectLines(
            *screen,
            {{"gameover!", {0, 0}, 10}, {"finaltime", {0, -30}, 30}, {"01:05", {0, -50}, 40}});
        EXPECT_EQ(screen->blinkText, nullptr);
    }
}

TEST_F(GameFinishedTest, OtherModesShowNothing) {
    engine::RefPtr<GameFinished> none = GameFinished::create(nullptr);
    EXPECT_TRUE(none->resultTexts.empty());
    engine::RefPtr<FinishedMode> mode = FinishedMode::create({}, 0);
    EXPECT_TRUE(GameFinished::create(mode)->resultTexts.empty());
}

// Player 1 (the upper boxes) failed 12 rounds, player 0 failed 13. Each
// block shows the other player's numbers.
TEST_F(GameFinishedTest, TwoPlayerBlocksReadTheOtherPlayersRounds) {
    GameFinished* screen = show(
        {.kind = GameResults::Kind::twoPlayer, .roundsPassed = {7, 21}, .roundsFailed = {13, 12}});
    ASSERT_EQ(screen->resultTexts.size(), 8u);
    // Texts 0 to 3 belong to the lower block and 4 to 7 to the upper one, so the parent of the
    // first text in each group is its block.
    engine::Node* lower = screen->resultTexts[0]->parent();
    engine::Node* upper = screen->resultTexts[4]->parent();
    EXPECT_EQ(lower->position(), (engine::Point{80, 95}));
    EXPECT_EQ(lower->rotation(), 0);
    EXPECT_EQ(upper->position(), (engine::Point{80, 145}));
    EXPECT_EQ(upper->rotation(), 180);
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[0]), "gameover!") << "12 failed rounds";
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[4]), "youwereterrible!") << "13 failed rounds";
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[2]), "roundspassed21");
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[3]), "roundsfailed12");
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[6]), "roundspassed7");
    EXPECT_EQ(drawnCharacters(*screen->resultTexts[7]), "roundsfailed13");

    const int frames[] = {10, 30, 40, 50};
    const engine::Point at[] = {{0, 0}, {-10, -30}, {25, -55}, {25, -68}};
    // Both blocks share one local layout, hence i % 4: text 6 is checked like text 2, for frame 40
    // and (25, -55). Only the parent's position and rotation set the upper block apart.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(screen->appearFrame.at(screen->resultTexts[i]), frames[i % 4]) << i;
        EXPECT_EQ(screen->resultTexts[i]->position(), at[i % 4]) << i;
    }
}

TEST_F(GameFinishedTest, LabelsEndTenPixelsLeftAndValuesStartTenPixelsRight) {
    GameFinished* screen = show(
        {.kind = GameResults::Kind::twoPlayer, .roundsPassed = {7, 21}, .roundsFailed = {13, 12}});
    Text* passed = screen->resultTexts[2];
    // The 12 letters of "roundspassed" and the 2 digits of 21 make 14, so index 11 is the last
    // letter and 12 the first digit.
    ASSERT_EQ(passed->bounces.size(), 14u);
    const Text::BounceInfo& lastLabelLetter = passed->bounces[11];
    const Text::BounceInfo& firstDigit = passed->bounces[12];
    // The label's right edge plus its letter spacing falls on x = 0 of the text, and the value
    // starts at x = 10.
    EXPECT_EQ(lastLabelLetter.glyph->position().x + lastLabelLetter.glyph->contentSize().width +
                  static_cast<float>(passed->letterSpacing),
              0);
    EXPECT_EQ(lastLabelLetter.glyph->colour(), (engine::Color3B{216, 129, 30}));
    EXPECT_EQ(firstDigit.glyph->position().x, 10);
    EXPECT_EQ(firstDigit.glyph->colour(), (engine::Color3B{255, 255, 255}));
    Text* time = screen->resultTexts[1];
    EXPECT_EQ(time->fontName, "size16") << "the time follows its label in the large font";
}

TEST_F(GameFinishedTest, TouchReturnsToTheMainMenuFromFrameEighty) {
    GameFinished* screen = show(ONE_PLAYER_RECORD);
    // A touch on frame 79 is dropped, not stored: stepping on to frame 80 still leaves the menu
    // unopened.
    stepTo(screen, 79);
    env.tap(0, 240, 400);
    env.stepFrames(1);
    EXPECT_EQ(traceCount("scene MenuScreen"), 0);
    ASSERT_EQ(screen->frameCount, 80);
    env.tap(0, 240, 400);
    EXPECT_EQ(traceCount("scene MenuScreen"), 1);
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    // Calls the handler directly, past the touch dispatch, so the handler itself has to ignore a
    // repeat during the fade.
    screen->onTouchesBegan({});
    EXPECT_EQ(traceCount("scene MenuScreen"), 1) << "further touches are not handled";
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isUpdateScheduled());
    env.stepFrames(30);
    auto* menu = dynamic_cast<MenuScreen*>(env.scene()->children().at(0).get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuType(), menuMain);
}

} // namespace
