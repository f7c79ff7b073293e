#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "play/MultiGame.h"
#include "presentation/Text.h"

#include <string>
#include <vector>

// The one-player challenge run: four boxes, minigames arriving faster and
// faster, ten lives, hearts that give one back, and a clock whose best time
// is kept as the challenge record and announced as the run nears it.
class OnePlayerMultiGame : public MultiGame {
public:
    struct FlyingHeart {
        engine::Sprite* sprite = nullptr;
        // Where the heart was collected, in layer coordinates.
        engine::Point start;
        // Display frames flown.
        float progress = 0;
    };

    static constexpr int STARTING_LIVES = 10;
    // Game frames before the first minigame may arrive.
    static constexpr int FIRST_GAME_FRAME = 30;
    static constexpr int LIVES_FLASH_FRAMES = 32;
    static constexpr int HEART_FLIGHT_FRAMES = 30;
    static constexpr int ANNOUNCEMENT_FRAMES = 80;

    static engine::RefPtr<OnePlayerMultiGame> create();

    void initGames() override;
    void initInterface() override;
    void endGameEarly() override;
    void manageGames() override;
    void justCompletedGame(int box) override;
    void justFailedGame(int box) override;
    void justCollectedHeart(engine::Point p) override;
    std::string stageName() const override { return "challenge mode"; }
    bool usesOnePlayerLayout() const override { return true; }
    GameResults results() const override;

    // How busy the boxes are: a fresh minigame counts 1, one at its time
    // limit 0.2, a box still cooling down 0.2, a free box 0.
    float currentLoad() const;
    // The load the clock asks for: rising to 1 over the first 900 game
    // frames, then creeping toward 4.
    static float targetLoad(int frames);

    void update(float dt) override;

    int lives = STARTING_LIVES;
    Text* clockText = nullptr;
    Text* livesText = nullptr;
    int livesFlashTimer = 0;
    bool livesFlashGain = false;
    int livesBounce = 0;
    Text* announcementText = nullptr;
    engine::LayerColor* announcementPanel = nullptr;
    int announcementTimer = 0;
    bool newRecord = false;
    bool newRecordAnnounced = false;
    Text* tapToStartText = nullptr;
    engine::Sprite* pauseTriangle = nullptr;
    std::vector<FlyingHeart> flyingHearts;

protected:
    OnePlayerMultiGame() = default;
    // Hearts on, then the shared initialisation (the banner).
    void initOnePlayer();
    void touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) override;

private:
    void setLives(int value);
    void setGameOver();
    void advanceLivesDisplay();
    void advanceAnnouncements();
    void announce(const std::string& words, engine::Color3B colour, engine::Color3B shadow);
    void raiseRecord();
    void advanceFlyingHearts();
    // True when the heart has arrived and its record can go.
    bool flyHeart(FlyingHeart& heart);
    int scoreboardY() const;
};
