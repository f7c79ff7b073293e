/*
 * Covers a paused game with two choices and two sound toggles, and hands the choice back to the
 * host. A touch on a toggle changes the saved setting at once; a touch on a choice only stores it
 * in chosen, after which new touches are ignored and update counts out a blink before calling the
 * host. setup must run first, since touch handling reads the positions of the texts it creates.
 * The host is held by a plain pointer and has to outlive the menu.
 */
#include "play/PauseMenu.h"

#include "common/Helpers.h"
#include "common/SavedData.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "play/MultiGame.h"
#include "presentation/TextColours.h"
#include "screens/MenuScreen.h"

#include <cmath>

namespace {
constexpr uint8_t DARKENING_OPACITY = 128;
constexpr float BAND_HEIGHT = 110;
constexpr float TITLE_Y = 85;
constexpr float CONTINUE_Y = 65;
constexpr float END_GAME_Y = 45;
constexpr float TOGGLES_Y = 20;
constexpr float TOGGLE_OFFSET_X = 25;
constexpr float CHOICE_HALF_HEIGHT = 10;
constexpr float TOGGLE_HALF_HEIGHT = 14;
constexpr float TOGGLE_HALF_WIDTH = 20;
} // namespace

engine::RefPtr<PauseMenu> PauseMenu::create(MultiGame* host) {
    return engine::RefPtr<PauseMenu>(new PauseMenu(host));
}

// Laid out in the host's coordinates, which the party mode scales by half
// the usual factor.
void PauseMenu::setup() {
    engine::Size window = engine::Director::shared().winSize();
    // The host's scale applies to this menu too, so sizes are divided by it: a window 960 wide at
    // scale 4 is 240 units here, which fills the window again once scaled.
    float scale = host_->scaleX();
    float width = window.width / scale;
    float height = window.height / scale;
    float centreX = window.width * 0.5f / scale;

    addChild(engine::LayerColor::create({0, 0, 0, DARKENING_OPACITY}, width, height));
    engine::RefPtr<engine::LayerColor> band =
        engine::LayerColor::create({0, 0, 0, 255}, width, BAND_HEIGHT);
    float bandY = (height - BAND_HEIGHT) * 0.5f;
    band->setPosition(0, bandY);
    addChild(band);

    addText(centreX, bandY + TITLE_Y)->addText("game paused", true, 0, 0);
    continueText = addChoice("continue", centreX, bandY + CONTINUE_Y);
    endGameText = addChoice("end game", centreX, bandY + END_GAME_Y);
    musicToggle = addText(centreX - TOGGLE_OFFSET_X, bandY + TOGGLES_Y);
    sfxToggle = addText(centreX + TOGGLE_OFFSET_X, bandY + TOGGLES_Y);
    fillToggles();

    scheduleUpdate();
    setTouchEnabled(true);
    playSfx("pause_game", false);
    chosen = nullptr;
    chosenTimer = 0;
    engine::Platform::trace("scene PauseMenu");
}

void PauseMenu::fillToggles() {
    SavedData& saved = SavedData::sharedSavedData();
    MenuScreen::fillToggle(musicToggle, "music", saved.getMusicEnabled());
    MenuScreen::fillToggle(sfxToggle, "sfx", saved.getSfxEnabled());
}

Text* PauseMenu::addText(float x, float y) {
    engine::RefPtr<Text> text = Text::text();
    text->setPosition(x, y);
    addChild(text);
    return text.get();
}

Text* PauseMenu::addChoice(const std::string& words, float x, float y) {
    Text* text = addText(x, y);
    text->colour = TextColours::ORANGE;
    text->shadowColour = TextColours::ORANGE_SHADOW;
    text->addText(words, true, 0, 0);
    return text;
}

bool PauseMenu::picks(const Text* choice, float y) {
    // The bounds are strict. Measured from the band's lower edge, "continue" takes heights between
    // 62 and 82 and "end game" those between 42 and 62, so a touch at exactly 62 picks neither.
    return std::fabs(y - (choice->position().y + CHOICE_CENTRE_ABOVE)) < CHOICE_HALF_HEIGHT;
}

bool PauseMenu::onToggle(const Text* toggle, float x) {
    return std::fabs(x - toggle->position().x) < TOGGLE_HALF_WIDTH;
}

// Every touch of the set counts, so a later one may override the choice of an earlier one.
void PauseMenu::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (chosen) {
        return;
    }
    for (engine::Touch* touch : touches) {
        handleTouch(convertToNodeSpace(touch->location()));
    }
}

// The choices are full-width rows: only the height of the touch matters.
void PauseMenu::handleTouch(engine::Point p) {
    if (picks(continueText, p.y)) {
        choose(continueText, "menu_forward");
        return;
    }
    if (picks(endGameText, p.y)) {
        choose(endGameText, "menu_return");
        return;
    }
    // The music toggle's height stands for both, as setup places them in one row; that row reaches
    // from 7 to 35 above the band's lower edge, clear of "end game".
    if (std::fabs(p.y - (musicToggle->position().y + TOGGLE_CENTRE_ABOVE)) >= TOGGLE_HALF_HEIGHT) {
        return;
    }
    SavedData& saved = SavedData::sharedSavedData();
    if (onToggle(musicToggle, p.x)) {
        saved.setMusicEnabled(!saved.getMusicEnabled());
    } else if (onToggle(sfxToggle, p.x)) {
        saved.setSfxEnabled(!saved.getSfxEnabled());
    } else {
        return;
    }
    fillToggles();
    playSfx("sound_toggle", false);
}

void PauseMenu::choose(Text* choice, const char* sound) {
    chosen = choice;
    playSfx(sound, false);
}

// The host removes this menu, so nothing of it is touched afterwards.
void PauseMenu::update(float) {
    if (!chosen) {
        return;
    }
    ++chosenTimer;
    // Shown on one update in three: 2, 5, 8 and so on up to 20. The 21st update acts on the
    // choice.
    chosen->setVisible(chosenTimer % 3 == 2);
    if (chosenTimer <= CHOSEN_BLINK_FRAMES) {
        return;
    }
    // Ending comes before closing, because closing removes this menu and host_ must not be read
    // after that.
    if (chosen == endGameText) {
        host_->endGameEarly();
    }
    host_->closePauseMenu();
}
