#pragma once

#include "engine/Layer.h"
#include "engine/Touch.h"
#include "minigames/MinigameCatalogue.h"
#include "play/GameResults.h"

#include <array>
#include <string>
#include <vector>

class CornerRenderer;
class Minigame;
class MinigameContainer;
class PauseMenu;
class StageHeader;
class Text;

namespace engine {
class Sprite;
}

// The play layer that runs several minigames at once: it steps the boxes,
// routes touches, tilt and shake to them, picks the next minigame and its
// box, offers hearts, keeps the game clock, pauses, and hands over to the
// results screen. Each play mode derives from it.
class MultiGame : public engine::Layer {
public:
    struct MinigameEntry {
        MinigameContainer* container = nullptr;
        Minigame* minigame = nullptr;
        int rotation = 0;
        int endingFrames = 0;
        int emptyCooldown = 0;
        // Kept alive here, so a box never points at a touch the engine has let go.
        engine::RefPtr<engine::Touch> touch;
        int catalogueIndex = 0;
    };

    static constexpr int BOX_COUNT = 4;
    static constexpr int RECENTLY_PLAYED_FRAMES = 360;
    static constexpr int INDEX_REDRAWS = 10;
    static constexpr int RESULTS_AFTER_FRAMES = 40;
    static constexpr int FROZEN_AFTER_FRAMES = 2;
    static constexpr int HEART_INTERVAL = 1000;
    static constexpr int SHAKE_FRAMES = 5;
    static constexpr double SHAKE_THRESHOLD = 0.04;
    // The clock stops at 98:59.
    static constexpr int CLOCK_CAP_SECONDS = 5939;
    // The touch area of the pause triangle in the top-left corner.
    static constexpr float PAUSE_CORNER_SIZE = 35;

    ~MultiGame() override;

    // Creates the boxes: rotation, container, init, position, z 0, emptyCooldown 0.
    virtual void initGames() = 0;
    // Builds the mode's own display.
    virtual void initInterface() = 0;
    // The banner is over: the boxes, the display and the corners appear.
    virtual void finishStageHeader();
    // Ends the game at once (the pause menu's "end game").
    virtual void endGameEarly() = 0;
    // Once per game frame before the boxes run; decides whether to add a minigame.
    virtual void manageGames() = 0;
    // Starts minigame `index` in `box`; -1 for either lets the layer choose.
    virtual void addNewGame(int box, int index);
    // One game frame of one box.
    virtual void updateGame(int box);
    // The minigame in `box` succeeded.
    virtual void justCompletedGame(int box) = 0;
    // The minigame in `box` failed.
    virtual void justFailedGame(int box) = 0;
    // A heart was collected at `p` (layer coordinates).
    virtual void justCollectedHeart(engine::Point p);
    // The banner's words for this mode.
    virtual std::string stageName() const = 0;
    // The one-player layout, whose outer boxes meet the screen edges and keep square corners there.
    virtual bool usesOnePlayerLayout() const { return false; }
    // What the results screen shows for this mode; nothing unless the mode says.
    virtual GameResults results() const { return {}; }

    void openPauseMenu();
    void closePauseMenu();
    bool isPaused() const { return pauseMenu != nullptr; }
    // The game clock as MM:SS.
    std::string timeString() const;

    void update(float dt) override;
    // Touches that begin while the banner runs reach no mode: its display and
    // pause button are only made when the banner ends, whatever the pause
    // menu did meanwhile.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) final;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onAcceleration(const engine::Acceleration& reading) override;
    void onBackKey() override;

    std::vector<MinigameEntry> entries;
    std::array<int, TOTAL_MINIGAMES> lastPlayedFrame{};
    int gameFrames = 0;
    StageHeader* stageHeader = nullptr;
    bool started = false;
    std::vector<engine::RefPtr<engine::Touch>> activeTouches;
    bool gameOver = false;
    int framesSinceGameOver = 0;
    bool resultsShown = false;
    int heartCountdown = HEART_INTERVAL;
    bool heartsEnabled = false;
    CornerRenderer* cornerRenderer = nullptr;
    PauseMenu* pauseMenu = nullptr;
    engine::Acceleration lastAcceleration;
    float tiltX = 0;
    float tiltY = 0;
    int framesSinceShake = 100;

protected:
    MultiGame();
    // The shared initialisation; a mode sets its own fields first, then calls this.
    void init();

    // The minigame for a catalogue index; null when it cannot be made.
    virtual engine::RefPtr<Minigame> createMinigame(int index);
    // Every random number the layer draws.
    virtual long randomNumber();
    // A mode's own handling of touches that begin after the banner; by default the core's routing.
    virtual void touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches);

    // Each touch to the first box it falls in, while play runs.
    void routeTouchesToBoxes(const std::vector<engine::Touch*>& touches);

    // Sets up `box` empty and cooled down, its container at `position` turned by `rotation`.
    void addBox(int box, engine::Point position, bool countdownOnLeft, int rotation = 0);
    Text* addEmptyText(engine::Point at);
    // The centre of the window in layer units, whatever the layer's scale.
    engine::Point windowCentre() const;
    // How far the "tap to start" words stand off their rest, by the frame clock.
    static float tapToStartBob();

    // The one-screen modes' waiting words and pause corner.
    Text* addTapToStartText(int z);
    void bobTapToStart(Text* text);
    engine::Sprite* addPauseTriangle(int z);
    bool isInPauseCorner(const engine::Touch* touch) const;
    // The first touch after the banner only starts play, taking the words
    // away; it reaches no box. Later ones reach the boxes, and one in the
    // pause corner opens the pause menu.
    void routeTouchesAfterTapToStart(const std::vector<engine::Touch*>& touches,
                                     Text*& tapToStartText);

private:
    void showResults();
    int chooseIndex();
    // Any catalogue index, from the game's random stream.
    int drawIndex();
    bool tiltMinigameRunning() const;
    int chooseFreeBox();
    void emptyBox(MinigameEntry& entry);
    // The tilt along the box's own horizontal axis, by its rotation.
    float boxTilt(const MinigameEntry& entry) const;
    void collectHeart(int box);
    bool heartIsTouched(const MinigameEntry& entry) const;
    engine::Rect heartRectangle(const Minigame& minigame) const;
    // The touch's position in the minigame's box space.
    engine::Point boxPosition(const MinigameEntry& entry, const engine::Touch* touch) const;
    void routeTouchBegan(engine::Touch* touch);
};
