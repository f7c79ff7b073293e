/*
 * Plays a failure effect driven by a step counter. For the first five steps closeBars() moves the
 * bars in and shapes the still hidden band between them. From step 6 the band and text are shown,
 * the geometry stays as step 5 left it, and only the band's colour changes. The done flag goes up
 * at step 31 and stays up until setup() is called again.
 */
#include "presentation/LifeLostAnimation.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"

#include <algorithm>

namespace {
constexpr float WIDTH = ScreenSizing::BOX_WIDTH;
constexpr float HEIGHT = ScreenSizing::BOX_HEIGHT;
constexpr float BAR_HEIGHT = 36;
constexpr float BAND_HEIGHT = HEIGHT - 2 * BAR_HEIGHT;
constexpr engine::Color4B BAR_COLOUR{0, 0, 0, 192};
constexpr engine::Color3B FLASH_ODD{240, 66, 46};
constexpr engine::Color3B FLASH_EVEN{240, 102, 46};
constexpr engine::Color3B FAIL_TEXT_COLOUR{33, 33, 33};
} // namespace

engine::RefPtr<LifeLostAnimation> LifeLostAnimation::create() {
    engine::RefPtr<LifeLostAnimation> animation(new LifeLostAnimation());
    animation->setup();
    return animation;
}

void LifeLostAnimation::setup() {
    // Drops the nodes of an earlier run; every child pointer is then assigned anew below.
    removeAllChildren();
    topBar = addBar(BAR_COLOUR, 0);
    topBar->setPosition(0, HEIGHT);
    bottomBar = addBar(BAR_COLOUR, 0);
    flash = addBar({FLASH_ODD.r, FLASH_ODD.g, FLASH_ODD.b, 0}, HEIGHT);
    flash->setVisible(false);

    engine::RefPtr<Text> text = Text::text();
    text->colour = FAIL_TEXT_COLOUR;
    text->hasShadow = false;
    text->addText("FAIL!!", true, 0, 0);
    text->setPosition(38, 38);
    text->setVisible(false);
    addChild(text);
    failText = text.get();

    step = 0;
    done = false;
}

engine::LayerColor* LifeLostAnimation::addBar(engine::Color4B colour, float height) {
    engine::RefPtr<engine::LayerColor> bar = engine::LayerColor::create(colour, WIDTH, height);
    addChild(bar);
    return bar.get();
}

void LifeLostAnimation::advance() {
    ++step;
    if (step > LAST_STEP) {
        done = true;
    } else if (step == CLOSING_STEPS) {
        playSfx("round_fail", false);
    }
    // Odd and even steps take different colours, which makes the flicker.
    flash->setColour(step % 2 == 1 ? FLASH_ODD : FLASH_EVEN);
    if (step > CLOSING_STEPS) {
        flash->setVisible(true);
        failText->setVisible(true);
        return;
    }
    closeBars();
}

// Eased so that the bars slow down as they meet the band.
void LifeLostAnimation::closeBars() {
    float t = std::min(static_cast<float>(step) / CLOSING_STEPS, 1.0f);
    // Step 1 gives t = 0.2 and e = 0.36, so the bars are 12.96 high; step 5 gives e = 1 and the
    // full 36.
    float e = 1 - square(1 - t);
    float h = e * BAR_HEIGHT;
    topBar->setHeight(h);
    topBar->setPosition(0, HEIGHT - h);
    bottomBar->setHeight(h);
    // Equals HEIGHT - 2 * h, so the band fills exactly the gap between the bars at each step.
    flash->setHeight(HEIGHT - e * (HEIGHT - BAND_HEIGHT));
    flash->setPosition(0, h);
    flash->setOpacity(static_cast<uint8_t>(e * 255));
}
