/*
 * Runs the title screen and its menus from one per-frame update(). A touch on a menu row or the
 * back key only records a choice in selected_. advanceSelection() then blinks the item, slides the
 * menu out and calls runSelectedAction(), which builds the next menu or starts a mode through
 * startMode(). createMenu() replaces the node, slots and texts that these steps share, and clears
 * the selection. frameCount_ times the title layers, their sounds and the version text. A menu,
 * even the empty menuNone one, must be created before the first update(), which moves menuNode_ on
 * every frame.
 */
#include "screens/MenuScreen.h"

#include "common/Helpers.h"
#include "common/SavedData.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "play/ModeLauncher.h"
#include "presentation/Text.h"
#include "presentation/TextColours.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr engine::Color3B OFF_COLOUR{110, 49, 12};
constexpr engine::Color3B OFF_SHADOW{39, 15, 16};

// Two strips of this many banners fill banners_, whose size of 6 in the header has to match. Each
// strip is one banner longer than the stretch it must cover, so that it can scroll by a full
// BANNER_LENGTH before it wraps.
constexpr int BANNERS_PER_STRIP = 3;
constexpr int BANNER_LENGTH = 256;
constexpr float BANNER_INSET = 16;
// The main menu is built on the first frame past this count, frame 70, ten frames after the last
// title layer lands on frame 60.
constexpr int TITLE_ALONE_FRAMES = 69;
constexpr int BLINK_FRAMES = 20;
constexpr float SLIDE_STEP = 0.1f;
constexpr float MENU_DROP = 180;
constexpr int VERSION_FADE_FIRST = 101;
constexpr int VERSION_FADE_LAST = 139;
constexpr float MODE_FADE_SECONDS = 1;
// Half sizes of a toggle's touch window, compared with a strict less-than. The toggles stand 34
// apart, less than the full width of 40, so their windows overlap by 6.
constexpr int TOGGLE_HALF_WIDTH = 20;
constexpr int TOGGLE_HALF_HEIGHT = 14;
constexpr int SOUND_BUTTON_REACH = 12;

// A whole-pixel offset, for the layout numbers the text calls take.
struct Offset {
    int x;
    int y;
};

// The sound button hangs from the window's top right corner; the popup's
// pieces stand around the button's corner.
constexpr Offset SOUND_BUTTON_FROM_TOP_RIGHT{34, 18};
constexpr engine::Point SOUND_POPUP_BACK{14, 15};
constexpr engine::Point MUSIC_TOGGLE{-35, -15};
constexpr engine::Point SFX_TOGGLE{-1, -15};
constexpr Offset TOGGLE_ON_WORD{-6, -10};
constexpr Offset TOGGLE_OFF_WORD{-8, -10};
constexpr Offset VERSION_FROM_TOP_LEFT{22, 16};

// The main menu's rows, spaced closer when the party row joins them. Heights
// are from the window's middle; the icon and label are offset from its
// middle column.
struct MainMenuLayout {
    int firstRowBelowMiddle;
    int rowSpacing;
    int reachBelow;
    int reachAbove;
};
// In both layouts the two reaches add up to the row spacing (17 + 16 = 33 and 14 + 13 = 27), so
// neighbouring rows meet without a gap. Change the three numbers together.
constexpr MainMenuLayout MAIN_MENU{11, 33, 17, 16};
constexpr MainMenuLayout MAIN_MENU_WITH_PARTY{4, 27, 14, 13};
constexpr int ROW_ICON_LEFT_OF_MIDDLE = 33;
constexpr int ROW_LABEL_LEFT_OF_MIDDLE = 13;
constexpr int ROW_LABEL_DROP = 7;

// The one-player menu's two items, their labels' left edge and their reach.
constexpr int MODE_LABEL_LEFT_OF_MIDDLE = 38;
constexpr int TUTORIAL_LABEL_BELOW_MIDDLE = 9;
constexpr int TUTORIAL_REACH_BELOW_MIDDLE = 18;
constexpr int TUTORIAL_REACH_ABOVE_MIDDLE = 12;
constexpr int CHALLENGE_LABEL_BELOW_MIDDLE = 37;
constexpr int CHALLENGE_REACH_BELOW_MIDDLE = 66;
constexpr int CHALLENGE_REACH_TOP_BELOW_MIDDLE = 20;
constexpr int RECORD_BELOW_LABEL = 18;

constexpr int CREDITS_ABOVE_MIDDLE = 9;

// The back item sits low, but never lower than the window's edge allows.
constexpr int BACK_BELOW_MIDDLE = 122;
constexpr int BACK_LOWEST = 3;
constexpr int BACK_ICON_LEFT_OF_MIDDLE = 23;
constexpr Offset BACK_LABEL_FROM_ICON{45, 6};
constexpr Offset BACK_ARROWS{-10, -9};
constexpr int BACK_REACH_BELOW = 6;
constexpr int BACK_REACH_ABOVE = 34;

// A row's place in the list built by buildMainMenu() becomes its slot index, and
// runSelectedAction() chooses by that index, so the order of the rows carries meaning.
struct MainRow {
    const char* icon;
    const char* label;
    MenuScreen::ItemSound sound;
};

constexpr MainRow ONE_PLAYER_ROW{"menu_icon1p", "1-player", MenuScreen::ItemSound::forward};
constexpr MainRow TWO_PLAYER_ROW{"menu_icon2p", "2-player", MenuScreen::ItemSound::startGame};
constexpr MainRow PARTY_ROW{"menu_iconparty", "party", MenuScreen::ItemSound::startGame};
constexpr MainRow CREDITS_ROW{"menu_iconcredits", "credits", MenuScreen::ItemSound::forward};

struct CreditLine {
    const char* words;
    int drop;
    bool isName;
};

// The drops count downwards from the first line: a name stands 12 below its heading, and the
// headings are 36 apart.
constexpr CreditLine CREDIT_LINES[] = {
    {"code & art", 0, false},  {"jory penhale", 12, true},       {"music", 36, false},
    {"tobin marsh", 48, true}, {"thanks to the sdl", 72, false}, {"and pugixml teams", 84, false},
};

const char* soundName(MenuScreen::ItemSound sound) {
    switch (sound) {
    case MenuScreen::ItemSound::forward:
        return "menu_forward";
    case MenuScreen::ItemSound::startGame:
        return "menu_startgame";
    case MenuScreen::ItemSound::back:
        return "menu_return";
    }
    // Reached only by a value outside the enum; it gives every path a return value.
    return "menu_forward";
}

// The frame on which the effect "title_" + number plays; the eighth plays
// a second time when the last title layer lands.
int titleSoundFrame(int number, int frameCount) {
    // Numbers 1 to 7 play on frames 20 to 26, and 8 to 15 on frames 40 to 47. Number 8 has a
    // second frame, 60, which is why the current frame is passed in: below frame 51 the answer is
    // 40, and from then on it is 60.
    if (number <= 7) {
        return 19 + number;
    }
    if (number == 8 && frameCount >= 51) {
        return 60;
    }
    return 32 + number;
}

// The frame on which a layer, counted from 0, first shows. Layers 7 to 13 come first on frames 20
// to 26, then 1 to 6 on frames 40 to 45, then 14 on frame 46, and layer 0 last on frame 60. These
// frames match those of titleSoundFrame(), so a change here needs one there.
int titleLayerArrival(int layer) {
    if (layer == 0) {
        return 60;
    }
    if (layer <= 6) {
        return layer + 39;
    }
    if (layer <= 13) {
        return layer + 13;
    }
    return 46;
}

bool titleLayerBounces(int layer) {
    return layer == 13 || layer == 14;
}

void setColours(Text* text, engine::Color3B colour, engine::Color3B shadow) {
    text->colour = colour;
    text->shadowColour = shadow;
}

// Pads to at least two digits and cuts nothing off: 5 gives "05" and 100 stays "100".
std::string twoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

// The cast drops any fraction, so menu rows and texts land on whole pixels: a width of 481 gives
// 240.
int windowHalfWidth() {
    return static_cast<int>(ScreenSizing::windowSize().width / 2);
}
int windowHalfHeight() {
    return static_cast<int>(ScreenSizing::windowSize().height / 2);
}
} // namespace

engine::RefPtr<MenuScreen> MenuScreen::create() {
    engine::RefPtr<MenuScreen> screen(new MenuScreen());
    screen->buildFixedParts();
    screen->scheduleUpdate();
    screen->setTouchEnabled(true);
    screen->setKeypadEnabled(true);
    engine::Platform::trace("scene MenuScreen");
    return screen;
}

void MenuScreen::buildFixedParts() {
    // The popup takes its position from soundButton_, so buildSoundButton() has to run before
    // buildSoundPopup().
    setScale(ScreenSizing::viewScaleFactor());
    setAnchorPoint({0, 0});
    buildBanners();
    buildSoundButton();
    buildTitle();
    buildVersionText();
    buildSoundPopup();
}

void MenuScreen::buildBanners() {
    for (int k = 0; k < 2 * BANNERS_PER_STRIP; ++k) {
        // Indexes 0 to 2 are the left strip and 3 to 5 the right one. The left banners are
        // anchored at their right edge and the right ones at their left edge, so an inset of 0
        // leaves both strips just outside the window.
        bool left = k < BANNERS_PER_STRIP;
        engine::RefPtr<engine::Sprite> banner =
            engine::Sprite::createWithSpriteFrameName(left ? "menu_banner1" : "menu_banner2");
        banner->setAnchorPoint(left ? engine::Point{1, 0} : engine::Point{0, 0});
        banner->setPosition(0, -BANNER_LENGTH);
        addChild(banner);
        banners_[k] = banner;
    }
}

void MenuScreen::buildSoundButton() {
    engine::Size window = ScreenSizing::windowSize();
    engine::RefPtr<engine::Sprite> button =
        engine::Sprite::createWithSpriteFrameName("menu_soundpopup_closed");
    button->setAnchorPoint({0, 0});
    button->setPosition(window.width - SOUND_BUTTON_FROM_TOP_RIGHT.x,
                        window.height - SOUND_BUTTON_FROM_TOP_RIGHT.y);
    // Both transparent and hidden: touchSoundButton() tests visibility, so the button can't be
    // pressed until advanceSoundButton() shows it with the first real menu.
    button->setOpacity(0);
    button->setVisible(false);
    addChild(button);
    soundButton_ = button;
}

void MenuScreen::buildTitle() {
    engine::RefPtr<engine::Node> node = engine::Node::create();
    addChild(node);
    titleNode_ = node;
    for (int j = 0; j < TITLE_LAYERS; ++j) {
        // The frame names count from 1 and the array from 0, so layer 0 uses "title_layer_1". The
        // layers start hidden and advanceTitleLayers() shows each one on its arrival frame.
        engine::RefPtr<engine::Sprite> layer =
            engine::Sprite::createWithSpriteFrameName("title_layer_" + std::to_string(j + 1));
        layer->setAnchorPoint({0.5f, 0});
        layer->setPosition(0, 0);
        layer->setVisible(false);
        titleNode_->addChild(layer);
        titleLayers_[j].sprite = layer;
    }
}

void MenuScreen::buildVersionText() {
    engine::RefPtr<Text> text = Text::text();
    text->colour = TextColours::WHITE_SHADOW;
    text->hasShadow = false;
    text->addText("2.0", false, 0, 0);
    text->setPosition(VERSION_FROM_TOP_LEFT.x,
                      ScreenSizing::windowSize().height - VERSION_FROM_TOP_LEFT.y);
    text->setOpacity(0);
    addChild(text);
    versionText_ = text;
}

void MenuScreen::buildSoundPopup() {
    engine::RefPtr<engine::Node> popup = engine::Node::create();
    // The popup shares the button's position, so the toggle offsets and the touch test in
    // touchSoundPopup() are measured from the button's bottom left corner.
    popup->setPosition(soundButton_->position());
    popup->setVisible(false);
    addChild(popup);
    soundPopup_ = popup;

    engine::RefPtr<engine::Sprite> back =
        engine::Sprite::createWithSpriteFrameName("menu_soundpopup_open");
    back->setAnchorPoint({1, 1});
    back->setPosition(SOUND_POPUP_BACK);
    soundPopup_->addChild(back, -1);

    engine::RefPtr<Text> music = Text::text();
    music->setPosition(MUSIC_TOGGLE);
    soundPopup_->addChild(music);
    musicToggle_ = music;
    engine::RefPtr<Text> sfx = Text::text();
    sfx->setPosition(SFX_TOGGLE);
    soundPopup_->addChild(sfx);
    sfxToggle_ = sfx;
    fillSoundPopupToggles();
}

void MenuScreen::fillSoundPopupToggles() {
    SavedData& saved = SavedData::sharedSavedData();
    fillToggle(musicToggle_, "music", saved.getMusicEnabled());
    fillToggle(sfxToggle_, "sfx", saved.getSfxEnabled());
}

void MenuScreen::fillToggle(Text* toggle, const std::string& name, bool on) {
    // The old words are cleared first because every change of a setting fills the same Text again.
    // Colours are set before each addText() so that the name and the state word can differ.
    toggle->clear();
    setColours(toggle, TextColours::WHITE, TextColours::WHITE_SHADOW);
    toggle->addText(name, true, 0, 0);
    if (on) {
        setColours(toggle, TextColours::ORANGE, TextColours::ORANGE_SHADOW);
        toggle->addText("on", false, TOGGLE_ON_WORD.x, TOGGLE_ON_WORD.y);
    } else {
        setColours(toggle, OFF_COLOUR, OFF_SHADOW);
        toggle->addText("off", false, TOGGLE_OFF_WORD.x, TOGGLE_OFF_WORD.y);
    }
}

// Minutes and seconds, each with at least two digits: 125 gives 2 minutes and 5 seconds left over,
// "02:05". There are no hours, so 6000 gives "100:00". Expects a count that is not negative.
std::string MenuScreen::formatSecondsAsTime(int seconds) {
    int minutes = seconds / 60;
    int rest = seconds - 60 * minutes;
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

// menuNone builds an empty menu node with no active slots, which update() swaps for the main menu
// once the title has had its time.
void MenuScreen::createFirstMenu() {
    createMenu(menuNone);
}

void MenuScreen::destroyMenu() {
    if (menuNode_) {
        menuNode_->removeFromParent(true);
        menuNode_ = nullptr;
    }
    // The slots and bouncingTexts_ hold plain pointers to children of the removed node, so they
    // are emptied together with it; otherwise update() would go on bouncing texts of the old menu.
    items_.fill(MenuItem{});
    bouncingTexts_.clear();
}

void MenuScreen::createMenu(MenuType type) {
    destroyMenu();
    // Either main menu type may be asked for; which one is built depends only on whether party
    // mode is available now. This is why the other methods can simply ask for menuMain.
    if (type == menuMain || type == menuMainWithParty) {
        type = ScreenSizing::partyModeIsAvailable() ? menuMainWithParty : menuMain;
    }
    menuType_ = type;
    engine::Platform::trace(std::string("menu ") + menuTypeName(type));

    engine::RefPtr<engine::Node> node = engine::Node::create();
    addChild(node);
    menuNode_ = node;
    switch (type) {
    case menuMain:
    case menuMainWithParty:
        buildMainMenu(type);
        break;
    case menuOnePlayer:
        buildOnePlayerMenu();
        break;
    case menuCredits:
        buildCreditsMenu();
        break;
    case menuNone:
        break;
    }
    // Item labels are gathered here, after the build, for every menu alike. The credit lines
    // belong to no slot, so buildCreditsMenu() adds those itself.
    for (const MenuItem& item : items_) {
        if (item.label) {
            bouncingTexts_.push_back(item.label);
        }
    }
    // Clearing the choice lets select() accept a new one and makes advanceSelection() slide the
    // new menu in. menuSlide_ is left alone: after a choice it is already at or below 0, so the
    // new menu rises from the bottom.
    selected_ = -1;
    selectTimer_ = 0;
}

void MenuScreen::buildMainMenu(MenuType type) {
    bool withParty = type == menuMainWithParty;
    std::vector<MainRow> rows{ONE_PLAYER_ROW, TWO_PLAYER_ROW};
    if (withParty) {
        rows.push_back(PARTY_ROW);
    }
    rows.push_back(CREDITS_ROW);
    const MainMenuLayout& layout = withParty ? MAIN_MENU_WITH_PARTY : MAIN_MENU;
    int top = windowHalfHeight() - layout.firstRowBelowMiddle;
    int w2 = windowHalfWidth();
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        // Rows go downwards from the first. With a half height of 160 and no party row, the rows
        // stand at y 149, 116 and 83, and the first takes touches from 132 to 165.
        int y = top - layout.rowSpacing * k;
        engine::Sprite* icon = addIcon(rows[k].icon, {0.5f, 0.5f}, w2 - ROW_ICON_LEFT_OF_MIDDLE, y);
        Text* label = addMenuText(w2 - ROW_LABEL_LEFT_OF_MIDDLE, y - ROW_LABEL_DROP);
        setColours(label, TextColours::WHITE, TextColours::LABEL_SHADOW);
        label->addText(rows[k].label, false, 0, 0);
        useSlot(k, icon, label, y - layout.reachBelow, y + layout.reachAbove, rows[k].sound);
    }
}

void MenuScreen::buildOnePlayerMenu() {
    int w2 = windowHalfWidth();
    int h2 = windowHalfHeight();
    // The modes use slots 1 and 2 because slot 0 belongs to the back item, and onBackKey() relies
    // on that. Slot 3 stays inactive.
    Text* tutorial = addMenuText(w2 - MODE_LABEL_LEFT_OF_MIDDLE, h2 - TUTORIAL_LABEL_BELOW_MIDDLE);
    setColours(tutorial, TextColours::ORANGE, TextColours::ORANGE_SHADOW);
    tutorial->addText("tutorial mode", false, 0, 0);
    useSlot(1, nullptr, tutorial, h2 - TUTORIAL_REACH_BELOW_MIDDLE,
            h2 + TUTORIAL_REACH_ABOVE_MIDDLE, ItemSound::startGame);

    Text* challenge =
        addMenuText(w2 - MODE_LABEL_LEFT_OF_MIDDLE, h2 - CHALLENGE_LABEL_BELOW_MIDDLE);
    setColours(challenge, TextColours::ORANGE, TextColours::ORANGE_SHADOW);
    challenge->addText("challenge mode", false, 0, 0);
    // The large font is switched on after the label's words and before the record, which is the
    // text meant to be large.
    challenge->useLargeFont();
    setColours(challenge, TextColours::WHITE, TextColours::LABEL_SHADOW);
    challenge->addText(formatSecondsAsTime(SavedData::sharedSavedData().getChallengeModeRecord()),
                       false, 0, -RECORD_BELOW_LABEL);
    useSlot(2, nullptr, challenge, h2 - CHALLENGE_REACH_BELOW_MIDDLE,
            h2 - CHALLENGE_REACH_TOP_BELOW_MIDDLE, ItemSound::startGame);

    buildBackItem();
}

void MenuScreen::buildCreditsMenu() {
    int w2 = windowHalfWidth();
    int h2 = windowHalfHeight();
    for (const CreditLine& line : CREDIT_LINES) {
        Text* text = addMenuText(w2, h2 + CREDITS_ABOVE_MIDDLE - line.drop);
        if (line.isName) {
            setColours(text, TextColours::WHITE, TextColours::LABEL_SHADOW);
        } else {
            setColours(text, TextColours::ORANGE, TextColours::ORANGE_SHADOW);
        }
        text->addText(line.words, true, 0, 0);
        bouncingTexts_.push_back(text);
    }
    buildBackItem();
}

// Never lower than BACK_LOWEST, so the icon stays on short windows.
void MenuScreen::buildBackItem() {
    int w2 = windowHalfWidth();
    // With a half height of 160 the item sits at 38; with 120 the sum gives -2 and BACK_LOWEST
    // holds it at 3. Its label and touch range are measured from c too, so they move with the
    // icon.
    int c = std::max(BACK_LOWEST, windowHalfHeight() - BACK_BELOW_MIDDLE);
    int iconLeft = w2 - BACK_ICON_LEFT_OF_MIDDLE;
    engine::Sprite* icon = addIcon("menu_iconback", {0, 0}, iconLeft, c);
    Text* label = addMenuText(iconLeft + BACK_LABEL_FROM_ICON.x, c + BACK_LABEL_FROM_ICON.y);
    setColours(label, TextColours::LABEL, TextColours::LABEL_SHADOW);
    label->addText("back", false, 0, 0);
    label->rightAlign();
    label->addText("<<", false, BACK_ARROWS.x, BACK_ARROWS.y);
    useSlot(0, icon, label, c - BACK_REACH_BELOW, c + BACK_REACH_ABOVE, ItemSound::back);
}

// Overwrites the whole slot and makes it active, so touchItems() can hit it from now on. The icon
// may be null, as for the one-player modes.
void MenuScreen::useSlot(int index, engine::Sprite* icon, Text* label, int rowBottom, int rowTop,
                         ItemSound sound) {
    items_[index] = MenuItem{icon, label, rowBottom, rowTop, true, sound};
}

// The returned pointer doesn't own the icon: it belongs to menuNode_ and must not be used after
// destroyMenu(). The same holds for addMenuText().
engine::Sprite* MenuScreen::addIcon(const std::string& frameName, engine::Point anchor, int x,
                                    int y) {
    engine::RefPtr<engine::Sprite> icon = engine::Sprite::createWithSpriteFrameName(frameName);
    icon->setAnchorPoint(anchor);
    icon->setPosition(static_cast<float>(x), static_cast<float>(y));
    menuNode_->addChild(icon);
    return icon;
}

Text* MenuScreen::addMenuText(int x, int y) {
    engine::RefPtr<Text> text = Text::text();
    text->setPosition(static_cast<float>(x), static_cast<float>(y));
    menuNode_->addChild(text);
    return text;
}

// The index must be a valid slot, since it isn't checked. Nothing but the sound happens at once;
// advanceSelection() picks up selected_ on the following frames. The guard keeps a second tap from
// switching the choice halfway through the blink.
void MenuScreen::select(int index) {
    if (selected_ >= 0) {
        return;
    }
    selected_ = index;
    engine::Platform::trace("select " + std::to_string(index));
    playSfx(soundName(items_[index].sound), false);
}

void MenuScreen::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        // Layout positions are in the layer's own space, before the view scale, so the touch is
        // converted before it is compared with them.
        engine::Point local = convertToNodeSpace(touch->location());
        // The order matters: an open popup takes the touch before the button or the items below
        // can see it. The first touch that hits something ends the loop, so one event causes at
        // most one action.
        if (touchSoundPopup(local) || touchSoundButton(local) || touchItems(local)) {
            return;
        }
    }
}

// While the popup is open every touch belongs to it; where the two toggles'
// windows overlap, the music toggle wins.
bool MenuScreen::touchSoundPopup(engine::Point touch) {
    if (!soundPopup_->isVisible()) {
        return false;
    }
    // Relative to the popup, the music window spans x -55 to -15 and the sfx window -21 to 19,
    // both with y from -28 to 0. A touch at x -18 is within 20 of both centres and goes to music,
    // which is tested first.
    engine::Point d = touch - soundPopup_->position();
    if (std::fabs(d.y - (musicToggle_->position().y + 1)) < TOGGLE_HALF_HEIGHT) {
        SavedData& saved = SavedData::sharedSavedData();
        if (std::fabs(d.x - musicToggle_->position().x) < TOGGLE_HALF_WIDTH) {
            saved.setMusicEnabled(!saved.getMusicEnabled());
            fillSoundPopupToggles();
            playSfx("sound_toggle", false);
            return true;
        }
        if (std::fabs(d.x - sfxToggle_->position().x) < TOGGLE_HALF_WIDTH) {
            saved.setSfxEnabled(!saved.getSfxEnabled());
            fillSoundPopupToggles();
            playSfx("sound_toggle", false);
            return true;
        }
    }
    // A touch that missed both toggles closes the popup and is used up by that, so it can't also
    // choose a menu item beneath.
    soundPopup_->setVisible(false);
    playSfx("soundpopup_close", false);
    return true;
}

bool MenuScreen::touchSoundButton(engine::Point touch) {
    if (!soundButton_->isVisible()) {
        return false;
    }
    // The button is anchored at its bottom left corner, so its centre is taken as 7 pixels in and
    // up from its position. The window reaches just under 12 pixels each way from there.
    engine::Point centre = soundButton_->position() + engine::Point{7, 7};
    if (std::fabs(touch.x - centre.x) >= SOUND_BUTTON_REACH ||
        std::fabs(touch.y - centre.y) >= SOUND_BUTTON_REACH) {
        return false;
    }
    soundPopup_->setVisible(true);
    playSfx("soundpopup_open", false);
    return true;
}

bool MenuScreen::touchItems(engine::Point touch) {
    for (int i = 0; i < ITEM_SLOTS; ++i) {
        const MenuItem& item = items_[i];
        // The active test is needed because an unused slot has a range of 0 to 0, which a touch at
        // y 0 would otherwise hit. Both ends of a range count, so on an edge shared by two rows
        // the lower index, the upper row, wins.
        if (item.active && touch.y >= item.rowBottom && touch.y <= item.rowTop) {
            select(i);
            return true;
        }
    }
    return false;
}

void MenuScreen::onBackKey() {
    if (selected_ >= 0) {
        return;
    }
    // Slot 0 is the back item in just these two menus; in the main menu it is the one-player row,
    // so the key does nothing there.
    if (menuType_ == menuOnePlayer || menuType_ == menuCredits) {
        select(0);
    }
}

void MenuScreen::update(float) {
    ++frameCount_;
    // The title sounds and arrivals compare frameCount_ for equality, so it must go up by exactly
    // one per update(). The menuNone test makes this happen once, as createMenu() changes the
    // type.
    if (menuType_ == menuNone && frameCount_ > TITLE_ALONE_FRAMES) {
        createMenu(menuMain);
    }
    if (menuType_ != menuNone) {
        advanceBanners();
    }
    // This may replace the menu, so menuNode_ is positioned and bouncingTexts_ walked only
    // afterwards, when both belong to the new one.
    advanceSelection();
    // The cube makes the menu rise fast and settle gently: a slide of 0 puts it 180 below its
    // place, 0.5 only 22.5 below, and 1 exactly on it.
    float eased = 1 - menuSlide_;
    menuNode_->setPosition(0, -MENU_DROP * eased * eased * eased);
    advanceTitleHeight();
    playTitleSounds();
    advanceTitleLayers();
    advanceSoundButton();
    advanceVersionText();
    for (Text* text : bouncingTexts_) {
        text->advanceBounce();
    }
}

// The strips slide in from the edges and scroll, the left one up and the
// right one down.
void MenuScreen::advanceBanners() {
    bannerSlide_ = slidef(bannerSlide_, 1, 0.1f);
    // Rounded to whole pixels so that the strips don't sit between two pixels while they slide in.
    float d =
        static_cast<float>(static_cast<int>(game::roundf(inOut(bannerSlide_) * BANNER_INSET)));
    // Wraps from 255 to 0. The left banners are then at -1, 255 and 511 and jump to -256, 0 and
    // 256; moving on by one pixel would have put them at 0, 256 and 512, so each takes over the
    // place of its neighbour and the scroll looks endless.
    bannerScroll_ = (bannerScroll_ + 1) % BANNER_LENGTH;
    engine::Size window = ScreenSizing::windowSize();
    float right = static_cast<float>(static_cast<int>(window.width)) - d;
    for (int k = 0; k < BANNERS_PER_STRIP; ++k) {
        float offset = static_cast<float>(BANNER_LENGTH * k);
        banners_[k]->setPosition(d, bannerScroll_ - BANNER_LENGTH + offset);
        banners_[BANNERS_PER_STRIP + k]->setPosition(right, window.height - bannerScroll_ -
                                                                2 * BANNER_LENGTH + offset);
    }
}

void MenuScreen::advanceSelection() {
    if (selected_ < 0) {
        selectTimer_ = 0;
    } else {
        ++selectTimer_;
        // The item shows on one frame in three while it blinks: hidden on timer 1, shown on 2,
        // hidden on 3 and 4, shown on 5.
        setItemShown(selected_, selectTimer_ % 3 == 2);
    }
    // Before the blink is over the menu may still be sliding in, so an item chosen early doesn't
    // stop the menu halfway. With menuNone the slide stays at 0, ready for the first real menu.
    if (selected_ < 0 || selectTimer_ < BLINK_FRAMES) {
        if (menuType_ != menuNone) {
            menuSlide_ = std::min(1.0f, menuSlide_ + SLIDE_STEP);
        }
        return;
    }
    // The blink step above still runs on these frames and may just have hidden the item, so it is
    // shown again for the slide out.
    setItemShown(selected_, true);
    menuSlide_ -= SLIDE_STEP;
    if (menuSlide_ <= 0) {
        runSelectedAction();
    }
}

void MenuScreen::setItemShown(int index, bool shown) {
    MenuItem& item = items_[index];
    if (item.icon) {
        item.icon->setVisible(shown);
    }
    if (item.label) {
        item.label->setVisible(shown);
    }
}

// Runs on every frame once the menu has slid out, until the menu is replaced;
// the start functions ignore the repeats.
void MenuScreen::runSelectedAction() {
    switch (menuType_) {
    case menuMain:
    case menuMainWithParty: {
        bool withParty = menuType_ == menuMainWithParty;
        // The credits row comes last, so its index moves from 2 to 3 when the party row joins.
        // Index 2 therefore means party only when withParty is set.
        int credits = withParty ? 3 : 2;
        if (selected_ == 0) {
            createMenu(menuOnePlayer);
        } else if (selected_ == 1) {
            start2PGame();
        } else if (withParty && selected_ == 2) {
            startPartyGame();
        } else if (selected_ == credits) {
            createMenu(menuCredits);
        }
        break;
    }
    case menuOnePlayer:
        if (selected_ == 0) {
            createMenu(menuMain);
        } else if (selected_ == 1) {
            startTutorial();
        } else if (selected_ == 2) {
            start1PGame();
        }
        break;
    case menuCredits:
        if (selected_ == 0) {
            createMenu(menuMain);
        }
        break;
    case menuNone:
        break;
    }
}

// The title sits below the centre while there is no menu, and higher over
// the one-player and credits menus, which need more room.
void MenuScreen::advanceTitleHeight() {
    bool raised = menuType_ == menuOnePlayer || menuType_ == menuCredits;
    titleRaise_ = slidef(titleRaise_, raised ? 1 : 0, SLIDE_STEP);
    titleDrop_ = slidef(titleDrop_, menuType_ == menuNone ? 1 : 0, SLIDE_STEP);
    // The height above the window's middle: 29 over the main menu, 50 when raised and -10 with no
    // menu. The drop is blended last, so at full drop the raise has no effect.
    float height = lerp(lerp(29, 50, inOut(titleRaise_)), -10, inOut(titleDrop_));
    titleNode_->setPosition(static_cast<float>(windowHalfWidth()),
                            static_cast<float>(windowHalfHeight()) + height);
}

void MenuScreen::playTitleSounds() {
    for (int number = 1; number <= TITLE_LAYERS; ++number) {
        if (frameCount_ == titleSoundFrame(number, frameCount_)) {
            playSfx("title_" + std::to_string(number), false);
        }
    }
}

// Each layer lands with a small sideways snap; the last two bounce, and the
// landing of the first lifts the whole title for a moment.
void MenuScreen::advanceTitleLayers() {
    for (int j = 0; j < TITLE_LAYERS; ++j) {
        TitleLayer& layer = titleLayers_[j];
        int arrival = titleLayerArrival(j);
        // Shift and speed stay 0 until arrival. Starting at -5 with speed 5, a bouncing layer goes
        // to -1, 2, 4, 5, 5, 4, 2 and then below 0.
        if (frameCount_ == arrival) {
            layer.shift = -5;
            layer.speed = 5;
        } else if (frameCount_ > arrival) {
            if (titleLayerBounces(j)) {
                layer.speed -= 1;
                layer.shift += layer.speed;
                // Both tests are needed: on the first frame after arrival the shift is still -1
                // but the speed is 4, which is not a landing. Later, falling at speed -3, the
                // layer is set back to 0 and leaves again at 2.4, so the bounces die down.
                if (layer.shift < 0 && layer.speed < 0) {
                    layer.shift = 0;
                    layer.speed = 0.8f * std::fabs(layer.speed);
                }
            } else {
                int step = j == 0 ? 1 : 4;
                layer.shift = static_cast<float>(slide(static_cast<int>(layer.shift), 0, step));
            }
        }
        layer.sprite->setVisible(frameCount_ >= arrival);
    }
    // Taken after all layers have moved, so the whole title uses the same frame's lift. Layer 0
    // arrives with a shift of -5, which raises every layer by 5 until it slides back to 0.
    float lift = titleLayers_[0].shift;
    for (int j = 0; j < TITLE_LAYERS; ++j) {
        engine::Sprite* sprite = titleLayers_[j].sprite;
        float shift = titleLayers_[j].shift;
        if (j == 0) {
            sprite->setPosition(0, -lift);
        } else if (j == TITLE_LAYERS - 1) {
            sprite->setPosition(0, shift - lift);
        } else {
            sprite->setPosition(shift, -lift);
        }
    }
}

void MenuScreen::advanceSoundButton() {
    // Once the opacity is 255 nothing is left to do. The button stays visible through later menus,
    // as no code here hides it again.
    if (menuType_ == menuNone || soundButton_->opacity() == 255) {
        return;
    }
    soundButton_->setOpacity(static_cast<uint8_t>(slide(soundButton_->opacity(), 255, 32)));
    soundButton_->setVisible(true);
}

void MenuScreen::advanceVersionText() {
    if (frameCount_ >= VERSION_FADE_FIRST && frameCount_ <= VERSION_FADE_LAST) {
        // Opacity grows by 8 a frame: 8 on frame 101 and 248 on frame 131. On frame 132 the
        // product is 256 and the limit holds it at 255.
        versionText_->setOpacity(std::min(255, 8 * (frameCount_ - 100)));
    }
}

void MenuScreen::startTutorial() {
    startMode(createTutorialMode);
}
void MenuScreen::start1PGame() {
    startMode(createChallengeMode);
}
void MenuScreen::start2PGame() {
    startMode(createTwoPlayerMode);
}
void MenuScreen::startPartyGame() {
    startMode(createPartyMode);
}

// A second request while the fade is under way is ignored.
void MenuScreen::startMode(engine::RefPtr<engine::Layer> (*createMode)()) {
    // runSelectedAction() calls in here on every frame of the fade, since the old menu remains
    // selected. Without the flag each call would create another mode and scene. It is never
    // cleared, so one MenuScreen starts at most one mode.
    if (starting_) {
        return;
    }
    starting_ = true;
    engine::RefPtr<engine::Layer> mode = createMode();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(mode);
    engine::Director::shared().replaceScene(scene, MODE_FADE_SECONDS);
}
