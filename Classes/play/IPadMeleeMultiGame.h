#pragma once

#include "engine/Sprite.h"
#include "play/SharedHeartsMultiGame.h"
#include "presentation/Text.h"

#include <string>

// The party mode for large screens: 22 small boxes in four columns, the
// left two turned to face the device's left edge and the right two its
// right edge, so that players all round the device can join in. Minigames
// keep popping up in free boxes, more of them as time goes on, against 50
// shared hearts. Play begins as soon as the banner has gone.
class IPadMeleeMultiGame : public SharedHeartsMultiGame {
public:
    static constexpr int STARTING_HEARTS = 50;
    static constexpr int HEART_FLASH_FRAMES = 20;
    static constexpr int PARTY_BOX_COUNT = 22;
    // Everything is laid out on this area, in layer units.
    static constexpr float AREA_WIDTH = 384;
    static constexpr float AREA_HEIGHT = 512;
    // Game frames before the first minigame may arrive.
    static constexpr int FIRST_GAME_FRAME = 30;
    static constexpr float PAUSE_HALF_SIZE = 16;

    static engine::RefPtr<IPadMeleeMultiGame> create();

    void initGames() override;
    void initInterface() override;
    void manageGames() override;
    void justCompletedGame(int box) override;
    void justFailedGame(int box) override;
    std::string stageName() const override { return "party mode"; }
    GameResults results() const override;

    using MultiGame::addNewGame;
    // Puts a random minigame into `box`.
    virtual void addNewGame(int box);

    void update(float dt) override;
    void onBackKey() override;

    // How many boxes should be busy after `frames` game frames: up to 6 over
    // the first 150, then on toward 20 at 7200 and beyond.
    static int targetBusyBoxes(int frames);
    static engine::Point partyBoxPosition(int box);
    // 90 for the two left columns, 270 for the two right ones.
    static int partyBoxRotation(int box);
    // Half the view scale, or less where the area would not fit on the screen.
    static float areaScale();

    Text* timeText = nullptr;
    Text* heartText = nullptr;
    engine::Sprite* pauseButton = nullptr;

protected:
    IPadMeleeMultiGame() = default;
    // The shared hearts and the banner, then the area scaled and centred on the screen.
    void initParty();
    void touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) override;

private:
    void placeArea();
    // The overlay starts at the screen's corner, wherever the area sits.
    void openCentredPauseMenu();
    void refreshDisplays();
};
