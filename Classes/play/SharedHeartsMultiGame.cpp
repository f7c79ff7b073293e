/*
 * Keeps the shared heart count and the pieces its play modes build on. loseHeart only lowers the
 * count and starts the flash; advanceHearts ends the game once no hearts are left and runs the
 * flash down, and paintHeartColours shows it. The count starts at 0, so a derived mode has to set
 * its stock before the first advanceHearts, or the game ends there.
 */
#include "play/SharedHeartsMultiGame.h"

#include "common/Helpers.h"
#include "engine/Platform.h"
#include "presentation/TextColours.h"

#include <cmath>

namespace {
constexpr int PAUSE_BUTTON_Z = 2;
constexpr engine::Color3B RED{255, 0, 0};
constexpr engine::Color3B ORANGE{255, 128, 0};
constexpr engine::Color3B DARK_RED{64, 0, 0};
} // namespace

void SharedHeartsMultiGame::endGameEarly() {
    // Game frames only run once play has started; a game ended from the pause
    // menu before both players tapped must still reach its results.
    started = true;
    setGameOver();
    framesSinceGameOver = QUIT_FRAMES_SINCE_GAME_OVER;
}

void SharedHeartsMultiGame::loseHeart(int flashFrames) {
    // Set before the check, so a failure with no hearts left still flashes.
    heartFlash = flashFrames;
    if (hearts > 0) {
        --hearts;
        engine::Platform::trace("hearts " + toString<int>(hearts));
    }
}

void SharedHeartsMultiGame::advanceHearts() {
    if (hearts < 1) {
        setGameOver();
    }
    if (heartFlash > 0) {
        --heartFlash;
    }
}

void SharedHeartsMultiGame::paintHeartColours(Text* text) const {
    if (heartFlash == 0) {
        text->colour = TextColours::WHITE;
        text->shadowColour = TextColours::WHITE_SHADOW;
        return;
    }
    text->colour = heartFlash % 2 == 0 ? RED : ORANGE;
    text->shadowColour = DARK_RED;
}

void SharedHeartsMultiGame::setGameOver() {
    if (!gameOver) {
        engine::Platform::trace("gameover");
    }
    gameOver = true;
}

bool SharedHeartsMultiGame::isNear(const engine::Sprite* sprite, const engine::Touch* touch,
                                   float halfWidth, float halfHeight) {
    // In the sprite's own space the half sizes are in its units: for a sprite 16 wide, a half
    // width of 20 accepts x between -12 and 28.
    engine::Point p = sprite->convertToNodeSpace(touch->location());
    engine::Size size = sprite->contentSize();
    return std::fabs(p.x - size.width / 2) < halfWidth &&
           std::fabs(p.y - size.height / 2) < halfHeight;
}

engine::Sprite* SharedHeartsMultiGame::addPauseButton(engine::Point at) {
    engine::RefPtr<engine::Sprite> button =
        engine::Sprite::createWithSpriteFrameName("pause_square");
    button->setAnchorPoint({0, 0});
    button->setPosition(at);
    addChild(button, PAUSE_BUTTON_Z);
    return button.get();
}
