/*
 * Shows a hint over a box, built once for either tilt or shake and then moved by a frame counter.
 * In the tilt form the two phones step through a shared animation while the word stands still. In
 * the shake form there are no phones, and the word itself sways.
 */
#include "presentation/WrongInputIndicator.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"

#include <array>
#include <cmath>

namespace {
constexpr const char* TILT_ANIMATION = "iphone_tilt";
constexpr float LABEL_Y = 70;
constexpr float PHONE_Y = 69;
// Just off the middle, as the tilt word has always sat.
constexpr float TILT_LABEL_X = 38.01f;
constexpr int SHAKE_CENTRE_X = 38;
constexpr float SHAKE_REACH = 3;
constexpr float PI = 3.1415927f;
// Indices into the five-frame tilt animation, so values must stay within 0 to 4. Each end is held
// for two frames, and the last entry leads back into the first.
constexpr std::array<int, 10> ROCKING = {0, 0, 1, 2, 3, 4, 4, 3, 2, 1};
} // namespace

engine::RefPtr<WrongInputIndicator> WrongInputIndicator::create(bool forTilt) {
    engine::RefPtr<WrongInputIndicator> indicator(new WrongInputIndicator(forTilt));
    indicator->build();
    return indicator;
}

void WrongInputIndicator::build() {
    engine::RefPtr<engine::LayerColor> dark = engine::LayerColor::create(
        {0, 0, 0, 128}, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT);
    addChild(dark);
    shade = dark.get();

    if (forTilt) {
        // The animation has to be made here, before advance() asks for its frames by name.
        makeAnimation("iphone_tilt_", 1, 5, TILT_ANIMATION);
        leftPhone = addPhone(10);
        rightPhone = addPhone(51);
    }

    engine::RefPtr<Text> text = Text::text();
    text->hasShadow = false;
    text->addText(forTilt ? "tilt!" : "shake!", true, 0, 0);
    text->setPosition(forTilt ? TILT_LABEL_X : static_cast<float>(SHAKE_CENTRE_X), LABEL_Y);
    addChild(text);
    label = text.get();
}

engine::Sprite* WrongInputIndicator::addPhone(float x) {
    engine::RefPtr<engine::Sprite> phone =
        engine::Sprite::createWithSpriteFrameName("iphone_tilt_1");
    phone->setAnchorPoint({0, 0});
    phone->setPosition(x, PHONE_Y);
    addChild(phone);
    return phone.get();
}

void WrongInputIndicator::advance() {
    ++frames;
    if (forTilt) {
        int frame = ROCKING[static_cast<size_t>(frames % static_cast<int>(ROCKING.size()))];
        animateSprite(leftPhone, TILT_ANIMATION, frame);
        animateSprite(rightPhone, TILT_ANIMATION, frame);
        // The phone pointers stay null in the shake form, and the label keeps its place in the
        // tilt form.
        return;
    }
    // Repeats every six frames. The cast cuts 2.6 to 2, so the word's x runs 40, 40, 38, 36, 36,
    // 38.
    int sway = static_cast<int>(std::sin(static_cast<float>(frames) * PI / 3) * SHAKE_REACH);
    label->setPosition(static_cast<float>(sway + SHAKE_CENTRE_X), LABEL_Y);
}
