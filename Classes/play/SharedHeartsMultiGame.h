#pragma once

#include "engine/Sprite.h"
#include "play/MultiGame.h"
#include "presentation/Text.h"

#include <string>

// A play mode in which every player draws on one stock of hearts: each
// failure costs one and flashes the hearts display, and the game is over
// when none are left.
class SharedHeartsMultiGame : public MultiGame {
public:
    // Game frames of ending left when a player quits, so the results follow soon after.
    static constexpr int QUIT_FRAMES_SINCE_GAME_OVER = 30;

    void endGameEarly() override;

    int hearts = 0;
    int heartFlash = 0;

protected:
    SharedHeartsMultiGame() = default;

    // One heart less (never below none), and the display flashes for `flashFrames`.
    void loseHeart(int flashFrames);
    // Once per display frame: the game ends without hearts and the flash runs down.
    void advanceHearts();
    // White at rest; red and orange on alternate frames of the flash.
    void paintHeartColours(Text* text) const;
    void setGameOver();
    // Whether the touch lies strictly within the half sizes of the sprite's centre, in its own
    // space.
    static bool isNear(const engine::Sprite* sprite, const engine::Touch* touch, float halfWidth,
                       float halfHeight);
    engine::Sprite* addPauseButton(engine::Point at);
};
