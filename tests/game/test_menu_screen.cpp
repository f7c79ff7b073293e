/*
 * Checks the menu screen: where each menu puts its rows, what a touch or the back key selects, the
 * timing of the title intro, the sound popup, the banners and the way from a choice to its action.
 * A typical test builds a menu, runs it as a layer, taps in game pixels and steps frames, then
 * reads the screen's state, the recorded sounds and the trace lines. Frame numbers count from
 * runLayer or from the last tap, so an extra step shifts what follows.
 */
#include "GameTestEnvironment.h"
#include "common/SavedData.h"
#include "engine/Audio.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/SpriteFrameCache.h"
#include "presentation/Text.h"
#include "screens/MenuScreen.h"

#include <algorithm>
#include <iterator>

namespace {

using Kind = engine::RecordingAudioDevice::Kind;

// A window of 320 x 480 pixels: 160 x 240 game pixels at scale 2.
class MenuScreenTest : public ::testing::Test {
protected:
    // Both constants follow from the window given to env below, so change them together. tapAt
    // turns game y = 92 into window y = (240 - 92) x 2 = 296, as window y counts down from the
    // top.
    static constexpr float SCALE = 2;
    static constexpr float GAME_HEIGHT = 240;

    // The menu is built before it runs. The returned pointer is borrowed from the running scene,
    // and calling this again puts another scene in its place.
    MenuScreen* showMenu(MenuType type) {
        engine::RefPtr<MenuScreen> menu = MenuScreen::create();
        menu->createMenu(type);
        env.runLayer(menu);
        return menu;
    }

    // Touches are given in game pixels of the menu layer.
    void tapAt(float x, float y) { env.tap(0, x * SCALE, (GAME_HEIGHT - y) * SCALE); }

    bool traced(const std::string& text) const {
        return std::any_of(
            env.traceLines().begin(), env.traceLines().end(), [&](const std::string& line) {
                // Only the end of a line is compared, since something else comes first. The size
                // check keeps the subtraction after it from wrapping round for short lines.
                return line.size() > text.size() &&
                       line.compare(line.size() - text.size(), text.size(), text) == 0;
            });
    }

    GameTestEnvironment env{{.width = 320, .height = 480}};
};

struct RowCase {
    int iconY;
    int rowBottom;
    int rowTop;
    MenuScreen::ItemSound sound;
};

// Checks the icon at x = 47 and the label 20 to the right and 7 lower. Slots past the listed rows
// must be inactive, which catches an item left over from a larger menu.
void expectRows(const MenuScreen& menu, const std::vector<RowCase>& rows) {
    for (int k = 0; k < MenuScreen::ITEM_SLOTS; ++k) {
        const MenuScreen::MenuItem& item = menu.item(k);
        if (k >= static_cast<int>(rows.size())) {
            EXPECT_FALSE(item.active) << "item " << k;
            continue;
        }
        ASSERT_TRUE(item.active) << "item " << k;
        EXPECT_EQ(item.icon->position(), (engine::Point{47, static_cast<float>(rows[k].iconY)}))
            << "item " << k;
        EXPECT_EQ(item.label->position(),
                  (engine::Point{67, static_cast<float>(rows[k].iconY - 7)}))
            << "item " << k;
        EXPECT_EQ(item.rowBottom, rows[k].rowBottom) << "item " << k;
        EXPECT_EQ(item.rowTop, rows[k].rowTop) << "item " << k;
        EXPECT_EQ(item.sound, rows[k].sound) << "item " << k;
    }
}

using Sound = MenuScreen::ItemSound;

TEST_F(MenuScreenTest, MainMenuWithoutPartyHasThreeRows) {
    // Asks for the party menu, but this window gets the plain one. Rows lie 33 apart, each from 17
    // below its icon to 16 above it: 76 gives 59 to 92, so neighbours share an edge.
    MenuScreen* menu = showMenu(menuMainWithParty);
    EXPECT_EQ(menu->menuType(), menuMain);
    expectRows(*menu, {{109, 92, 125, Sound::forward},
                       {76, 59, 92, Sound::startGame},
                       {43, 26, 59, Sound::forward}});
    EXPECT_TRUE(traced("menu menuMain"));
}

TEST(MenuScreenParty, MainMenuWithPartyHasFourRows) {
    GameTestEnvironment env({.width = 320, .height = 480});
    // A tablet whose 768 x 1152 pixels count as 160 x 240 points.
    engine::Director::shared().setBackend(engine::SoftwareRenderBackend::create(768, 1152),
                                          {160, 240});
    // The new backend is in place before the menu is made, because the variant depends on the
    // display and not on the type asked for. The four rows are 27 apart: 89 - 14 = 75 and 89 + 13
    // = 102.
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createMenu(menuMain);
    EXPECT_EQ(menu->menuType(), menuMainWithParty);
    expectRows(*menu, {{116, 102, 129, Sound::forward},
                       {89, 75, 102, Sound::startGame},
                       {62, 48, 75, Sound::startGame},
                       {35, 21, 48, Sound::forward}});
}

TEST_F(MenuScreenTest, TouchOnTheSharedEdgeOfTwoRowsSelectsTheUpperItem) {
    MenuScreen* menu = showMenu(menuMain);
    // y = 92 is the bottom of row 0 and the top of row 1. x = 10 lies far left of the icons, so
    // the touch area is wider than what is drawn.
    tapAt(10, 92);
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_EQ(env.audio().timesPlayed("menu_forward"), 1);
    EXPECT_TRUE(traced("select 0"));
}

TEST_F(MenuScreenTest, TouchOutsideEveryRowSelectsNothing) {
    MenuScreen* menu = showMenu(menuMain);
    tapAt(80, 20);
    EXPECT_EQ(menu->selected(), -1);
}

struct BackItemCase {
    int windowHeight;
    int iconY;
    int rowBottom;
    int rowTop;
};

class MenuBackItem : public ::testing::TestWithParam<BackItemCase> {};

// The back icon never sinks below y = 3, however short the window.
TEST_P(MenuBackItem, SitsUnderTheMenuAndAtLeastThreePixelsUp) {
    const BackItemCase& c = GetParam();
    GameTestEnvironment env({.width = 320, .height = c.windowHeight});
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    // One menu object is used for both types, so createMenu also has to replace what the call
    // before it made. The row runs from 6 below the icon to 34 above it.
    for (MenuType type : {menuOnePlayer, menuCredits}) {
        menu->createMenu(type);
        const MenuScreen::MenuItem& back = menu->item(0);
        ASSERT_TRUE(back.active);
        EXPECT_EQ(back.icon->position(), (engine::Point{57, static_cast<float>(c.iconY)}));
        EXPECT_EQ(back.label->position(), (engine::Point{102, static_cast<float>(c.iconY + 6)}));
        EXPECT_EQ(back.rowBottom, c.rowBottom);
        EXPECT_EQ(back.rowTop, c.rowTop);
        EXPECT_EQ(back.sound, Sound::back);
    }
}

// 480 window pixels are 240 game pixels and the icon is held at 3; 640 give 320 and it stands free
// at 38.
INSTANTIATE_TEST_SUITE_P(Windows, MenuBackItem,
                         ::testing::Values(BackItemCase{480, 3, -3, 37},
                                           BackItemCase{640, 38, 32, 72}));

TEST_F(MenuScreenTest, OnePlayerMenuRows) {
    MenuScreen* menu = showMenu(menuOnePlayer);
    EXPECT_EQ(menu->item(1).label->position(), (engine::Point{42, 111}));
    // Slot 0 is the back item, so the choices start at 1. Row 2 is 46 high against 30 for row 1,
    // since the record is drawn under its label.
    EXPECT_EQ(menu->item(1).rowBottom, 102);
    EXPECT_EQ(menu->item(1).rowTop, 132);
    EXPECT_EQ(menu->item(2).label->position(), (engine::Point{42, 83}));
    EXPECT_EQ(menu->item(2).rowBottom, 54);
    EXPECT_EQ(menu->item(2).rowTop, 100);
    EXPECT_EQ(menu->item(1).icon, nullptr);
    EXPECT_EQ(menu->item(2).sound, Sound::startGame);
    EXPECT_FALSE(menu->item(3).active);
}

TEST_F(MenuScreenTest, OnePlayerMenuShowsTheRecordInTheLargeFontUnderItsLabel) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "needs the fonts";
    }
    // Saved before the menu is built, since the label's glyphs are checked without another update.
    // 75 seconds are drawn as 01:15.
    SavedData::sharedSavedData().setChallengeModeRecord(75);
    MenuScreen* menu = showMenu(menuOnePlayer);
    const std::vector<Text::BounceInfo>& glyphs = menu->item(2).label->bounces;
    const char* recordFrames[] = {"size16_0", "size16_1", "size16_colon", "size16_1", "size16_5"};
    // "challenge mode" has thirteen drawable letters; the record follows them.
    ASSERT_EQ(glyphs.size(), 13u + 5u);
    EXPECT_EQ(glyphs[0].restPosition, engine::Point(0, 0));
    EXPECT_EQ(glyphs[0].glyph->colour(), (engine::Color3B{219, 97, 23}));
    EXPECT_EQ(glyphs[0].shadow->colour(), (engine::Color3B{77, 30, 32}));
    EXPECT_EQ(glyphs[13].restPosition, engine::Point(0, -18));
    for (size_t i = 0; i < 5; ++i) {
        const Text::BounceInfo& digit = glyphs[13 + i];
        EXPECT_EQ(digit.glyph->displayFrame(),
                  engine::SpriteFrameCache::shared().spriteFrameByName(recordFrames[i]))
            << i;
        EXPECT_EQ(digit.glyph->colour(), (engine::Color3B{255, 255, 255})) << i;
        EXPECT_EQ(digit.shadow->colour(), (engine::Color3B{125, 30, 17})) << i;
    }
}

// The names are white; the headings and the thanks are orange.
TEST_F(MenuScreenTest, CreditLinesAreCentredInTwoColoursDownTheScreen) {
    MenuScreen* menu = showMenu(menuCredits);
    struct Line {
        float y;
        bool isName;
    };
    const Line lines[] = {{129, false}, {117, true}, {93, false},
                          {81, true},   {57, false}, {45, false}};
    const std::vector<engine::RefPtr<engine::Node>>& children = menu->menuNode()->children();
    ASSERT_GE(children.size(), std::size(lines));
    for (size_t i = 0; i < std::size(lines); ++i) {
        Text* text = dynamic_cast<Text*>(children[i].get());
        ASSERT_NE(text, nullptr) << "line " << i;
        EXPECT_EQ(text->position(), engine::Point(80, lines[i].y)) << "line " << i;
        EXPECT_EQ(text->colour, lines[i].isName ? (engine::Color3B{255, 255, 255})
                                                : (engine::Color3B{219, 97, 23}))
            << "line " << i;
        EXPECT_EQ(text->shadowColour,
                  lines[i].isName ? (engine::Color3B{125, 30, 17}) : (engine::Color3B{77, 30, 32}))
            << "line " << i;
    }
    EXPECT_TRUE(menu->item(0).active);
    EXPECT_FALSE(menu->item(1).active);
}

struct TimeCase {
    int seconds;
    const char* shown;
};

class RecordTime : public ::testing::TestWithParam<TimeCase> {};

// Minutes are not carried into hours: 3600 gives 60:00. Two digits are the least, so 6000 seconds
// grow to 100:00.
TEST_P(RecordTime, IsShownAsMinutesAndSeconds) {
    EXPECT_EQ(MenuScreen::formatSecondsAsTime(GetParam().seconds), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordTime,
                         ::testing::Values(TimeCase{0, "00:00"}, TimeCase{59, "00:59"},
                                           TimeCase{75, "01:15"}, TimeCase{3600, "60:00"},
                                           TimeCase{6000, "100:00"}));

TEST_F(MenuScreenTest, TitleAloneFor69FramesThenTheMainMenuSlidesUp) {
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createFirstMenu();
    env.runLayer(menu);
    env.stepFrames(69);
    EXPECT_EQ(menu->menuType(), menuNone);
    EXPECT_FALSE(menu->soundButton()->isVisible());
    // The menu waits 180 below its place. The main menu is made on frame 70 and has arrived by
    // frame 79.
    EXPECT_EQ(menu->menuNode()->position().y, -180);
    env.stepFrames(1);
    EXPECT_EQ(menu->menuType(), menuMain);
    EXPECT_TRUE(menu->soundButton()->isVisible());
    env.stepFrames(9);
    EXPECT_EQ(menu->menuNode()->position().y, 0);
}

// "title_8" plays twice: with the second layer and again when the first lands.
TEST_F(MenuScreenTest, TitleSoundsPlayOnTheirFrames) {
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createFirstMenu();
    env.runLayer(menu);
    // Sounds 1 to 7 fall on frames 20 to 26 and 9 to 15 on frames 41 to 47. A frame without an
    // entry yields an empty list, which means silence.
    std::map<int, std::vector<int>> expected;
    for (int i = 1; i <= 7; ++i) {
        expected[19 + i].push_back(i);
    }
    expected[40].push_back(8);
    expected[60].push_back(8);
    for (int i = 9; i <= 15; ++i) {
        expected[32 + i].push_back(i);
    }
    for (int frame = 1; frame <= 100; ++frame) {
        env.audio().clearCalls();
        env.stepFrames(1);
        std::vector<int> played;
        for (int i = 1; i <= 15; ++i) {
            if (env.audio().timesPlayed("title_" + std::to_string(i)) > 0) {
                played.push_back(i);
            }
        }
        EXPECT_EQ(played, expected[frame]) << "frame " << frame;
    }
}

TEST_F(MenuScreenTest, FirstTitleLayerLiftsTheTitleWhenItLands) {
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createFirstMenu();
    env.runLayer(menu);
    env.stepFrames(59);
    EXPECT_FALSE(menu->titleLayer(0)->isVisible());
    EXPECT_TRUE(menu->titleLayer(14)->isVisible());
    // On frame 60 the first layer shows up 5 pixels high, and layer 5, which had landed long
    // before, is lifted with it. Five frames later the first layer is back at 0.
    env.stepFrames(1);
    EXPECT_TRUE(menu->titleLayer(0)->isVisible());
    EXPECT_EQ(menu->titleLayer(0)->position(), (engine::Point{0, 5}));
    EXPECT_EQ(menu->titleLayer(5)->position(), (engine::Point{0, 5}));
    env.stepFrames(5);
    EXPECT_EQ(menu->titleLayer(0)->position(), (engine::Point{0, 0}));
}

// Layer 14 hops up and down and layer 13 wobbles sideways; both lose a
// fifth of their speed at each bounce. The plain layers snap in by 4 a frame.
TEST_F(MenuScreenTest, TheLastTwoTitleLayersBounceAndTheOthersSnapIntoPlace) {
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createFirstMenu();
    env.runLayer(menu);
    // The speed starts at 4 and drops by 1 a frame: -5, -1, 2, 4, 5, 5, 4, 2. The next step of -3
    // would pass 0, so the layer is held there. Four fifths of that speed come back as 2.4, which
    // gives steps of 1.4, 0.4 and -0.6, hence 1.4, 1.8 and 1.2, before it stops at 0.
    const float bounce[] = {-5, -1, 2, 4, 5, 5, 4, 2, 0, 1.4f, 1.8f, 1.2f, 0};
    env.stepFrames(19);
    // Frames 20 to 22 of layer 7: -5 + 4 = -1, and the next step would pass 0, so it stops there.
    for (float expected : {-5.0f, -1.0f, 0.0f}) {
        env.stepFrames(1);
        EXPECT_EQ(menu->titleLayer(7)->position(), engine::Point(expected, 0));
    }
    env.stepFrames(3);
    for (size_t i = 0; i < std::size(bounce); ++i) {
        env.stepFrames(1);
        EXPECT_NEAR(menu->titleLayer(13)->position().x, bounce[i], 1e-4) << "frame " << 26 + i;
        EXPECT_EQ(menu->titleLayer(13)->position().y, 0) << "frame " << 26 + i;
    }
    // 25 frames and the 13 of the table are used up, so 45 - 25 - 13 = 7 more lead to frame 45,
    // just before the values of layer 14 are read.
    env.stepFrames(45 - 25 - static_cast<int>(std::size(bounce)));
    for (size_t i = 0; i < std::size(bounce); ++i) {
        env.stepFrames(1);
        EXPECT_EQ(menu->titleLayer(14)->position().x, 0) << "frame " << 46 + i;
        EXPECT_NEAR(menu->titleLayer(14)->position().y, bounce[i], 1e-4) << "frame " << 46 + i;
    }
}

// The sound button answers within 12 pixels (strictly) of its centre, in both directions.
TEST_F(MenuScreenTest, SoundButtonOpensOnlyCloseToItsCentre) {
    struct Case {
        float dx, dy;
        bool opens;
    };
    // Each axis is tested on its own, so the area is a square: (-11.5, 11.5) opens the popup
    // though it is about 16 pixels away.
    const Case cases[] = {
        {11.5f, 0, true}, {-11.5f, 11.5f, true}, {0, -11.5f, true}, {12, 0, false}, {0, 12, false},
    };
    for (const Case& c : cases) {
        MenuScreen* menu = showMenu(menuMain);
        env.stepFrames(1);
        engine::Point centre = menu->soundButton()->position() + engine::Point(7, 7);
        tapAt(centre.x + c.dx, centre.y + c.dy);
        EXPECT_EQ(menu->soundPopup()->isVisible(), c.opens) << c.dx << ", " << c.dy;
    }
}

class SoundPopupTest : public MenuScreenTest {
protected:
    // The base class builds env first, so showMenu can already run in the initialiser. The tests
    // here start with the popup open and its opening sound played.
    SoundPopupTest() : menu(showMenu(menuMain)) {
        env.stepFrames(1);
        engine::Point button = menu->soundButton()->position();
        tapAt(button.x + 7, button.y + 7);
    }

    // A point relative to the popup's position.
    void tapPopup(float dx, float dy) {
        engine::Point popup = menu->soundPopup()->position();
        tapAt(popup.x + dx, popup.y + dy);
    }

    MenuScreen* menu;
};

TEST_F(SoundPopupTest, ButtonOpensThePopup) {
    EXPECT_TRUE(menu->soundPopup()->isVisible());
    EXPECT_EQ(env.audio().timesPlayed("soundpopup_open"), 1);
}

TEST_F(SoundPopupTest, TouchOnAMenuRowOnlyClosesThePopup) {
    tapAt(80, 109);
    EXPECT_EQ(menu->selected(), -1);
    EXPECT_FALSE(menu->soundPopup()->isVisible());
    EXPECT_EQ(env.audio().timesPlayed("soundpopup_close"), 1);
    tapAt(80, 109);
    EXPECT_EQ(menu->selected(), 0);
}

// The music toggle's window reaches into the effects toggle's; there it wins.
TEST_F(SoundPopupTest, MusicToggleStopsTheMusicAtOnce) {
    engine::Audio::shared().playBackgroundMusic("music.ogg", true);
    // x = -18 lies where the two windows overlap, and only the music setting may change.
    tapPopup(-18, -14);
    EXPECT_FALSE(SavedData::sharedSavedData().getMusicEnabled());
    EXPECT_TRUE(SavedData::sharedSavedData().getSfxEnabled());
    EXPECT_EQ(env.audio().musicState(), engine::RecordingAudioDevice::MusicState::Stopped);
    EXPECT_EQ(env.audio().timesPlayed("sound_toggle"), 1);
    EXPECT_TRUE(menu->soundPopup()->isVisible());
    tapPopup(-35, -14);
    EXPECT_TRUE(SavedData::sharedSavedData().getMusicEnabled());
    EXPECT_EQ(env.audio().musicState(), engine::RecordingAudioDevice::MusicState::Playing);
}

TEST_F(SoundPopupTest, EffectsToggleSilencesTheMenu) {
    tapPopup(0, -14);
    EXPECT_FALSE(SavedData::sharedSavedData().getSfxEnabled());
    EXPECT_TRUE(SavedData::sharedSavedData().getMusicEnabled());
    tapPopup(60, 60);
    EXPECT_FALSE(menu->soundPopup()->isVisible());
    // Effects are off by now, so the popup closes without its sound.
    EXPECT_EQ(env.audio().timesPlayed("soundpopup_close"), 0);
}

TEST_F(SoundPopupTest, TogglesAreRedrawnFromTheSettings) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "needs the fonts";
    }
    tapPopup(-35, -14);
    const std::vector<engine::Sprite*>& music = menu->musicToggle()->glyphs;
    // 5 + 3 letters, each with a shadow, make 16 sprites; for "sfx" and "on" 3 + 2 make 10. The
    // entry before the last is the final letter, whose colour tells on from off.
    ASSERT_EQ(music.size(), 16u) << "\"music\" and \"off\" with their shadows";
    EXPECT_EQ(music[music.size() - 2]->colour(), (engine::Color3B{110, 49, 12}));
    const std::vector<engine::Sprite*>& sfx = menu->sfxToggle()->glyphs;
    ASSERT_EQ(sfx.size(), 10u) << "\"sfx\" and \"on\" with their shadows";
    EXPECT_EQ(sfx[sfx.size() - 2]->colour(), (engine::Color3B{219, 97, 23}));
}

// The strips slide 16 pixels in from the edges and scroll a pixel a frame,
// wrapping after 256.
TEST_F(MenuScreenTest, BannersSlideInAndScroll) {
    MenuScreen* menu = showMenu(menuMain);
    env.stepFrames(1);
    // After one frame the left strip stands at -256 + 1. The right strips scroll the other way:
    // -272 - 1 = -273.
    EXPECT_EQ(menu->banner(0)->position(), (engine::Point{0, -255}));
    EXPECT_EQ(menu->banner(3)->position(), (engine::Point{160, -273}));
    env.stepFrames(9);
    EXPECT_EQ(menu->banner(0)->position(), (engine::Point{16, -246}));
    EXPECT_EQ(menu->banner(1)->position(), (engine::Point{16, 10}));
    EXPECT_EQ(menu->banner(5)->position(), (engine::Point{144, 230}));
    // 1 + 9 + 246 = 256 frames: the strip has gone a full length and is back at -256, while the
    // slide-in stays at 16.
    env.stepFrames(246);
    EXPECT_EQ(menu->banner(0)->position(), (engine::Point{16, -256}));
}

TEST_F(MenuScreenTest, VersionFadesInAfterFrame100) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "needs the fonts";
    }
    MenuScreen* menu = showMenu(menuMain);
    engine::Sprite* glyph = menu->versionText()->glyphs.at(0);
    env.stepFrames(100);
    EXPECT_EQ(glyph->opacity(), 0);
    // Opacity grows by 8 a frame from frame 101: 31 x 8 = 248 on frame 131, and the next value,
    // 256, is held at 255.
    env.stepFrames(1);
    EXPECT_EQ(glyph->opacity(), 8);
    env.stepFrames(30);
    EXPECT_EQ(glyph->opacity(), 248);
    env.stepFrames(1);
    EXPECT_EQ(glyph->opacity(), 255);
}

TEST_F(MenuScreenTest, BackKeyOnTheMainMenuDoesNothing) {
    MenuScreen* menu = showMenu(menuMain);
    engine::Director::shared().handleBackKey();
    env.stepFrames(40);
    EXPECT_EQ(menu->selected(), -1);
    EXPECT_EQ(menu->menuType(), menuMain);
    EXPECT_EQ(env.audio().timesPlayed("menu_return"), 0);
}

// Chosen: 20 frames of blinking (shown on every third), then ten frames of
// sliding out before the main menu replaces the credits.
TEST_F(MenuScreenTest, BackKeyOnTheCreditsReturnsAfterTheBlinkAndSlide) {
    MenuScreen* menu = showMenu(menuCredits);
    env.stepFrames(10);
    engine::Director::shared().handleBackKey();
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_EQ(env.audio().timesPlayed("menu_return"), 1);
    Text* label = menu->item(0).label;
    // The label shows on timer 2, 5, 8 and so on up to 17, and the menu does not slide yet.
    for (int timer = 1; timer < 20; ++timer) {
        env.stepFrames(1);
        EXPECT_EQ(label->isVisible(), timer % 3 == 2) << "timer " << timer;
        EXPECT_EQ(menu->menuSlide(), 1);
    }
    env.stepFrames(9);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(menu->menuType(), menuCredits);
    // 19 + 9 + 1 = 29 frames after the key the menu changes. Other tests step 29 for the same
    // reason.
    env.stepFrames(1);
    EXPECT_EQ(menu->menuType(), menuMain);
    EXPECT_EQ(menu->selected(), -1);
}

TEST_F(MenuScreenTest, SecondChoiceDuringTheBlinkIsIgnored) {
    MenuScreen* menu = showMenu(menuMain);
    tapAt(80, 76);
    // The first choice locks the menu: the same row, another row and the back key all come too
    // late, and no further sound is played.
    tapAt(80, 76);
    env.stepFrames(5);
    tapAt(80, 109);
    engine::Director::shared().handleBackKey();
    EXPECT_EQ(menu->selected(), 1);
    EXPECT_EQ(env.audio().timesPlayed("menu_startgame"), 1);
    EXPECT_EQ(env.audio().timesPlayed("menu_forward"), 0);
}

// The action repeats on every frame until the fade's midpoint; only the first starts the mode.
TEST_F(MenuScreenTest, ModeStartsOnceThroughAOneSecondFade) {
    showMenu(menuMain);
    tapAt(80, 76);
    env.stepFrames(29);
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    env.stepFrames(15);
    EXPECT_EQ(std::count_if(env.traceLines().begin(), env.traceLines().end(),
                            [](const std::string& line) {
                                return line.find("scene TwoPlayerMultiGame") != std::string::npos;
                            }),
              1);
    ASSERT_EQ(env.scene()->children().size(), 1u);
    EXPECT_EQ(dynamic_cast<MenuScreen*>(env.scene()->children()[0].get()), nullptr);
}

TEST_F(MenuScreenTest, OnePlayerChoiceOpensTheOnePlayerMenuWithTheTitleRaised) {
    MenuScreen* menu = showMenu(menuMain);
    // Gives the title time to settle at 149. After the choice it takes 29 frames to change menus,
    // and 15 more let the title rise by 21 to 170.
    env.stepFrames(15);
    EXPECT_EQ(menu->titleNode()->position(), (engine::Point{80, 149}));
    tapAt(80, 109);
    env.stepFrames(29);
    EXPECT_EQ(menu->menuType(), menuOnePlayer);
    env.stepFrames(15);
    EXPECT_EQ(menu->titleNode()->position(), (engine::Point{80, 170}));
}

} // namespace
