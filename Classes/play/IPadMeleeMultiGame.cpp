#include "play/IPadMeleeMultiGame.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "play/PauseMenu.h"

#include <vector>

namespace {
// Grid places of six rows; the places 11 and 17, at the tops of the middle
// columns, hold no box and leave room for the displays.
constexpr int ROWS = 6;
constexpr int LAST_LEFT_BOX = 10;
constexpr int LAST_THIRD_COLUMN_BOX = 15;
constexpr float COLUMN_SPACING = 98;
constexpr float ROW_SPACING = 84;
constexpr float LEFT_ROW_BASE = 84;
constexpr float RIGHT_ROW_BASE = 7;
// A box turned by 270 degrees lies to the left of its position.
constexpr float TURNED_BOX_WIDTH = 90;

constexpr int FEW_BOXES = 6;
constexpr int MANY_BOXES = 20;
constexpr float RAMP_FRAMES = 150;
constexpr float MANY_BOXES_FRAMES = 7200;

constexpr engine::Point TIME_AT{133, 460};
constexpr engine::Point HEARTS_AT{267, 460};
constexpr engine::Point PAUSE_BUTTON_AT{117, 461};

int gridPlace(int box) {
    if (box <= LAST_LEFT_BOX) {
        return box;
    }
    return box <= LAST_THIRD_COLUMN_BOX ? box + 1 : box + 2;
}
} // namespace

engine::RefPtr<IPadMeleeMultiGame> IPadMeleeMultiGame::create() {
    engine::RefPtr<IPadMeleeMultiGame> game(new IPadMeleeMultiGame());
    game->initParty();
    return game;
}

void IPadMeleeMultiGame::initParty() {
    hearts = STARTING_HEARTS;
    started = true;
    init();
    placeArea();
    engine::Platform::trace("scene IPadMeleeMultiGame");
}

// Half the view scale fits only screens 768 points wide; elsewhere the area
// shrinks to the largest whole number of screen pixels per design pixel that
// fits, so the pixel art stays crisp. Either way it is centred.
float IPadMeleeMultiGame::areaScale() {
    engine::Size window = engine::Director::shared().winSize();
    float half = ScreenSizing::viewScaleFactor() / 2;
    if (AREA_WIDTH * half <= window.width && AREA_HEIGHT * half <= window.height) {
        return half;
    }
    return ScreenSizing::wholePixelScaleToFit({AREA_WIDTH, AREA_HEIGHT});
}

void IPadMeleeMultiGame::placeArea() {
    float scale = areaScale();
    setScale(scale);
    setAnchorPoint({0, 0});
    setPosition(ScreenSizing::centredInWindow({AREA_WIDTH, AREA_HEIGHT}, scale));
}

engine::Point IPadMeleeMultiGame::partyBoxPosition(int box) {
    int g = gridPlace(box);
    float column = COLUMN_SPACING * static_cast<float>(g / ROWS);
    float row = ROW_SPACING * static_cast<float>(g % ROWS);
    if (partyBoxRotation(box) == 90) {
        return {column, row + LEFT_ROW_BASE};
    }
    return {column + TURNED_BOX_WIDTH, row + RIGHT_ROW_BASE};
}

int IPadMeleeMultiGame::partyBoxRotation(int box) {
    return box <= LAST_LEFT_BOX ? 90 : 270;
}

// The countdown patch sits on the side each column's players see as their left.
void IPadMeleeMultiGame::initGames() {
    entries.resize(PARTY_BOX_COUNT);
    for (int i = 0; i < PARTY_BOX_COUNT; ++i) {
        int rotation = partyBoxRotation(i);
        addBox(i, partyBoxPosition(i), rotation == 270, rotation);
    }
}

void IPadMeleeMultiGame::initInterface() {
    timeText = addEmptyText(TIME_AT);
    timeText->useLargeFont();
    timeText->show("00:00");

    heartText = addEmptyText(HEARTS_AT);
    heartText->useLargeFont();
    heartText->show("^10", Text::Alignment::right);

    pauseButton = addPauseButton(PAUSE_BUTTON_AT);
}

int IPadMeleeMultiGame::targetBusyBoxes(int frames) {
    float n = static_cast<float>(frames);
    int target = static_cast<int>(lerp(FEW_BOXES, MANY_BOXES, n / MANY_BOXES_FRAMES));
    if (n >= RAMP_FRAMES) {
        return target;
    }
    return static_cast<int>(static_cast<float>(target) * n / RAMP_FRAMES);
}

void IPadMeleeMultiGame::manageGames() {
    if (gameFrames < FIRST_GAME_FRAME || randomNumber() % 2 == 0) {
        return;
    }
    int busy = 0;
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        MinigameEntry& entry = entries[static_cast<size_t>(i)];
        if (entry.minigame) {
            ++busy;
        } else if (entry.emptyCooldown > 0) {
            ++busy;
            --entry.emptyCooldown;
        } else {
            free.push_back(i);
        }
    }
    if (busy < targetBusyBoxes(gameFrames) && !free.empty()) {
        addNewGame(free[static_cast<size_t>(randomNumber() % static_cast<long>(free.size()))]);
    }
}

void IPadMeleeMultiGame::addNewGame(int box) {
    MultiGame::addNewGame(box, -1);
}

// The party keeps no score: its result is the time survived.
void IPadMeleeMultiGame::justCompletedGame(int) {}

void IPadMeleeMultiGame::justFailedGame(int) {
    loseHeart(HEART_FLASH_FRAMES);
}

GameResults IPadMeleeMultiGame::results() const {
    return {.kind = GameResults::Kind::party};
}

void IPadMeleeMultiGame::touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) {
    routeTouchesToBoxes(touches);
    for (engine::Touch* touch : touches) {
        if (isNear(pauseButton, touch, PAUSE_HALF_SIZE, PAUSE_HALF_SIZE)) {
            openCentredPauseMenu();
        }
    }
}

void IPadMeleeMultiGame::onBackKey() {
    openCentredPauseMenu();
}

void IPadMeleeMultiGame::openCentredPauseMenu() {
    openPauseMenu();
    pauseMenu->setPosition(position() * (-1 / scaleX()));
}

void IPadMeleeMultiGame::update(float dt) {
    MultiGame::update(dt);
    if (stageHeader) {
        return;
    }
    advanceHearts();
    refreshDisplays();
}

void IPadMeleeMultiGame::refreshDisplays() {
    paintHeartColours(heartText);
    heartText->show("^" + toString<int>(hearts), Text::Alignment::right);
    timeText->show(timeString());
}
