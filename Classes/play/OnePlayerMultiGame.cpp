/*
 * Keeps a single-player run going on two clocks: manageGames compares how busy the boxes are with
 * what gameFrames asks for and adds minigames, while update moves the clock, the lives, the
 * announcements and the flying hearts. Failures and collected hearts come in through callbacks
 * that change counters or queue a flight, and later updates show the result. The count of lives
 * ties these together: a failure lowers it, a landing heart raises it, and update ends the game
 * once it is 0. The texts made in initInterface must exist before update gets past the banner.
 */
#include "play/OnePlayerMultiGame.h"

#include "common/Helpers.h"
#include "common/SavedData.h"
#include "common/ScreenSizing.h"
#include "engine/Platform.h"
#include "minigames/Minigame.h"
#include "presentation/TextColours.h"

#include <cmath>

namespace {
constexpr int FLYING_HEART_Z = 2;
constexpr int CLOCK_FRAMES_PER_SECOND = 30;

constexpr float CLOCK_LEFT_OF_CENTRE = 64;
constexpr float LIVES_RIGHT_OF_CENTRE = 71;
constexpr float PANEL_LEFT_OF_CENTRE = 80;
constexpr float PANEL_BELOW_SCOREBOARD = 7;
constexpr float PANEL_WIDTH = 160;
constexpr float PANEL_HEIGHT = 30;
constexpr uint8_t PANEL_OPACITY = 210;
constexpr int ANNOUNCEMENT_ABOVE_SCOREBOARD = 1;
constexpr int ANNOUNCEMENT_WAITS_BELOW = 23;
constexpr float ANNOUNCEMENT_RISE = 10;
constexpr int ANNOUNCEMENT_BLINK_PERIOD = 20;
constexpr int ANNOUNCEMENT_TICK = 10;
constexpr int RECORD_WARNING_SECONDS = 20;
constexpr int RECORD_WARNING_MIN_RECORD = 30;
constexpr int RECORD_NEWS_AFTER_FRAMES = 300;
constexpr float HEART_TARGET_GAP = 10;
constexpr int LIVES_BOUNCE_HEIGHT = 2;

// The last frame of the straight rise, with a target of 899/900. At frame 900 the curve takes over
// at 4 - 3 * 0.8^(1/6), about 1.11, so the target steps up slightly there.
constexpr int SLOW_START_FRAMES = 899;
constexpr float SLOW_START_LENGTH = 900;
constexpr float FULL_LOAD = 4;
constexpr float LOAD_GAP = 3;
constexpr float LOAD_GAP_DECAY = 0.8f;
constexpr float LOAD_GAP_PERIOD = 5400;
constexpr float LOAD_AT_TIME_LIMIT = 0.2f;
constexpr float COOLING_BOX_LOAD = 0.2f;

constexpr engine::Color3B NEWS_COLOUR{255, 192, 0};
constexpr engine::Color3B NEWS_SHADOW{128, 0, 0};

struct FlashColours {
    engine::Color3B colour;
    engine::Color3B shadow;
};

// The lives flash alternates two shades every display frame.
FlashColours livesColours(int timer, bool gain) {
    if (timer == 0) {
        return {TextColours::WHITE, TextColours::WHITE_SHADOW};
    }
    bool even = timer % 2 == 0;
    if (gain) {
        return even ? FlashColours{{0, 255, 0}, {0, 64, 0}}
                    : FlashColours{{0, 192, 128}, {0, 48, 24}};
    }
    return even ? FlashColours{{255, 0, 0}, {64, 0, 0}} : FlashColours{{255, 128, 0}, {64, 0, 0}};
}
} // namespace

engine::RefPtr<OnePlayerMultiGame> OnePlayerMultiGame::create() {
    engine::RefPtr<OnePlayerMultiGame> game(new OnePlayerMultiGame());
    game->initOnePlayer();
    return game;
}

void OnePlayerMultiGame::initOnePlayer() {
    heartsEnabled = true;
    init();
    engine::Platform::trace("scene OnePlayerMultiGame");
}

// The countdown patch sits on the outer side of every box.
void OnePlayerMultiGame::initGames() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        addBox(i, ScreenSizing::getPositionOfMinigame1P(i), i % 2 == 0);
    }
}

void OnePlayerMultiGame::initInterface() {
    engine::Size window = ScreenSizing::windowSize();
    float half = static_cast<float>(static_cast<int>(window.width * 0.5f));
    float s = static_cast<float>(scoreboardY());

    clockText = addEmptyText({half - CLOCK_LEFT_OF_CENTRE, s});
    clockText->useLargeFont();
    clockText->show("00:00");

    livesText = addEmptyText({half + LIVES_RIGHT_OF_CENTRE, s});
    livesText->useLargeFont();
    livesText->show("^" + toString<int>(lives), Text::Alignment::right);

    engine::RefPtr<engine::LayerColor> panel =
        engine::LayerColor::create({0, 0, 0, PANEL_OPACITY}, PANEL_WIDTH, PANEL_HEIGHT);
    panel->setPosition(half - PANEL_LEFT_OF_CENTRE, s - PANEL_BELOW_SCOREBOARD);
    panel->setVisible(false);
    addChild(panel);
    announcementPanel = panel.get();

    announcementText = addEmptyText({half, s + ANNOUNCEMENT_ABOVE_SCOREBOARD});
    announcementText->hasShadow = false;

    tapToStartText = addTapToStartText(0);
    pauseTriangle = addPauseTriangle(0);
}

// The results screen follows after the last few game frames of the ending.
void OnePlayerMultiGame::endGameEarly() {
    // Game frames only run once play has started; a run ended from the pause
    // menu before the first tap must still reach its results.
    started = true;
    setGameOver();
    framesSinceGameOver = 30;
}

void OnePlayerMultiGame::manageGames() {
    if (gameFrames < FIRST_GAME_FRAME || randomNumber() % 2 == 0) {
        return;
    }
    // A lone minigame at frame 450, where the target is 0.5, lets another in only once it has used
    // more than 0.625 of its time limit, since 1 - 0.625 * 0.8 is 0.5.
    if (currentLoad() < targetLoad(gameFrames)) {
        addNewGame(-1, -1);
    }
}

float OnePlayerMultiGame::currentLoad() const {
    float load = 0;
    for (const MinigameEntry& entry : entries) {
        if (entry.minigame) {
            float elapsed = static_cast<float>(entry.minigame->frameCount) /
                            static_cast<float>(Minigame::TIME_LIMIT);
            load += 1 - elapsed * (1 - LOAD_AT_TIME_LIMIT);
        } else if (entry.emptyCooldown > 0) {
            load += COOLING_BOX_LOAD;
        }
    }
    return load;
}

float OnePlayerMultiGame::targetLoad(int frames) {
    float n = static_cast<float>(frames);
    if (frames <= SLOW_START_FRAMES) {
        return n / SLOW_START_LENGTH;
    }
    // The gap below 4 shrinks by a fifth every 5400 frames: the target is 1.6 at frame 5400 and
    // 2.08 at frame 10800.
    return FULL_LOAD - LOAD_GAP * std::pow(LOAD_GAP_DECAY, n / LOAD_GAP_PERIOD);
}

void OnePlayerMultiGame::justCompletedGame(int) {}

// The game is not ended here; the next running update sees 0 lives and does it. A failure at 0
// restarts the flash but cannot push the count below 0.
void OnePlayerMultiGame::justFailedGame(int) {
    livesFlashTimer = LIVES_FLASH_FRAMES;
    livesFlashGain = false;
    if (lives > 0) {
        setLives(lives - 1);
    }
}

// No life is given yet: flyHeart adds it on landing. The collection point is stored because each
// step of the flight is worked out afresh from it.
void OnePlayerMultiGame::justCollectedHeart(engine::Point p) {
    engine::RefPtr<engine::Sprite> sprite =
        engine::Sprite::createWithSpriteFrameName("size16_heart");
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(p);
    addChild(sprite, FLYING_HEART_Z);
    flyingHearts.push_back({sprite.get(), p, 0});
    playSfx("heart_fly", false);
}

GameResults OnePlayerMultiGame::results() const {
    return {.kind = GameResults::Kind::onePlayer, .newRecord = newRecord};
}

void OnePlayerMultiGame::setLives(int value) {
    lives = value;
    engine::Platform::trace("lives " + toString<int>(lives));
}

void OnePlayerMultiGame::setGameOver() {
    if (!gameOver) {
        engine::Platform::trace("gameover");
    }
    gameOver = true;
}

void OnePlayerMultiGame::touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) {
    routeTouchesAfterTapToStart(touches, tapToStartText);
}

int OnePlayerMultiGame::scoreboardY() const {
    return ScreenSizing::getHeightOfScoreboard1P();
}

void OnePlayerMultiGame::update(float dt) {
    MultiGame::update(dt);
    // The frame on which the banner ends is the first of the wait for a
    // tap, and counts on the frame clock like every later one.
    if (stageHeader) {
        return;
    }
    if (!started) {
        bobTapToStart(tapToStartText);
        // The result is not needed; the call is made so that frames spent waiting still count on
        // the frame clock.
        shouldSkipFrame();
        return;
    }
    if (isPaused()) {
        return;
    }
    if (lives <= 0) {
        setGameOver();
    }
    advanceLivesDisplay();
    advanceAnnouncements();
    clockText->show(timeString());
    raiseRecord();
    advanceFlyingHearts();
}

void OnePlayerMultiGame::advanceLivesDisplay() {
    if (livesFlashTimer > 0) {
        --livesFlashTimer;
    }
    FlashColours colours = livesColours(livesFlashTimer, livesFlashGain);
    livesText->colour = colours.colour;
    livesText->shadowColour = colours.shadow;
    livesText->show("^" + toString<int>(lives), Text::Alignment::right);
    // The height is set from the clock's and not from the text's own, so the bounce cannot add up
    // over several updates.
    livesText->setPosition(livesText->position().x,
                           clockText->position().y + static_cast<float>(livesBounce));
    livesBounce = slide(livesBounce, 0, 1);
}

void OnePlayerMultiGame::advanceAnnouncements() {
    if (announcementTimer > 0) {
        --announcementTimer;
        if (announcementTimer == 0) {
            announcementPanel->setVisible(false);
            announcementText->clear();
        } else {
            // Hidden while the remainder is 0 or 1, so the words vanish for two frames in every
            // twenty, such as at timer values 41 and 40.
            announcementText->setVisible(announcementTimer % ANNOUNCEMENT_BLINK_PERIOD > 1);
        }
    }
    if (gameFrames % CLOCK_FRAMES_PER_SECOND == ANNOUNCEMENT_TICK) {
        int record = SavedData::sharedSavedData().getChallengeModeRecord();
        // With a record of 50 the warning comes at frame 910, ten frames into second 30. Records
        // of 30 seconds or less get none.
        if (record > RECORD_WARNING_MIN_RECORD &&
            gameFrames / CLOCK_FRAMES_PER_SECOND == record - RECORD_WARNING_SECONDS) {
            announce("new record in :20 ...", TextColours::ORANGE, TextColours::ORANGE_SHADOW);
        }
        // A record beaten in the first seconds of a run goes unannounced.
        if (newRecord && !newRecordAnnounced) {
            if (gameFrames > RECORD_NEWS_AFTER_FRAMES) {
                announce("new record!", NEWS_COLOUR, NEWS_SHADOW);
            }
            // Set even when nothing was shown, which settles the matter for the run. A record of 8
            // seconds is beaten at frame 270 and passed over at the tick of frame 280; one of 9 is
            // beaten at 300 and announced at 310.
            newRecordAnnounced = true;
        }
    }
    float restY = static_cast<float>(scoreboardY() + ANNOUNCEMENT_ABOVE_SCOREBOARD);
    // While the panel is hidden the text is parked 24 below its resting height, so an announcement
    // made then rises from there.
    float y = announcementPanel->isVisible()
                  ? slidef(announcementText->position().y, restY, ANNOUNCEMENT_RISE)
                  : static_cast<float>(scoreboardY() - ANNOUNCEMENT_WAITS_BELOW);
    announcementText->setPosition(announcementText->position().x, y);
}

void OnePlayerMultiGame::announce(const std::string& words, engine::Color3B colour,
                                  engine::Color3B shadow) {
    announcementText->colour = colour;
    announcementText->shadowColour = shadow;
    announcementText->hasShadow = true;
    announcementText->show(words, Text::Alignment::centred);
    announcementPanel->setVisible(true);
    announcementTimer = ANNOUNCEMENT_FRAMES;
}

void OnePlayerMultiGame::raiseRecord() {
    int seconds = gameFrames / CLOCK_FRAMES_PER_SECOND;
    SavedData& saved = SavedData::sharedSavedData();
    // Only whole seconds count and a tie is not a record. With 40 saved, frame 1230 stores 41, and
    // from then on each further second stores once more.
    if (seconds <= saved.getChallengeModeRecord()) {
        return;
    }
    newRecord = true;
    saved.setChallengeModeRecord(seconds);
    engine::Platform::trace("record " + toString<int>(seconds));
}

void OnePlayerMultiGame::advanceFlyingHearts() {
    // Counting down keeps the indices still to visit valid after an erase, and the test before the
    // decrement ends the loop at once for an empty list.
    for (size_t i = flyingHearts.size(); i-- > 0;) {
        if (flyHeart(flyingHearts[i])) {
            flyingHearts.erase(flyingHearts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// A heart that arrives after the last life was lost is wasted.
bool OnePlayerMultiGame::flyHeart(FlyingHeart& heart) {
    heart.progress += 1;
    if (heart.progress >= HEART_FLIGHT_FRAMES) {
        if (lives > 0) {
            livesFlashTimer = LIVES_FLASH_FRAMES;
            livesFlashGain = true;
            livesBounce = LIVES_BOUNCE_HEIGHT;
            setLives(lives + 1);
            playSfx("heart_pickup", false);
        }
        // The sprite may be gone after this, so the caller has to drop the record holding its
        // pointer, which returning true tells it to do.
        heart.sprite->removeFromParent(true);
        return true;
    }
    float p = heart.progress / HEART_FLIGHT_FRAMES;
    // Worked out anew each frame, since the digits can change width during the flight, as when 10
    // lives become 9.
    float gap = static_cast<float>(livesText->measureX(toString<int>(lives))) + HEART_TARGET_GAP;
    engine::Point target = livesText->position() - engine::Point{gap, 0};
    // Height follows p * p and the sideways move inOut(p), so the two run at different paces:
    // after 15 of the 30 frames the heart has covered a quarter of the height.
    heart.sprite->setPosition(lerp(heart.start.x, target.x, inOut(p)),
                              lerp(heart.start.y, target.y, p * p));
    return false;
}
