#pragma once

#include "engine/Layer.h"
#include "presentation/Text.h"

class MultiGame;

// The overlay of a paused game: the screen darkened, "game paused", the
// choices "continue" and "end game", which blink for a moment before the
// host acts on them, and the two sound toggles of the title menu.
class PauseMenu : public engine::Layer {
public:
    static constexpr int CHOSEN_BLINK_FRAMES = 20;
    // How far above a choice's or a toggle's position its row is centred.
    static constexpr float CHOICE_CENTRE_ABOVE = 7;
    static constexpr float TOGGLE_CENTRE_ABOVE = 1;

    static engine::RefPtr<PauseMenu> create(MultiGame* host);

    // Builds the overlay; the host calls it right after adding the menu.
    void setup();
    // Redraws the toggles from the saved settings.
    void fillToggles();

    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    Text* continueText = nullptr;
    Text* endGameText = nullptr;
    Text* musicToggle = nullptr;
    Text* sfxToggle = nullptr;
    Text* chosen = nullptr;
    int chosenTimer = 0;

private:
    explicit PauseMenu(MultiGame* host) : host_(host) {}
    Text* addText(float x, float y);
    Text* addChoice(const std::string& words, float x, float y);
    void handleTouch(engine::Point p);
    void choose(Text* choice, const char* sound);
    // Whether a touch at layer height y picks the choice.
    static bool picks(const Text* choice, float y);
    static bool onToggle(const Text* toggle, float x);

    MultiGame* host_;
};
