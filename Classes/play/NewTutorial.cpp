#include "play/NewTutorial.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameCatalogue.h"
#include "play/MinigameContainer.h"
#include "play/OnePlayerMultiGame.h"
#include "screens/MenuScreen.h"

#include <algorithm>

namespace {
constexpr int INTERFACE_Z = 2;
constexpr float SCENE_FADE_SECONDS = 1;
constexpr const char* DEFAULT_INSTRUCTIONS = "invaders";

constexpr int END_TEXT_LINE_GAP = 10;
constexpr int END_TEXT_RISE_FRAMES = 10;
constexpr float END_TEXT_RISE = 50;
constexpr int END_TEXT_DRIFT_EVERY = 4;
constexpr int END_TEXT_DRIFT_FROM = 20;

float easeIn(int frame, int from) {
    return std::clamp(static_cast<float>(frame - from) / END_TEXT_RISE_FRAMES, 0.0f, 1.0f);
}

void replaceSceneWith(engine::Node* layer) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::shared().replaceScene(scene, SCENE_FADE_SECONDS);
}
} // namespace

engine::RefPtr<NewTutorial> NewTutorial::create() {
    engine::RefPtr<NewTutorial> tutorial(new NewTutorial());
    tutorial->initTutorial();
    return tutorial;
}

void NewTutorial::initTutorial() {
    init();
    tutorialIndex = 0;
    endText = nullptr;
    leaving = false;
    engine::Platform::trace("scene NewTutorial");
}

std::string NewTutorial::instructionName(const Minigame* minigame) {
    const MinigameCatalogueEntry* entry = minigameCatalogueEntry(minigame);
    if (!entry || std::find(TUTORIAL_SEQUENCE.begin(), TUTORIAL_SEQUENCE.end(), entry->index) ==
                      TUTORIAL_SEQUENCE.end()) {
        return DEFAULT_INSTRUCTIONS;
    }
    return entry->instructionName;
}

// Boxes 0 and 1 are the lower row, 2 and 3 the upper; the countdown patch
// sits on the outer side of each.
void NewTutorial::initGames() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        addBox(i, ScreenSizing::getPositionOfMinigameTutorial(i), i % 2 == 0);
    }
}

void NewTutorial::initInterface() {
    pauseTriangle = addPauseTriangle(INTERFACE_Z);
    tapToStartText = addTapToStartText(INTERFACE_Z);
    started = false;
}

// Leaves for the one-player menu, so the player can choose again.
void NewTutorial::endGameEarly() {
    if (leaving) {
        return;
    }
    leaving = true;
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createMenu(menuOnePlayer);
    replaceSceneWith(menu);
    resultsShown = true;
}

bool NewTutorial::isComplete() const {
    return tutorialIndex >= static_cast<int>(TUTORIAL_SEQUENCE.size());
}

// One minigame at a time: the next waits until every box is empty and has
// cooled down.
void NewTutorial::manageGames() {
    if (gameFrames < FIRST_GAME_FRAME || isComplete()) {
        return;
    }
    bool boxesReady = std::all_of(entries.begin(), entries.end(), [](const MinigameEntry& entry) {
        return !entry.minigame && entry.emptyCooldown <= 0;
    });
    if (boxesReady) {
        addNewGame(-1, -1);
    }
}

void NewTutorial::addNewGame(int box, int) {
    if (isComplete()) {
        return;
    }
    MultiGame::addNewGame(box, TUTORIAL_SEQUENCE[static_cast<size_t>(tutorialIndex)]);
    showInstructionsBesideMinigames();
}

void NewTutorial::showInstructionsBesideMinigames() {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].minigame) {
            entries[i ^ 1].container->showTutorialInstructions(
                instructionName(entries[i].minigame));
        }
    }
}

void NewTutorial::justCompletedGame(int) {
    ++tutorialIndex;
    engine::Platform::trace("tutorial " + toString<int>(tutorialIndex));
}

// The same minigame comes again once the boxes are empty.
void NewTutorial::justFailedGame(int) {}

void NewTutorial::touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) {
    routeTouchesAfterTapToStart(touches, tapToStartText);
}

void NewTutorial::update(float dt) {
    MultiGame::update(dt);
    // The frame on which the banner ends is the first of the wait for a
    // tap, and counts on the frame clock like every later one.
    if (stageHeader) {
        return;
    }
    if (!started) {
        shouldSkipFrame();
        bobTapToStart(tapToStartText);
        return;
    }
    if (isPaused() || leaving) {
        return;
    }
    hideInstructionsBesideEmptyBoxes();
    if (isComplete()) {
        advanceEnding();
    }
}

void NewTutorial::hideInstructionsBesideEmptyBoxes() {
    for (size_t i = 0; i < entries.size(); ++i) {
        MinigameContainer* container = entries[i].container;
        if (container->isShowingTutorialInstructions() && !entries[i ^ 1].minigame) {
            container->hideTutorialInstructions();
        }
    }
}

// The tutorial never ends its game, so the core leaves the game-over
// counter and the results guard to the ending.
void NewTutorial::advanceEnding() {
    int frame = ++framesSinceGameOver;
    fadeOutBoxes(frame);
    if (frame <= END_TEXT_FRAME) {
        return;
    }
    if (!endText) {
        createEndText();
    }
    placeEndText(frame);
    if (frame >= HANDOVER_FRAME && !resultsShown) {
        startChallengeRun();
    }
}

void NewTutorial::fadeOutBoxes(int frame) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (frame == fadeOutFrame(static_cast<int>(i))) {
            entries[i].container->fadeOut();
        }
    }
}

void NewTutorial::createEndText() {
    engine::RefPtr<Text> text = Text::text();
    text->addText("awesome!", true, 0, END_TEXT_LINE_GAP);
    text->addText("tutorial complete!", true, 0, -END_TEXT_LINE_GAP);
    addChild(text, INTERFACE_Z);
    endText = text.get();
}

// The words rise in while fading in, drift up a pixel every few frames, and
// after the hand-over rise away while fading out.
void NewTutorial::placeEndText(int frame) {
    engine::Size window = ScreenSizing::windowSize();
    float in = easeIn(frame, END_TEXT_FRAME);
    float out = easeIn(frame, HANDOVER_FRAME);
    float drift = static_cast<float>(frame / END_TEXT_DRIFT_EVERY - END_TEXT_DRIFT_FROM);
    float y =
        window.height / 2 - END_TEXT_RISE * square(1 - in) + drift + END_TEXT_RISE * square(out);
    endText->setPosition(window.width / 2, y);
    float opacity = frame > HANDOVER_FRAME ? 255 - 255 * out : 255 * in;
    endText->setOpacity(static_cast<int>(opacity));
}

void NewTutorial::startChallengeRun() {
    replaceSceneWith(OnePlayerMultiGame::create());
    resultsShown = true;
}
