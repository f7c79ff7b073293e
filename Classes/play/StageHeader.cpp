/*
 * Runs a banner as a countdown. Each advance() lowers the timer by one, lets showForTime() derive
 * the look from the new value alone, then recentres the header. Once the timer reaches 0,
 * advance() returns at once and the banner stays hidden. The tree owns the title and panel, which
 * are kept here as raw pointers.
 */
#include "play/StageHeader.h"

#include "common/Helpers.h"
#include "engine/Director.h"
#include "play/MultiGame.h"

namespace {
constexpr int SOUND_TIME = 113;
constexpr int BLINK_FROM = 120;
constexpr int STEADY_FROM = 80;
constexpr int DARKEN_FROM = 29;
constexpr int GONE_FROM = 20;
constexpr float PANEL_WIDTH = 160;
constexpr float PANEL_HEIGHT = 70;
} // namespace

engine::RefPtr<StageHeader> StageHeader::create() {
    engine::RefPtr<StageHeader> header(new StageHeader());
    header->build();
    return header;
}

void StageHeader::build() {
    engine::RefPtr<Text> text = Text::text();
    text->colour = TITLE_COLOUR;
    text->shadowColour = TITLE_SHADOW_COLOUR;
    addChild(text);
    title = text.get();

    engine::RefPtr<engine::LayerColor> darkening =
        engine::LayerColor::create({0, 0, 0, 255}, PANEL_WIDTH, PANEL_HEIGHT);
    darkening->setPosition(-PANEL_WIDTH / 2, -PANEL_HEIGHT / 2);
    darkening->setVisible(false);
    addChild(darkening);
    panel = darkening.get();

    setVisible(false);
}

void StageHeader::setTitle(const std::string& name) {
    title->clear();
    title->addText(name, true, 0, 0);
}

void StageHeader::setupMultiGame(MultiGame* layer) {
    setTitle(layer->stageName());
}

void StageHeader::advance() {
    if (!shouldBeActive()) {
        return;
    }
    --timer;
    if (timer == SOUND_TIME) {
        playSfx("stage_header", false);
    }
    showForTime(timer);
    keepCentred();
}

void StageHeader::showForTime(int t) {
    if (t > BLINK_FROM || t <= GONE_FROM) {
        setVisible(false);
    } else if (t > STEADY_FROM) {
        setVisible(t % 2 == 0);
    } else {
        setVisible(true);
        if (t <= DARKEN_FROM) {
            panel->setVisible(true);
            // Darkens in steps of 25: t = 29 gives opacity 30 and t = 21, the last visible frame,
            // gives 230. In this range the value stays below 256, so the modulo changes nothing.
            panel->setOpacity(static_cast<uint8_t>((755 - 25 * t) % 256));
        }
    }
}

// The parent may be scaled and moved; the header stays at the window's centre.
void StageHeader::keepCentred() {
    engine::Node* owner = parent();
    if (!owner) {
        return;
    }
    engine::Size window = engine::Director::shared().winSize();
    // Undoes the parent's offset and scale: with a window 320 wide and a parent at x = 20 scaled
    // by 2, x is (160 - 20) / 2 = 70.
    setPosition((window.width * 0.5f - owner->position().x) / owner->scaleX(),
                (window.height * 0.5f - owner->position().y) / owner->scaleY());
}
