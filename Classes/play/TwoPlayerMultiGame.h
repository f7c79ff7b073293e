#pragma once

#include "engine/Sprite.h"
#include "play/SharedHeartsMultiGame.h"
#include "presentation/Text.h"

#include <array>
#include <string>

// Two players at the opposite ends of one device: the lower boxes face the
// player at the bottom, the upper boxes are turned round for the player at
// the top, and both draw on one stock of hearts. Each player taps their own
// half to start; each side's passed and failed rounds go to the results.
class TwoPlayerMultiGame : public SharedHeartsMultiGame {
public:
    static constexpr int STARTING_HEARTS = 15;
    static constexpr int HEART_FLASH_FRAMES = 32;
    static constexpr int PLAYERS = 2;
    // Game frames before the first minigame may arrive.
    static constexpr int FIRST_GAME_FRAME = 30;
    // Each player's first box opens soon, the second one some seconds later.
    static constexpr int FIRST_BOX_COOLDOWN = 30;
    static constexpr int SECOND_BOX_COOLDOWN = 150;
    static constexpr int SECOND_BOX_COOLDOWN_RANGE = 60;
    static constexpr float PAUSE_HALF_WIDTH = 18;
    static constexpr float PAUSE_HALF_HEIGHT = 14;

    static engine::RefPtr<TwoPlayerMultiGame> create();

    void initGames() override;
    void initInterface() override;
    void manageGames() override;
    void justCompletedGame(int box) override;
    void justFailedGame(int box) override;
    std::string stageName() const override { return "2-player mode"; }
    GameResults results() const override;

    void update(float dt) override;
    void onAcceleration(const engine::Acceleration& reading) override;

    // Boxes 0 and 1 belong to player 0 at the bottom, 2 and 3 to player 1 at the top.
    static int playerOfBox(int box) { return box / 2; }

    // Each indexed by player.
    std::array<int, PLAYERS> roundsPassed{};
    std::array<int, PLAYERS> roundsFailed{};
    std::array<Text*, PLAYERS> timeTexts{};
    std::array<Text*, PLAYERS> heartTexts{};
    // Null once that player has tapped.
    std::array<Text*, PLAYERS> tapTexts{};
    engine::Sprite* pauseButton = nullptr;

protected:
    TwoPlayerMultiGame() = default;
    // The shared hearts, then the shared initialisation (the banner).
    void initTwoPlayer();
    void touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) override;

private:
    void setFirstCooldowns();
    void addPlayerTexts(int player, engine::Point timeAt, engine::Point heartsAt, float rotation);
    void tapToStart(const engine::Touch* touch);
    void bobTapTexts();
    // Where a player's tap text rests: a quarter of the window from that player's end.
    engine::Point tapTextRest(int player) const;
    void refreshDisplays();
};
