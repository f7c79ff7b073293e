#pragma once

#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "presentation/Text.h"

#include <string>

class LifeLostAnimation;
class Minigame;
class MultiGame;

// The 77 x 90 box one minigame is shown in: it clips the minigame, shows TV
// static behind it, flickers it in and out, shows the countdown digit, plays
// the life-lost animation over a failure and reports each verdict to its
// play layer exactly once. It outlives its minigames.
class MinigameContainer : public engine::Node {
public:
    static constexpr int FULLY_SHOWN = 4;
    // The life-lost animation's step on which a failure is reported.
    static constexpr int FAILURE_REPORT_STEP = 5;

    static engine::RefPtr<MinigameContainer> create();

    // Called by the play layer right after creating the box.
    virtual void init(MultiGame* owner, int boxIndex, bool countdownOnLeft);
    void createCornerBox(bool onLeft);

    // Null empties the box. A minigame that leaves with its verdict not yet
    // reported (it finished while still flickering in) is reported now.
    void setMinigame(Minigame* m);
    // Draws an off-screen minigame into its texture; after every advance of the minigame.
    void paintMinigame();
    // Once per display frame, skipped game frames included.
    void advance();

    bool isObscuredByTvFlicker() const { return flickerLevel < FULLY_SHOWN; }
    bool isCornerBoxOnLeftHandSide() const { return countdownOnLeft; }

    void showTutorialInstructions(const std::string& name);
    void hideTutorialInstructions() { hidingInstructions = true; }
    bool isShowingTutorialInstructions() const { return instructionsSprite != nullptr; }
    // The static fades away (the tutorial's ending).
    void fadeOut() { fadingOut = true; }

    // Clips to the box, unless the minigame is drawn through its texture.
    void visit(engine::Renderer& renderer, const engine::Affine& parentTransform) override;
    // The box in drawing coordinates under `parentTransform`, rounded to whole points.
    engine::Rect clipRectangle(const engine::Affine& parentTransform) const;

    MultiGame* owner = nullptr;
    int boxIndex = 0;
    Minigame* minigame = nullptr;
    engine::RenderTexture* offscreenTexture = nullptr;
    engine::Node* displayedNode = nullptr;
    engine::Sprite* staticSprite = nullptr;
    engine::Sprite* flickerSprite = nullptr;
    int flickerLevel = 0;
    engine::LayerColor* cornerBox = nullptr;
    Text* countdownText = nullptr;
    bool countdownOnLeft = false;
    LifeLostAnimation* lifeLostAnimation = nullptr;
    bool lifeLostStarted = false;
    bool completionReported = false;
    bool failureReported = false;
    engine::Sprite* instructionsSprite = nullptr;
    engine::Sprite* instructionsArrows = nullptr;
    bool hidingInstructions = false;
    int instructionsFrames = 0;
    bool fadingOut = false;

protected:
    MinigameContainer() = default;

private:
    void showNewStatic();
    void advanceFlickerIn();
    void advanceFailure();
    void advanceStaticIn();
    void showFlickerFrame();
    void advanceCountdown();
    void advanceInstructions();
    void advanceStaticOpacity();
    void reportCompletion();
    void reportFailure();
    void removeLifeLostAnimation();
    void removeInstructions();
    // The one off-screen target of every minigame the box draws that way.
    engine::RenderTexture* keptOffscreenTexture();

    // Out of the tree while the box's minigame draws itself.
    engine::RefPtr<engine::RenderTexture> keptOffscreenTexture_;
};
