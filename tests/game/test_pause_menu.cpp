/*
 * Drives the pause menu with taps and display frames and checks what it does to the game under it.
 * The fixture starts a host game, opens its menu and keeps a raw pointer to it. A tap on a text
 * row sets the menu's choice, the chosen text blinks, and one frame after the blink the menu is
 * gone and the host plays on or has been ended early. The two toggles bypass that path and change
 * SavedData at once. A second, parameterised fixture opens the menu in real modes while their
 * banner still runs.
 */
#include "GameTestEnvironment.h"
#include "TestMultiGame.h"
#include "TextReading.h"
#include "common/SavedData.h"
#include "play/ModeLauncher.h"
#include "play/MultiGame.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"
#include "screens/MenuScreen.h"

#include <algorithm>

namespace {

using MusicState = engine::RecordingAudioDevice::MusicState;

// A window of 320 x 480 pixels: 160 x 240 game pixels at scale 2.
class PauseMenuTest : public ::testing::Test {
protected:
    static constexpr float SCALE = 2;
    static constexpr float GAME_HEIGHT = 240;

    void SetUp() override {
        host = TestMultiGame::create();
        env.runLayer(host);
        host->startPlay();
        host->openPauseMenu();
        menu = host->pauseMenu;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may follow
        // the pointer unchecked.
        ASSERT_NE(menu, nullptr);
    }

    // Game pixels of the host to window pixels.
    void tapAt(float x, float y, int id = 0) { env.tap(id, x * SCALE, (GAME_HEIGHT - y) * SCALE); }

    // Declared before the host, so it is built first and destroyed last: the host is released
    // while the environment still exists.
    GameTestEnvironment env{{.width = 320, .height = 480}};
    engine::RefPtr<TestMultiGame> host;
    // Not retained here, so follow it only while host->pauseMenu still holds the same menu.
    PauseMenu* menu = nullptr;
};

// The host is 160 x 240 game pixels, so a band 110 high starts at (240 - 110) / 2 = 65, and the
// toggles lie 25 to either side of the middle column, 80.
TEST_F(PauseMenuTest, LayoutOnASmallPhone) {
    EXPECT_EQ(menu->zOrder(), 3);
    EXPECT_EQ(env.audio().timesPlayed("pause_game"), 1);
    const auto& children = menu->children();
    ASSERT_GE(children.size(), 3u);
    auto* darkening = dynamic_cast<engine::LayerColor*>(children[0].get());
    auto* band = dynamic_cast<engine::LayerColor*>(children[1].get());
    ASSERT_NE(darkening, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(darkening->opacity(), 128);
    EXPECT_EQ(darkening->contentSize(), (engine::Size{160, 240}));
    EXPECT_EQ(band->position(), (engine::Point{0, 65}));
    EXPECT_EQ(band->contentSize(), (engine::Size{160, 110}));
    EXPECT_EQ(children[2]->position(), (engine::Point{80, 150}));
    EXPECT_EQ(menu->continueText->position(), (engine::Point{80, 130}));
    EXPECT_EQ(drawnCharacters(*menu->continueText), "continue");
    EXPECT_EQ(menu->continueText->colour, (engine::Color3B{219, 97, 23}));
    EXPECT_EQ(menu->endGameText->position(), (engine::Point{80, 110}));
    // Spaces draw no glyph, so the two words come back as one.
    EXPECT_EQ(drawnCharacters(*menu->endGameText), "endgame");
    EXPECT_EQ(menu->musicToggle->position(), (engine::Point{55, 85}));
    EXPECT_EQ(menu->sfxToggle->position(), (engine::Point{105, 85}));
    EXPECT_EQ(drawnCharacters(*menu->musicToggle), "musicon");
    EXPECT_EQ(drawnCharacters(*menu->sfxToggle), "sfxon");
}

TEST_F(PauseMenuTest, SecondOpenRequestIsIgnoredAndTheHostStops) {
    int frames = host->gameFrames;
    // The back key is the second request and must keep the same menu object. Running play would
    // take ten game frames in the twelve display frames that follow.
    host->onBackKey();
    EXPECT_EQ(host->pauseMenu, menu);
    env.stepFrames(12);
    EXPECT_EQ(host->gameFrames, frames);
}

struct WindowCase {
    float above;
    bool selects;
};

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class ContinueWindowTest : public PauseMenuTest,
                           public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ContinueWindowTest, OnlyTouchesWithinTheRowSelect) {
    // x = 3 is far from the centred text, so only the height decides here. Offsets -2 and 16 give
    // y = 128 and 146, which still select; 127 and 147 miss.
    tapAt(3, 130 + GetParam().above);
    EXPECT_EQ(menu->chosen, GetParam().selects ? menu->continueText : nullptr);
    EXPECT_EQ(env.audio().timesPlayed("menu_forward"), GetParam().selects ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, ContinueWindowTest,
                         ::testing::Values(WindowCase{16, true}, WindowCase{-2, true},
                                           WindowCase{17, false}, WindowCase{-3, false}));

TEST_F(PauseMenuTest, ContinueBlinksForTwentyFramesThenPlayResumes) {
    tapAt(150, 137);
    ASSERT_EQ(menu->chosen, menu->continueText);
    for (int frame = 1; frame <= PauseMenu::CHOSEN_BLINK_FRAMES; ++frame) {
        env.stepFrames(1);
        ASSERT_EQ(host->pauseMenu, menu) << frame;
        // The text shows on frames 2, 5, 8 and so on and is hidden on the two frames between, a
        // cycle of three.
        EXPECT_EQ(menu->continueText->isVisible(), frame % 3 == 2) << frame;
    }
    // Closing takes one frame more than the blink: the loop has just asserted that the menu is
    // still open on the last blinking frame.
    env.stepFrames(1);
    EXPECT_EQ(host->pauseMenu, nullptr);
    EXPECT_EQ(host->endGameEarlyCalls, 0);
    int frames = host->gameFrames;
    // Six display frames carry five game frames, so the expected rise is 5, not 6.
    env.stepFrames(6);
    EXPECT_EQ(host->gameFrames, frames + 5);
}

TEST_F(PauseMenuTest, EndGameEndsTheGameEarlyThenCloses) {
    tapAt(80, 117);
    ASSERT_EQ(menu->chosen, menu->endGameText);
    EXPECT_EQ(env.audio().timesPlayed("menu_return"), 1);
    env.stepFrames(PauseMenu::CHOSEN_BLINK_FRAMES);
    // The tap only records the choice. The host must not be told to end before the blink is over,
    // and then exactly once.
    EXPECT_EQ(host->endGameEarlyCalls, 0);
    env.stepFrames(1);
    EXPECT_EQ(host->endGameEarlyCalls, 1);
    EXPECT_EQ(host->pauseMenu, nullptr);
}

TEST_F(PauseMenuTest, TouchesDuringTheBlinkChangeNothing) {
    tapAt(80, 137);
    env.stepFrames(3);
    // Without an earlier choice both taps would act: y = 117 is in the end-game row and (55, 85)
    // is the middle of the music toggle.
    tapAt(80, 117);
    tapAt(55, 85);
    EXPECT_EQ(menu->chosen, menu->continueText);
    EXPECT_EQ(env.audio().timesPlayed("menu_return"), 0);
    EXPECT_TRUE(SavedData::sharedSavedData().getMusicEnabled());
}

TEST_F(PauseMenuTest, LaterTouchOfTheSameSetOverridesTheChoice) {
    engine::RefPtr<engine::Touch> first =
        engine::Touch::create(0, {80 * SCALE, (GAME_HEIGHT - 137) * SCALE});
    engine::RefPtr<engine::Touch> second =
        engine::Touch::create(1, {80 * SCALE, (GAME_HEIGHT - 117) * SCALE});
    // Both touches arrive in one call, the first on the continue row and the second on the
    // end-game row. Within one set the choice is still open, unlike the taps three frames later in
    // the test above.
    menu->onTouchesBegan({first.get(), second.get()});
    EXPECT_EQ(menu->chosen, menu->endGameText);
}

TEST_F(PauseMenuTest, MusicToggleIsSavedHeardAtOnceAndShownByTheTitleMenu) {
    env.audio().clearCalls();
    // This is (74, 99), 19 right of and 14 above the toggle's position, near the corner of the
    // area that answers.
    tapAt(55 + 19, 86 + 13);
    EXPECT_FALSE(SavedData::sharedSavedData().getMusicEnabled());
    EXPECT_EQ(env.audio().musicState(), MusicState::Stopped);
    EXPECT_EQ(drawnCharacters(*menu->musicToggle), "musicoff");
    EXPECT_EQ(env.audio().timesPlayed("sound_toggle"), 1);
    EXPECT_EQ(menu->chosen, nullptr);

    // Configuring again makes the next access read the file, so the value checked here cannot come
    // from memory.
    SavedData::configure(env.saveFile().string());
    EXPECT_FALSE(SavedData::sharedSavedData().getMusicEnabled()) << "written to the save file";
    engine::RefPtr<MenuScreen> title = MenuScreen::create();
    EXPECT_EQ(drawnCharacters(*title->musicToggle()), "musicoff");

    tapAt(55, 85);
    EXPECT_TRUE(SavedData::sharedSavedData().getMusicEnabled());
    EXPECT_EQ(env.audio().musicState(), MusicState::Playing);
}

// The setting changes before the click is played, so switching off is silent and switching on is
// heard: the count stays 0, then becomes 1.
TEST_F(PauseMenuTest, EffectsToggleSilencesItsOwnClick) {
    tapAt(105, 85);
    EXPECT_FALSE(SavedData::sharedSavedData().getSfxEnabled());
    EXPECT_EQ(drawnCharacters(*menu->sfxToggle), "sfxoff");
    EXPECT_EQ(env.audio().timesPlayed("sound_toggle"), 0);
    tapAt(105 - 19, 85);
    EXPECT_TRUE(SavedData::sharedSavedData().getSfxEnabled());
    EXPECT_EQ(env.audio().timesPlayed("sound_toggle"), 1);
}

TEST_F(PauseMenuTest, TouchesBesideTheTogglesDoNothing) {
    // x = 80 is 25 from both toggles, 34 and 126 are 21 from the nearer one, and y = 100 is 15
    // above. The tests above show that 19 across and 14 up still answer.
    for (engine::Point p : {engine::Point{80, 85}, engine::Point{34, 85}, engine::Point{55, 100},
                            engine::Point{126, 85}}) {
        tapAt(p.x, p.y);
    }
    EXPECT_TRUE(SavedData::sharedSavedData().getMusicEnabled());
    EXPECT_TRUE(SavedData::sharedSavedData().getSfxEnabled());
    EXPECT_EQ(menu->chosen, nullptr);
}

struct ModeCase {
    const char* name;
    engine::RefPtr<engine::Layer> (*create)();
    int width;
    int height;
};

// The back key opens the pause menu while the banner still runs; once "end
// game" has done its work the banner goes on, and the mode's display and
// pause button do not exist yet for the touches that follow.
class EndGameDuringTheBannerTest : public ::testing::TestWithParam<ModeCase> {
protected:
    // World y grows upward while env.tap counts from the top of the window, hence height minus y.
    // The offset is in the node's own units, so it follows the scaling of the mode.
    void tapOn(const engine::Node& node, float above) {
        engine::Point world = node.convertToWorldSpace({0, above});
        env.tap(0, world.x, static_cast<float>(GetParam().height) - world.y);
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() may be used in
    // a member initialiser.
    GameTestEnvironment env{{.width = GetParam().width, .height = GetParam().height}};
};

TEST_P(EndGameDuringTheBannerTest, TouchesBeforeTheBannerEndsReachNothingAndTheGameEnds) {
    // Held to the end of the test, so the address searched for among the scene's children cannot
    // have been reused by another object.
    engine::RefPtr<engine::Layer> layer = GetParam().create();
    auto* game = dynamic_cast<MultiGame*>(layer.get());
    ASSERT_NE(game, nullptr);
    env.runLayer(layer);
    env.stepFrames(1);
    engine::Director::shared().handleBackKey();
    ASSERT_TRUE(game->isPaused());
    tapOn(*game->pauseMenu->endGameText, 7);
    env.stepFrames(PauseMenu::CHOSEN_BLINK_FRAMES + 1);
    ASSERT_FALSE(game->isPaused());
    ASSERT_NE(game->stageHeader, nullptr) << "the banner still runs";

    float w = static_cast<float>(GetParam().width);
    float h = static_cast<float>(GetParam().height);
    for (engine::Point at : {engine::Point{w / 2, h / 2}, engine::Point{5, 5},
                             engine::Point{w / 2, h / 4}, engine::Point{w - 5, h - 5}}) {
        // A frame after each tap lets its effect run, so a touch that opened the pause menu again
        // would show in the check below.
        env.tap(1, at.x, at.y);
        env.stepFrames(1);
    }
    EXPECT_FALSE(game->isPaused());
    // Sixty frames beyond the banner's length give the mode time to notice that it was ended and
    // to leave the scene.
    env.stepFrames(StageHeader::DURATION + 60);
    const auto& onScreen = env.scene()->children();
    EXPECT_TRUE(std::none_of(onScreen.begin(), onScreen.end(), [&](const auto& child) {
        return child.get() == layer.get();
    })) << "the mode has handed over";
}

INSTANTIATE_TEST_SUITE_P(Modes, EndGameDuringTheBannerTest,
                         ::testing::Values(ModeCase{"challenge", createChallengeMode, 480, 800},
                                           ModeCase{"tutorial", createTutorialMode, 480, 800},
                                           ModeCase{"twoPlayer", createTwoPlayerMode, 480, 800},
                                           ModeCase{"party", createPartyMode, 768, 1024}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // The mode's name becomes the last part of the test's name, in place
                             // of a bare number.
                             return std::string(info.param.name);
                         });

} // namespace
