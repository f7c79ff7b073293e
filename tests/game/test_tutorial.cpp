/*
 * Drives NewTutorial from its banner through play to the hand-over, replacing the minigames with
 * scripted ones so that success, failure and timing are under control. ScriptedTutorial overrides
 * createMinigame, records the requested indices and asks a factory that a test may install. The
 * fixture steps display frames, reads the trace lines and looks directly into the entries,
 * containers and counters of the running game. Some tests set tutorialIndex or gameFrames by hand
 * to reach a late stage without playing up to it. Where a loop sound or a card matters, the real
 * minigames from the catalogue are used.
 */
#include "GameTestEnvironment.h"
#include "OneScreenModeTest.h"
#include "TestMinigame.h"
#include "TextReading.h"
#include "common/ScreenSizing.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "play/MinigameContainer.h"
#include "play/NewTutorial.h"
#include "play/OnePlayerMultiGame.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"
#include "screens/MenuScreen.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace {

// The tutorial with its minigames made by the test: a TestMinigame for
// every index unless the test gives a factory.
class ScriptedTutorial : public NewTutorial {
public:
    // Initialises after construction, when the object is complete, so virtual calls made during
    // initTutorial reach the overrides of this class. They would not from a base constructor.
    static engine::RefPtr<ScriptedTutorial> create() {
        engine::RefPtr<ScriptedTutorial> tutorial(new ScriptedTutorial());
        tutorial->initTutorial();
        return tutorial;
    }

    std::function<engine::RefPtr<Minigame>(int index)> factory;
    std::vector<int> createdIndices;

protected:
    engine::RefPtr<Minigame> createMinigame(int index) override {
        // Recorded before the factory runs, so a request counts even if the factory returns null,
        // and the list already contains the new index while the factory is running.
        createdIndices.push_back(index);
        if (factory) {
            return factory(index);
        }
        return TestMinigame::make();
    }

private:
    ScriptedTutorial() = default;
};

// A minigame that ends on its first frame with the given result, so a whole sequence passes
// quickly.
engine::RefPtr<Minigame> endingAtOnce(bool success) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    minigame->succeedsInSetup = success;
    minigame->terminateOnFrame = 1;
    return minigame;
}

class TutorialTest : public OneScreenModeTest<ScriptedTutorial> {
protected:
    static constexpr float GAME_HEIGHT = WINDOW_HEIGHT / SCALE;

    // Steps display frames until `done` holds; false if it never does.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step. Conditions may therefore record what they see between
        // frames.
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            env.stepFrames(1);
        }
        return done();
    }

    std::vector<std::string> tracedWords(const std::string& prefix) const {
        std::vector<std::string> words;
        for (const std::string& line : env.traceLines()) {
            // Drops the first word of the trace line. If there is no space, find returns npos and
            // adding 1 wraps to 0, so the whole line is kept.
            std::string rest = line.substr(line.find(' ') + 1);
            if (rest.starts_with(prefix)) {
                words.push_back(rest);
            }
        }
        return words;
    }

    MinigameContainer* box(int index) const { return game->entries[index].container; }
};

TEST_F(TutorialTest, BannerReadsTutorialModeAndTheBoxesTakeTheTutorialLayout) {
    EXPECT_EQ(tracedWords("scene"), (std::vector<std::string>{"scene NewTutorial"}));
    // Compares the width drawn with the width of the expected words; the letters themselves are
    // not read back.
    EXPECT_EQ(game->stageHeader->title->penX, game->stageHeader->title->measureX("tutorial mode"));
    game->finishStageHeader();
    for (int i = 0; i < MultiGame::BOX_COUNT; ++i) {
        EXPECT_EQ(box(i)->position(), ScreenSizing::getPositionOfMinigameTutorial(i));
        EXPECT_EQ(box(i)->isCornerBoxOnLeftHandSide(), i % 2 == 0);
    }
    // Anchored by its top left corner to the top left of the screen, in design points.
    EXPECT_EQ(game->pauseTriangle->position(), (engine::Point{0, GAME_HEIGHT}));
    EXPECT_EQ(game->pauseTriangle->anchorPoint(), (engine::Point{0, 1}));
}

TEST_F(TutorialTest, CornerTapStartsPlayFirstAndOpensThePauseMenuAfter) {
    // Stops one frame short of the banner's end, so the same tap can be tried in three states:
    // ignored under the banner, starting play, then opening the pause menu.
    env.stepFrames(StageHeader::DURATION - 1);
    env.tap(0, 30, 30);
    EXPECT_FALSE(game->started) << "the banner is still up";
    env.stepFrames(1);
    ASSERT_EQ(game->stageHeader, nullptr);
    ASSERT_NE(game->tapToStartText, nullptr);
    // The read-back text has no spaces, as a space produces no sprite.
    EXPECT_EQ(drawnCharacters(*game->tapToStartText), "taptostart");

    env.tap(0, 30, 30);
    EXPECT_TRUE(game->started);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(game->tapToStartText, nullptr);
    EXPECT_EQ(env.audio().timesPlayed("tap_to_start"), 1);

    env.tap(0, 30, 30);
    EXPECT_TRUE(game->isPaused());
}

TEST_F(TutorialTest, CompletedMinigamesStepThroughTheSequenceInOrder) {
    startPlay();
    // Installed after play has started but before a minigame is requested.
    game->factory = [](int) { return endingAtOnce(true); };
    ASSERT_TRUE(stepUntil([&] { return game->isComplete(); }));
    EXPECT_EQ(game->createdIndices,
              std::vector<int>(TUTORIAL_SEQUENCE.begin(), TUTORIAL_SEQUENCE.end()));
    EXPECT_EQ(tracedWords("tutorial"),
              (std::vector<std::string>{"tutorial 1", "tutorial 2", "tutorial 3", "tutorial 4",
                                        "tutorial 5", "tutorial 6"}));
    env.stepFrames(300);
    EXPECT_EQ(game->createdIndices.size(), TUTORIAL_SEQUENCE.size()) << "nothing after the sixth";
}

TEST_F(TutorialTest, FailedMinigameIsOfferedAgainOnlyOnceEveryBoxIsEmptyAndCooledDown) {
    startPlay();
    bool boxesWereReady = true;
    game->factory = [&](int) {
        for (const MultiGame::MinigameEntry& entry : game->entries) {
            // Runs at the moment a minigame is requested, when the boxes must still be in their
            // waiting state. Combining with &= makes a single violation stick through the later
            // requests.
            boxesWereReady &= !entry.minigame && entry.emptyCooldown <= 0 &&
                              !entry.container->flickerSprite->isVisible();
        }
        return endingAtOnce(false);
    };
    ASSERT_TRUE(stepUntil([&] { return game->createdIndices.size() == 4; }));
    // The first step of the sequence is index 0. A failure leaves tutorialIndex alone, so the same
    // minigame is asked for four times.
    EXPECT_EQ(game->createdIndices, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(game->tutorialIndex, 0);
    EXPECT_TRUE(boxesWereReady) << "a minigame arrived while a box was flickering or cooling down";
}

TEST_F(TutorialTest, NoMinigameWhileABoxIsCoolingDownOrBeforeGameFrameThirty) {
    startPlay();
    // manageGames is called directly, so no frame passes and each step changes one condition:
    // first the frame count is one short, then a box other than the first is cooling down, and
    // last both conditions are met.
    game->gameFrames = 29;
    game->manageGames();
    EXPECT_TRUE(game->createdIndices.empty());
    game->gameFrames = 30;
    game->entries[3].emptyCooldown = 1;
    game->manageGames();
    EXPECT_TRUE(game->createdIndices.empty());
    game->entries[3].emptyCooldown = 0;
    game->manageGames();
    EXPECT_EQ(game->createdIndices.size(), 1u);
}

class InstructionCardTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(InstructionCardTest, ShowsInThePartnerBoxAndHidesWhenThatBoxEmpties) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "the cards are not built";
    }
    int minigameBox = GetParam();
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3, the two boxes of one row.
    int partner = minigameBox ^ 1;
    startPlay();
    game->factory = [](int) {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        minigame->terminateOnFrame = 20;
        minigame->succeedsInSetup = true;
        return minigame;
    };
    game->addNewGame(minigameBox, -1);
    for (int i = 0; i < MultiGame::BOX_COUNT; ++i) {
        EXPECT_EQ(box(i)->isShowingTutorialInstructions(), i == partner) << "box " << i;
    }
    // A TestMinigame has no card of its own, so the one for invaders is expected.
    EXPECT_EQ(box(partner)->instructionsSprite->displayFrame(),
              engine::SpriteFrameCache::shared().spriteFrameByName("tutorial_invaders"));

    bool hiddenTooEarly = false;
    // Looks at the card after each frame for as long as the minigame is in its box, and stops at
    // the first frame that finds the box empty. By then hiding must have begun; the four frames
    // below let it finish.
    ASSERT_TRUE(stepUntil([&] {
        if (game->entries[minigameBox].minigame) {
            hiddenTooEarly |= box(partner)->hidingInstructions;
            return false;
        }
        return true;
    }));
    EXPECT_FALSE(hiddenTooEarly) << "the card went while its minigame was still in the box";
    EXPECT_TRUE(box(partner)->hidingInstructions);
    env.stepFrames(4);
    EXPECT_FALSE(box(partner)->isShowingTutorialInstructions());
}

INSTANTIATE_TEST_SUITE_P(Boxes, InstructionCardTest, ::testing::Values(0, 1, 2, 3));

TEST(TutorialInstructions, NamedAfterTheClassWithInvadersForAnyOther) {
    const std::array<const char*, 6> names{"invaders",   "zombies", "flasks",
                                           "helicopter", "island",  "simon"};
    for (size_t k = 0; k < TUTORIAL_SEQUENCE.size(); ++k) {
        engine::RefPtr<Minigame> minigame = minigameByIndex(TUTORIAL_SEQUENCE[k]);
        // A null minigame also yields the invaders name, which would match at position 0 and hide
        // a missing catalogue entry, so it is reported here instead.
        if (!minigame) {
            ADD_FAILURE() << "index " << TUTORIAL_SEQUENCE[k] << " is not in the catalogue";
            continue;
        }
        EXPECT_EQ(NewTutorial::instructionName(minigame), names[k]);
    }
    EXPECT_EQ(NewTutorial::instructionName(TestMinigame::make()), "invaders");
    EXPECT_EQ(NewTutorial::instructionName(nullptr), "invaders");
}

TEST_F(TutorialTest, RealMinigameGetsItsOwnCard) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "the cards are not built";
    }
    startPlay();
    game->factory = [](int index) { return minigameByIndex(index); };
    // Step 3 of the sequence is catalogue index 14, the helicopter. Placed in box 2, it shows its
    // card in box 3.
    game->tutorialIndex = 3;
    game->addNewGame(2, -1);
    EXPECT_EQ(game->entries[2].catalogueIndex, 14);
    ASSERT_TRUE(box(3)->isShowingTutorialInstructions());
    EXPECT_EQ(box(3)->instructionsSprite->displayFrame(),
              engine::SpriteFrameCache::shared().spriteFrameByName("tutorial_helicopter"));
}

TEST_F(TutorialTest, EndingWaitsWhileThePauseMenuIsOpen) {
    startPlay();
    // Six is one past the last step, so the ending begins with the next frame.
    game->tutorialIndex = 6;
    env.stepFrames(10);
    EXPECT_EQ(game->framesSinceGameOver, 10);
    game->openPauseMenu();
    env.stepFrames(40);
    // The words appear at frame 31 of the ending. If the count went on under the menu it would
    // reach 50, and endText would exist.
    EXPECT_EQ(game->framesSinceGameOver, 10);
    EXPECT_EQ(game->endText, nullptr);
    game->closePauseMenu();
    env.stepFrames(1);
    EXPECT_EQ(game->framesSinceGameOver, 11);
}

struct EndTextCase {
    int frame;
    float y;
    int opacity;
};

TEST_F(TutorialTest, EndingFadesTheBoxesRaisesTheWordsAndHandsOverAtFrame110) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "the font is not built";
    }
    startPlay();
    game->tutorialIndex = 6;
    const float middle = GAME_HEIGHT / 2;
    // The text drifts by (n - 80) / 4 points from the middle, rounded down, and over ten frames it
    // also slides in from 50 below and later out to 50 above. At frame 35 half the slide remains:
    // 50 * 0.25 = 12.5 below, with a drift of -12. Opacity follows the same ten frames linearly:
    // one tenth of 255 is 25 at frame 31, one half is 127.
    const std::map<int, EndTextCase> textAt{{31, {31, middle - 50 * 0.81f - 13, 25}},
                                            {35, {35, middle - 12.5f - 12, 127}},
                                            {40, {40, middle - 10, 255}},
                                            {110, {110, middle + 7, 255}},
                                            {115, {115, middle + 8 + 12.5f, 127}},
                                            {120, {120, middle + 10 + 50, 0}}};
    std::map<int, int> fadeFrameOfBox;
    // Zero stands for not yet seen, which works because the ending counts from 1.
    int handoverFrame = 0;
    for (int n = 1; n <= 120; ++n) {
        env.stepFrames(1);
        ASSERT_EQ(game->framesSinceGameOver, n);
        for (int i = 0; i < MultiGame::BOX_COUNT; ++i) {
            // Keeps the first frame at which a box is seen fading, since the flag may stay set
            // afterwards.
            if (box(i)->fadingOut && !fadeFrameOfBox.contains(i)) {
                fadeFrameOfBox[i] = n;
            }
        }
        EXPECT_EQ(game->endText != nullptr, n >= 31) << n;
        // The new scene is traced at 110, yet the old game must go on counting to 120 so that its
        // words can finish fading out during the change.
        if (!handoverFrame && !tracedWords("scene OnePlayerMultiGame").empty()) {
            handoverFrame = n;
        }
        if (auto it = textAt.find(n); it != textAt.end()) {
            EXPECT_FLOAT_EQ(game->endText->position().x, 80) << n;
            EXPECT_NEAR(game->endText->position().y, it->second.y, 1e-3) << n;
            EXPECT_EQ(game->endText->glyphs.front()->opacity(), it->second.opacity) << n;
        }
    }
    EXPECT_EQ(fadeFrameOfBox, (std::map<int, int>{{2, 20}, {3, 25}, {0, 30}, {1, 35}}));
    EXPECT_EQ(drawnCharacters(*game->endText), "awesome!tutorialcomplete!");
    EXPECT_EQ(handoverFrame, 110);
    env.stepFrames(30);
    // More frames must not trigger a second hand-over; afterwards the new game is the scene's only
    // child.
    EXPECT_EQ(tracedWords("scene OnePlayerMultiGame").size(), 1u);
    ASSERT_EQ(env.scene()->children().size(), 1u);
    EXPECT_NE(dynamic_cast<OnePlayerMultiGame*>(env.scene()->children()[0].get()), nullptr);
}

struct LoopCase {
    int tutorialIndex;
    const char* loop;
    // The helicopter chops only while a finger is held.
    bool holdFinger;
};

class EndGameTest : public TutorialTest, public ::testing::WithParamInterface<LoopCase> {};

bool anyLoopSounding(engine::RecordingAudioDevice& audio) {
    // The recorded calls include sounds that have already stopped, so each looping effect is also
    // checked for still playing.
    return std::any_of(audio.calls().begin(), audio.calls().end(), [&](const auto& call) {
        return call.kind == engine::RecordingAudioDevice::Kind::PlayEffect && call.loop &&
               audio.isPlaying(call.id);
    });
}

TEST_P(EndGameTest, ReturnsToTheOnePlayerMenuWithNoLoopSounding) {
    const LoopCase& c = GetParam();
    startPlay();
    game->factory = [](int index) { return minigameByIndex(index); };
    game->tutorialIndex = c.tutorialIndex;
    game->addNewGame(0, -1);
    ASSERT_NE(game->entries[0].minigame, nullptr) << "not in the catalogue";
    // The static has to clear first, so that the touch below arrives when the minigame is in view.
    ASSERT_TRUE(stepUntil([&] { return !box(0)->isObscuredByTvFlicker(); }, 30));
    if (c.holdFinger) {
        // Half a box of 77 x 90 to the right and up gives the centre. Touches use window pixels
        // with y running down, hence the scaling and the flip.
        engine::Point centre = box(0)->position() + engine::Point{38, 45};
        env.touchBegan(1, centre.x * SCALE, WINDOW_HEIGHT - centre.y * SCALE);
    }
    ASSERT_TRUE(stepUntil([&] { return env.audio().timesPlayed(c.loop) > 0; }, 60));
    ASSERT_TRUE(anyLoopSounding(env.audio()));

    engine::Director::shared().handleBackKey();
    ASSERT_TRUE(game->isPaused());
    tapAt(80, game->pauseMenu->endGameText->position().y + 7);
    env.stepFrames(PauseMenu::CHOSEN_BLINK_FRAMES + 1);
    EXPECT_TRUE(game->leaving);
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    // The old scene is still shown during the transition, so its loop may go on; silence is
    // required only after the menu has taken over.
    EXPECT_TRUE(anyLoopSounding(env.audio())) << "the minigame is still in its box";
    env.stepFrames(30);

    ASSERT_EQ(env.scene()->children().size(), 1u);
    auto* menu = dynamic_cast<MenuScreen*>(env.scene()->children()[0].get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuType(), menuOnePlayer);
    EXPECT_EQ(tracedWords("scene MenuScreen").size(), 1u);
    EXPECT_FALSE(anyLoopSounding(env.audio()));
}

// Steps 3 and 4 of the sequence are the helicopter and the island; each is paired with the loop it
// is expected to start.
INSTANTIATE_TEST_SUITE_P(Loops, EndGameTest,
                         ::testing::Values(LoopCase{3, "helicopter_chopping", true},
                                           LoopCase{4, "island_waterflow", false}));

} // namespace
