/*
 * Runs a game for two players facing each other across one screen, with two boxes each and a
 * shared heart count. The boxes are placed first, because the time and heart displays take their
 * positions from the box containers. After the banner, touches go to the start taps until both
 * halves have been tapped, and from then on to the boxes and the pause button. The update moves
 * the start texts, then advances the hearts and redraws both displays unless the game is paused.
 */
#include "play/TwoPlayerMultiGame.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "play/MinigameContainer.h"

#include <cmath>

namespace {
constexpr float UPRIGHT = 0;
constexpr float UPSIDE_DOWN = 180;
constexpr engine::Point TIME_FROM_BOX{4, 103};
constexpr engine::Point HEARTS_FROM_BOX{4, 92};
constexpr float PAUSE_BUTTON_FROM_CENTRE = 6;
// The accelerometer's depth reading is taken as fixed, so each player tilts about their own end.
constexpr double FIXED_DEPTH = 0.3;

float degrees(double radians) {
    return static_cast<float>(radians * 180 / 3.1415927);
}
} // namespace

engine::RefPtr<TwoPlayerMultiGame> TwoPlayerMultiGame::create() {
    engine::RefPtr<TwoPlayerMultiGame> game(new TwoPlayerMultiGame());
    game->initTwoPlayer();
    return game;
}

void TwoPlayerMultiGame::initTwoPlayer() {
    // Set before init(), so that whatever init() does with the hearts already sees this mode's
    // count.
    hearts = STARTING_HEARTS;
    init();
    engine::Platform::trace("scene TwoPlayerMultiGame");
}

// The countdown patch sits on the outer side of each player's boxes, as that player sees them.
void TwoPlayerMultiGame::initGames() {
    for (int i = 0; i < BOX_COUNT; ++i) {
        addBox(i, ScreenSizing::getPositionOfMinigame2P(i), i == 0 || i == 3,
               playerOfBox(i) == 0 ? 0 : 180);
    }
    setFirstCooldowns();
}

// Picks one soon box per player, 0 or 1 below and 2 or 3 above, so neither side has to wait for
// the other. The remaining two draw their own cooldowns from 150 to 209.
void TwoPlayerMultiGame::setFirstCooldowns() {
    long soonLower = randomNumber() % 2;
    long soonUpper = randomNumber() % 2 + 2;
    for (int i = 0; i < BOX_COUNT; ++i) {
        MinigameEntry& entry = entries[static_cast<size_t>(i)];
        if (i == soonLower || i == soonUpper) {
            entry.emptyCooldown = FIRST_BOX_COOLDOWN;
        } else {
            entry.emptyCooldown =
                SECOND_BOX_COOLDOWN + static_cast<int>(randomNumber() % SECOND_BOX_COOLDOWN_RANGE);
        }
    }
}

// The displays sit in the strip between the two rows, each readable by its player.
void TwoPlayerMultiGame::initInterface() {
    // Needs the containers from initGames(). The upper offsets are subtracted because that side is
    // turned by 180 degrees: the time sits at (+4, +103) from box 0 and at (-4, -103) from box 3,
    // so both players see the same layout.
    engine::Point lower = entries[0].container->position();
    engine::Point upper = entries[3].container->position();
    addPlayerTexts(0, lower + TIME_FROM_BOX, lower + HEARTS_FROM_BOX, UPRIGHT);
    addPlayerTexts(1, upper - TIME_FROM_BOX, upper - HEARTS_FROM_BOX, UPSIDE_DOWN);

    for (int player = 0; player < PLAYERS; ++player) {
        Text* tap = addEmptyText(tapTextRest(player));
        tap->show("tap to start", Text::Alignment::centred);
        tap->setRotation(player == 0 ? UPRIGHT : UPSIDE_DOWN);
        tapTexts[static_cast<size_t>(player)] = tap;
    }

    engine::Point centre = windowCentre();
    pauseButton =
        addPauseButton({centre.x - PAUSE_BUTTON_FROM_CENTRE, centre.y - PAUSE_BUTTON_FROM_CENTRE});
}

void TwoPlayerMultiGame::addPlayerTexts(int player, engine::Point timeAt, engine::Point heartsAt,
                                        float rotation) {
    Text* time = addEmptyText(timeAt);
    time->show("00:00");
    time->setRotation(rotation);
    Text* heartsText = addEmptyText(heartsAt);
    // These words stand until refreshDisplays() puts in the real count; Text draws '^' as the
    // heart glyph.
    heartsText->show("^ 10");
    heartsText->setRotation(rotation);
    timeTexts[static_cast<size_t>(player)] = time;
    heartTexts[static_cast<size_t>(player)] = heartsText;
}

engine::Point TwoPlayerMultiGame::tapTextRest(int player) const {
    engine::Point centre = windowCentre();
    // With the centre at y = 240, player 0's text rests at 120 and player 1's at 360.
    return {centre.x, (player == 0 ? 0.5f : 1.5f) * centre.y};
}

void TwoPlayerMultiGame::manageGames() {
    // The coin toss lets roughly half the calls through, so a cooldown of 30 lasts about 60 calls,
    // not 30. It counts down over 30 passes and the next pass opens the box. A box with a minigame
    // in it is skipped, so its cooldown stands still.
    if (gameFrames < FIRST_GAME_FRAME || randomNumber() % 2 == 0) {
        return;
    }
    for (int i = 0; i < BOX_COUNT; ++i) {
        MinigameEntry& entry = entries[static_cast<size_t>(i)];
        if (entry.minigame) {
            continue;
        }
        if (entry.emptyCooldown < 1) {
            addNewGame(i, -1);
        } else {
            --entry.emptyCooldown;
        }
    }
}

void TwoPlayerMultiGame::justCompletedGame(int box) {
    ++roundsPassed[static_cast<size_t>(playerOfBox(box))];
}

void TwoPlayerMultiGame::justFailedGame(int box) {
    // The heart comes off the common stock, while the failed round counts against the owner of the
    // box alone.
    loseHeart(HEART_FLASH_FRAMES);
    ++roundsFailed[static_cast<size_t>(playerOfBox(box))];
}

GameResults TwoPlayerMultiGame::results() const {
    return {.kind = GameResults::Kind::twoPlayer,
            .roundsPassed = roundsPassed,
            .roundsFailed = roundsFailed};
}

void TwoPlayerMultiGame::touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) {
    if (!started) {
        for (engine::Touch* touch : touches) {
            tapToStart(touch);
        }
        // Returns even when these touches have just started the game, so a start tap is not also
        // passed to a box.
        return;
    }
    routeTouchesToBoxes(touches);
    for (engine::Touch* touch : touches) {
        if (isNear(pauseButton, touch, PAUSE_HALF_WIDTH, PAUSE_HALF_HEIGHT)) {
            openPauseMenu();
        }
    }
}

// A tap in the upper half of the window (view coordinates run downwards) is the top player's.
void TwoPlayerMultiGame::tapToStart(const engine::Touch* touch) {
    playSfx("tap_to_start", false);
    bool upperHalf = touch->locationInView().y < engine::Director::shared().winSize().height / 2;
    // A reference into the array, so clearing it below also clears the player's slot. That stops
    // bobTapTexts() from moving a removed text, and two empty slots are what starts the game. A
    // second tap on the same half plays the sound but changes nothing else.
    Text*& tap = tapTexts[upperHalf ? 1 : 0];
    if (tap) {
        tap->removeFromParent(true);
        tap = nullptr;
    }
    if (!tapTexts[0] && !tapTexts[1]) {
        started = true;
    }
}

void TwoPlayerMultiGame::onAcceleration(const engine::Acceleration& reading) {
    MultiGame::onAcceleration(reading);
    // Replaces the tilt after the base class has handled the reading. With the depth fixed at 0.3,
    // a reading of x = -0.3 gives 45 degrees and x = 0 gives 0.
    tiltX = degrees(std::atan2(-reading.x, FIXED_DEPTH));
}

void TwoPlayerMultiGame::update(float dt) {
    MultiGame::update(dt);
    // While the banner is up, neither the hearts nor the displays are advanced here.
    if (stageHeader) {
        return;
    }
    if (!started) {
        shouldSkipFrame();
        bobTapTexts();
    }
    if (isPaused()) {
        return;
    }
    advanceHearts();
    refreshDisplays();
}

// The two texts bob in opposite directions.
void TwoPlayerMultiGame::bobTapTexts() {
    float bob = tapToStartBob();
    if (tapTexts[0]) {
        // Computed from the rest position each time, so the bobbing cannot drift.
        tapTexts[0]->setPosition(tapTextRest(0) + engine::Point(0, bob));
    }
    if (tapTexts[1]) {
        tapTexts[1]->setPosition(tapTextRest(1) - engine::Point(0, bob));
    }
}

void TwoPlayerMultiGame::refreshDisplays() {
    std::string time = timeString();
    std::string heartsWords = "^ " + toString<int>(hearts);
    for (int player = 0; player < PLAYERS; ++player) {
        timeTexts[static_cast<size_t>(player)]->show(time);
        Text* heartsText = heartTexts[static_cast<size_t>(player)];
        // Colours are set before show(), since glyphs take their tint when they are made. show()
        // compares the colours as well as the words, so a colour change alone still causes a
        // redraw, and an unchanged line costs no new sprites.
        paintHeartColours(heartsText);
        heartsText->show(heartsWords);
    }
}
