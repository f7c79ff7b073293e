/*
 * Drives play frame by frame through update(): first the banner, then a wait until started is set,
 * then game frames, and after game over a short run-out to the results. In each game frame
 * manageGames() may start a minigame, and updateGame() then steps each box or empties it. Touch
 * and accelerometer callbacks arrive between frames and leave their state in entries,
 * activeTouches, tiltX, tiltY and framesSinceShake, which the next game frame reads. Containers,
 * minigames, header and menu are held as raw pointers while the node tree keeps them alive, so
 * each pointer is cleared when its node is removed.
 */
#include "play/MultiGame.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "minigames/Minigame.h"
#include "play/CornerRenderer.h"
#include "play/MinigameContainer.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"
#include "presentation/Text.h"
#include "screens/GameFinished.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {
// Must stay below -RECENTLY_PLAYED_FRAMES: at game frame 0 the recent window reaches back to -360,
// and -1000 falls outside it, so no minigame counts as recent at the start.
constexpr int NEVER_PLAYED = -1000;
constexpr int STAGE_HEADER_Z = 2;
constexpr int CORNER_RENDERER_Z = 1;
constexpr int PAUSE_MENU_Z = 3;
constexpr int MIN_EMPTY_COOLDOWN = 10;
constexpr int EMPTY_COOLDOWN_RANGE = 30;
constexpr int FRAMES_PER_SECOND_OF_CLOCK = 30;
constexpr float HEART_MIN_SIZE = 1;
constexpr float HEART_TOUCH_MARGIN = 10;
constexpr float RESULTS_FADE_SECONDS = 0.5f;
constexpr float BOB_SPEED = 0.2f;
constexpr float BOB_HEIGHT = 3;

float degrees(double radians) {
    return static_cast<float>(radians * 180 / 3.1415927);
}

// Blends the angle against the screen's long axis (device upright) with the
// angle against its normal (lying flat), by how upright the device is. A
// reading with no weight either way takes the first angle.
float tiltAngle(double along, double across, double normal) {
    // Lying flat with along 0.5, across 0 and normal -0.5, the weight is 0 and the angle is
    // atan2(-0.5, 0.5), or -45 degrees. The zero check avoids 0 / 0, which would make the tilt
    // NaN.
    double sum = std::fabs(across) + std::fabs(normal);
    double weight = sum == 0 ? 0 : std::fabs(across) / sum;
    return degrees(lerp(static_cast<float>(std::atan2(-along, -normal)),
                        static_cast<float>(std::atan2(-along, -across)),
                        static_cast<float>(weight)));
}

// The upper edges are excluded, so a point that passes and is cut to whole numbers gives x from 0
// to 76 in a box 77 wide.
bool insideBox(engine::Point p) {
    return p.x >= 0 && p.x < ScreenSizing::BOX_WIDTH && p.y >= 0 && p.y < ScreenSizing::BOX_HEIGHT;
}

std::string twoDigits(int tens, int units) {
    return toString<int>(tens) + toString<int>(units);
}
} // namespace

MultiGame::MultiGame() : entries(BOX_COUNT) {
    lastPlayedFrame.fill(NEVER_PLAYED);
}

MultiGame::~MultiGame() {
    unscheduleUpdate();
}

void MultiGame::init() {
    setScale(ScreenSizing::viewScaleFactor());
    setAnchorPoint({0, 0});
    scheduleUpdate();
    setTouchEnabled(true);
    setAccelerometerEnabled(true);
    setKeypadEnabled(true);
    engine::RefPtr<StageHeader> header = StageHeader::create();
    header->setupMultiGame(this);
    addChild(header, STAGE_HEADER_Z);
    stageHeader = header.get();
}

// The banner branch returns even on the frame that ends it, so boxes first advance on the
// following update. Containers advance before the skip and pause test, which lets their effects
// run on display frames that are not game frames.
void MultiGame::update(float) {
    if (stageHeader) {
        stageHeader->advance();
        if (!stageHeader->shouldBeActive()) {
            finishStageHeader();
        }
        return;
    }
    for (MinigameEntry& entry : entries) {
        if (entry.container) {
            entry.container->advance();
        }
    }
    // The order matters: shouldSkipFrame() is still called while the game is paused, but not
    // before the start. A mode that waits for a tap has to call it itself, as
    // NewTutorial::update() does.
    if (!started || shouldSkipFrame() || isPaused()) {
        return;
    }
    // Frames 1 and 2 after game over still step the boxes, and from frame 3 they stand still. The
    // counter goes up before that return, so it still reaches 41, when the results are shown once.
    if (gameOver) {
        ++framesSinceGameOver;
        if (framesSinceGameOver > RESULTS_AFTER_FRAMES && !resultsShown) {
            resultsShown = true;
            showResults();
        }
        for (MinigameEntry& entry : entries) {
            if (entry.minigame) {
                entry.minigame->stopSoundLoop("");
            }
        }
        if (framesSinceGameOver > FROZEN_AFTER_FRAMES) {
            return;
        }
    }
    // Counted before the boxes run, so a shake that set this to 0 reads as 1 to 5 on the next five
    // game frames and each of them passes the SHAKE_FRAMES test.
    ++framesSinceShake;
    ++gameFrames;
    heartCountdown = slide(heartCountdown, 0, 1);
    manageGames();
    for (size_t i = 0; i < entries.size(); ++i) {
        updateGame(static_cast<int>(i));
    }
}

void MultiGame::showResults() {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(GameFinished::create(this));
    engine::Director::shared().replaceScene(scene, RESULTS_FADE_SECONDS);
}

// Clearing stageHeader is what lets update() and onTouchesBegan() past the banner. The containers
// made by initGames() must exist before the next update() steps the entries.
void MultiGame::finishStageHeader() {
    stageHeader->removeFromParent(true);
    stageHeader = nullptr;
    initGames();
    initInterface();
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    corners->addMultiGame(this);
    addChild(corners, CORNER_RENDERER_Z);
    cornerRenderer = corners.get();
}

// The cooldown drops after manageGames() has run: a box emptied on game frame 100 with a cooldown
// of 10 reaches 0 during frame 110, so manageGames() first sees it ready on frame 111.
void MultiGame::updateGame(int box) {
    MinigameEntry& entry = entries[static_cast<size_t>(box)];
    if (entry.emptyCooldown > 0) {
        --entry.emptyCooldown;
    }
    Minigame* minigame = entry.minigame;
    if (!minigame) {
        return;
    }
    // A finished minigame keeps being stepped while the box is fully shown, and leaves once the
    // flicker covers it. An unfinished one behind the flicker is still coming in and waits
    // unstepped.
    if (minigame->finished && entry.container->isObscuredByTvFlicker()) {
        emptyBox(entry);
        return;
    }
    if (entry.container->isObscuredByTvFlicker()) {
        return;
    }
    stepMinigame(*minigame, boxTilt(entry), framesSinceShake <= SHAKE_FRAMES, entry.endingFrames);
    entry.container->paintMinigame();
    // Runs after the step, so a oneUpCollected set during the step counts on the same frame.
    collectHeart(box);
}

// The box reports a verdict that has not been reported yet as it empties.
void MultiGame::emptyBox(MinigameEntry& entry) {
    // The container lets go first and the raw pointer is cleared straight after, because nothing
    // in the entry keeps the minigame alive.
    entry.container->setMinigame(nullptr);
    entry.minigame = nullptr;
    // Gives 10 to 39 game frames: a draw of 47 leaves 17, plus 10 makes 27.
    entry.emptyCooldown =
        static_cast<int>(randomNumber() % EMPTY_COOLDOWN_RANGE) + MIN_EMPTY_COOLDOWN;
}

// A box turned some other way keeps the tilt it had.
float MultiGame::boxTilt(const MinigameEntry& entry) const {
    // The default case reads entry.minigame, so call this only for a box that has one. With tiltX
    // at 12, a box turned by 180 gets -12, which keeps the direction right as seen from that side.
    switch (entry.rotation) {
    case 0:
        return tiltX;
    case 90:
        return tiltY;
    case 180:
        return -tiltX;
    case 270:
        return -tiltY;
    default:
        return entry.minigame->tilt;
    }
}

void MultiGame::collectHeart(int box) {
    MinigameEntry& entry = entries[static_cast<size_t>(box)];
    Minigame* minigame = entry.minigame;
    if (!minigame->oneUpSprite || minigame->finished) {
        return;
    }
    bool byTouch = minigame->oneUpByTouch && minigame->oneUpSprite->isVisible();
    // A visible touch heart needs a finger on it. Any other heart, including a touch heart that is
    // hidden, waits for the minigame to set oneUpCollected.
    if (byTouch ? !heartIsTouched(entry) : !minigame->oneUpCollected) {
        return;
    }
    // Measured before remove1Up(), since the rectangle is read from the heart's sprite.
    engine::Rect heart = heartRectangle(*minigame);
    minigame->remove1Up();
    engine::Platform::trace("heart box=" + toString<int>(box));
    justCollectedHeart({heart.midX(), heart.midY()});
}

engine::Rect MultiGame::heartRectangle(const Minigame& minigame) const {
    engine::Sprite* sprite = minigame.oneUpSprite;
    engine::Affine toLayer = worldToNodeTransform() * sprite->nodeToWorldTransform();
    return toLayer.apply(engine::Rect(engine::Point(), sprite->contentSize()));
}

// Any finger on the screen counts, even one that began outside every box.
bool MultiGame::heartIsTouched(const MinigameEntry& entry) const {
    engine::Rect heart = heartRectangle(*entry.minigame);
    engine::Rect box = entry.container->boundingBox();
    engine::Point low = heart.origin.clamp(box.origin, {box.maxX(), box.maxY()});
    engine::Point high =
        engine::Point(heart.maxX(), heart.maxY()).clamp(box.origin, {box.maxX(), box.maxY()});
    if (high.x - low.x <= HEART_MIN_SIZE || high.y - low.y <= HEART_MIN_SIZE) {
        return false;
    }
    engine::Point margin(HEART_TOUCH_MARGIN, HEART_TOUCH_MARGIN);
    engine::Point from = low - margin;
    engine::Point to = high + margin;
    engine::Rect area(from.x, from.y, to.x - from.x, to.y - from.y);
    return std::any_of(activeTouches.begin(), activeTouches.end(),
                       [&](const engine::RefPtr<engine::Touch>& touch) {
                           return area.containsPoint(convertToNodeSpace(touch->location()));
                       });
}

// May start nothing: when the minigame can't be made or no box is free it returns before changing
// any entry, and the local reference drops the minigame. A box passed explicitly is not checked
// for being empty or cooled down.
void MultiGame::addNewGame(int box, int index) {
    if (index == -1) {
        index = chooseIndex();
    }
    engine::RefPtr<Minigame> minigame = createMinigame(index);
    if (!minigame) {
        return;
    }
    if (box == -1) {
        box = chooseFreeBox();
        if (box == -1) {
            return;
        }
    }
    MinigameEntry& entry = entries[static_cast<size_t>(box)];
    entry.catalogueIndex = index;
    entry.minigame = minigame.get();
    minigame->countdownOnLeft = entry.container->isCornerBoxOnLeftHandSide();
    // add1Up() is tried only once the countdown has run out and hearts are enabled, and the
    // countdown restarts only if it returns true. Otherwise the next minigame gets the chance.
    if (heartCountdown <= 0 && heartsEnabled && minigame->add1Up()) {
        heartCountdown = HEART_INTERVAL;
    }
    minigame->setup();
    entry.container->setMinigame(minigame);
    entry.endingFrames = 0;
    // Stores the starting frame, not the ending one, so the recent window in chooseIndex() runs
    // from here.
    lastPlayedFrame[static_cast<size_t>(index)] = gameFrames;
    engine::Platform::trace("start box=" + toString<int>(box) + " index=" + toString<int>(index) +
                            " " + minigameCatalogueEntry(index)->className);
}

int MultiGame::chooseIndex() {
    bool avoidTilt = tiltMinigameRunning();
    int index = drawIndex();
    for (int redraw = 0; redraw < INDEX_REDRAWS; ++redraw) {
        bool tiltClash = avoidTilt && minigameIndexRequiresTilt(index);
        // A minigame started on game frame 100 counts as recent up to frame 460 and is free again
        // from 461.
        bool recent =
            lastPlayedFrame[static_cast<size_t>(index)] >= gameFrames - RECENTLY_PLAYED_FRAMES;
        if (!tiltClash && !recent) {
            break;
        }
        // The tenth redraw leaves the loop untested, which is why the tilt clash is checked again
        // below.
        index = drawIndex();
    }
    // Past the redraws a recently played minigame may come again, but never a
    // second tilt minigame: the phone has one tilt for all the boxes.
    if (avoidTilt && minigameIndexRequiresTilt(index)) {
        std::vector<int> untilted;
        for (int i = 0; i < TOTAL_MINIGAMES; ++i) {
            if (!minigameIndexRequiresTilt(i)) {
                untilted.push_back(i);
            }
        }
        // Needs at least one catalogue minigame without tilt, or the remainder would divide by
        // zero.
        index = untilted[static_cast<size_t>(randomNumber() % static_cast<long>(untilted.size()))];
    }
    return index;
}

int MultiGame::drawIndex() {
    return static_cast<int>(randomNumber() % TOTAL_MINIGAMES);
}

// The catalogue index stands for the minigame's class.
bool MultiGame::tiltMinigameRunning() const {
    // emptyBox() leaves catalogueIndex as it was, so the index means something only while the
    // minigame pointer is set.
    return std::any_of(entries.begin(), entries.end(), [](const MinigameEntry& entry) {
        return entry.minigame && minigameIndexRequiresTilt(entry.catalogueIndex);
    });
}

int MultiGame::chooseFreeBox() {
    std::vector<int> candidates;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].minigame && entries[i].emptyCooldown <= 0) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    // Returns before the draw, as a remainder by an empty list's size would divide by zero.
    if (candidates.empty()) {
        return -1;
    }
    return candidates[static_cast<size_t>(randomNumber() % static_cast<long>(candidates.size()))];
}

engine::RefPtr<Minigame> MultiGame::createMinigame(int index) {
    return minigameByIndex(index);
}

long MultiGame::randomNumber() {
    // lrand48() never returns a negative number, and the callers use remainders of it as indexes.
    // An override must keep to that.
    return lrand48();
}

void MultiGame::justCollectedHeart(engine::Point) {}

void MultiGame::addBox(int box, engine::Point position, bool countdownOnLeft, int rotation) {
    MinigameEntry& entry = entries[static_cast<size_t>(box)];
    entry.rotation = rotation;
    engine::RefPtr<MinigameContainer> container = MinigameContainer::create();
    container->init(this, box, countdownOnLeft);
    container->setPosition(position);
    container->setRotation(static_cast<float>(rotation));
    addChild(container, 0);
    entry.container = container.get();
    entry.minigame = nullptr;
    entry.emptyCooldown = 0;
}

Text* MultiGame::addEmptyText(engine::Point at) {
    engine::RefPtr<Text> text = Text::text();
    text->setPosition(at);
    addChild(text);
    return text.get();
}

// Dividing by the layer's scale undoes it: a window 640 wide at scale 2 gives x 160, which is
// drawn at 320.
engine::Point MultiGame::windowCentre() const {
    engine::Size window = engine::Director::shared().winSize();
    return {window.width / (2 * scaleX()), window.height / (2 * scaleY())};
}

// Whole pixels, so the words never blur between two.
float MultiGame::tapToStartBob() {
    // The cast cuts towards zero. Frame 5 gives 3 * sin(1), about 2.52, so 2; frame 20 gives about
    // -2.27, so -2. One full bob takes about 31 frames.
    return static_cast<float>(static_cast<int>(
        BOB_HEIGHT * std::sin(BOB_SPEED * static_cast<float>(getMegaglobalFrameNumber()))));
}

Text* MultiGame::addTapToStartText(int z) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("tap to start", true, 0, 0);
    addChild(text, z);
    bobTapToStart(text.get());
    return text.get();
}

void MultiGame::bobTapToStart(Text* text) {
    text->setPosition(windowCentre() + engine::Point(0, tapToStartBob()));
}

engine::Sprite* MultiGame::addPauseTriangle(int z) {
    engine::RefPtr<engine::Sprite> triangle =
        engine::Sprite::createWithSpriteFrameName("pause_triangle");
    // The anchor is the sprite's top-left corner, so placing it at x 0 and the window's top edge
    // in layer units fits it into the corner.
    triangle->setAnchorPoint({0, 1});
    triangle->setPosition(0, engine::Director::shared().winSize().height / scaleY());
    addChild(triangle, z);
    return triangle.get();
}

bool MultiGame::isInPauseCorner(const engine::Touch* touch) const {
    engine::Point p = convertToNodeSpace(touch->location());
    // y grows upwards, so the top corner has large y values: in a window 480 high, a touch at (20,
    // 460) passes because 20 < 35 and 460 > 445.
    return p.x < PAUSE_CORNER_SIZE && p.y > ScreenSizing::windowSize().height - PAUSE_CORNER_SIZE;
}

void MultiGame::routeTouchesAfterTapToStart(const std::vector<engine::Touch*>& touches,
                                            Text*& tapToStartText) {
    if (!started) {
        started = true;
        playSfx("tap_to_start", false);
        tapToStartText->removeFromParent(true);
        // The pointer comes in by reference, so this clears the mode's own field and leaves it no
        // pointer to the removed text.
        tapToStartText = nullptr;
        return;
    }
    // Routing comes before the corner test because an open pause menu makes routeTouchesToBoxes()
    // drop the touches. Two fingers in the corner are fine, since openPauseMenu() ignores a second
    // call.
    routeTouchesToBoxes(touches);
    for (engine::Touch* touch : touches) {
        if (isInPauseCorner(touch)) {
            openPauseMenu();
        }
    }
}

engine::Point MultiGame::boxPosition(const MinigameEntry& entry, const engine::Touch* touch) const {
    return entry.minigame->convertToNodeSpace(touch->location());
}

void MultiGame::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (!stageHeader) {
        touchesBeganAfterBanner(touches);
    }
}

void MultiGame::touchesBeganAfterBanner(const std::vector<engine::Touch*>& touches) {
    routeTouchesToBoxes(touches);
}

// Touches that begin before the start or during a pause never enter activeTouches, so such a
// finger can't collect a heart until it is lifted and put down again.
void MultiGame::routeTouchesToBoxes(const std::vector<engine::Touch*>& touches) {
    if (!started || isPaused()) {
        return;
    }
    for (engine::Touch* touch : touches) {
        routeTouchBegan(touch);
        activeTouches.emplace_back(touch);
    }
}

void MultiGame::routeTouchBegan(engine::Touch* touch) {
    for (MinigameEntry& entry : entries) {
        if (!entry.minigame) {
            continue;
        }
        engine::Point p = boxPosition(entry, touch);
        if (insideBox(p)) {
            entry.minigame->fingerHold(static_cast<int>(p.x), static_cast<int>(p.y));
            // A second finger in the same box replaces the first, whose later moves and release no
            // longer match this entry.
            entry.touch = touch;
            return;
        }
    }
}

// Moves follow the touch remembered by the box, not its position, so a drag that leaves the box
// still arrives, with coordinates that may be negative or past the edge.
void MultiGame::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (isPaused()) {
        return;
    }
    for (engine::Touch* touch : touches) {
        for (MinigameEntry& entry : entries) {
            if (entry.minigame && entry.touch.get() == touch) {
                engine::Point p = boxPosition(entry, touch);
                entry.minigame->fingerMove(static_cast<int>(p.x), static_cast<int>(p.y));
                break;
            }
        }
    }
}

// Every box lets go of an ended touch, so none keeps a finger that is gone;
// only the first box with a minigame hears the release.
void MultiGame::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    // There is no pause check here, unlike for moves: a finger lifted while the menu is open must
    // still be forgotten.
    for (engine::Touch* touch : touches) {
        bool released = false;
        for (MinigameEntry& entry : entries) {
            if (entry.touch.get() != touch) {
                continue;
            }
            if (entry.minigame && !released) {
                entry.minigame->fingerRelease();
                released = true;
            }
            entry.touch.reset();
        }
        std::erase_if(activeTouches,
                      [touch](const engine::RefPtr<engine::Touch>& t) { return t.get() == touch; });
    }
}

void MultiGame::onAcceleration(const engine::Acceleration& reading) {
    tiltX = tiltAngle(reading.x, reading.y, reading.z);
    tiltY = tiltAngle(reading.y, reading.x, reading.z);
    double dx = reading.x - lastAcceleration.x;
    double dy = reading.y - lastAcceleration.y;
    double dz = reading.z - lastAcceleration.z;
    // Compares squared lengths, so 0.04 means a change of more than 0.2 between two readings. A
    // change of 0.15 on one axis gives 0.0225 and is no shake; 0.15 on two axes gives 0.045 and is
    // one.
    if (dx * dx + dy * dy + dz * dz > SHAKE_THRESHOLD) {
        framesSinceShake = 0;
    }
    lastAcceleration = reading;
}

void MultiGame::onBackKey() {
    openPauseMenu();
}

void MultiGame::openPauseMenu() {
    if (pauseMenu) {
        return;
    }
    engine::RefPtr<PauseMenu> menu = PauseMenu::create(this);
    addChild(menu, PAUSE_MENU_Z);
    // Setting the pointer is what pauses the game, as isPaused() tests nothing else;
    // closePauseMenu() resumes it by clearing the pointer.
    pauseMenu = menu.get();
    pauseMenu->setup();
}

void MultiGame::closePauseMenu() {
    if (!pauseMenu) {
        return;
    }
    pauseMenu->removeFromParent(true);
    pauseMenu = nullptr;
}

std::string MultiGame::timeString() const {
    // 3750 game frames are 125 seconds, shown as 02:05. The cap matters because the tens of
    // minutes are one digit: 6000 seconds would wrap round to 00:00.
    int s = std::min(gameFrames / FRAMES_PER_SECOND_OF_CLOCK, CLOCK_CAP_SECONDS);
    return twoDigits(s / 600 % 10, s / 60 % 10) + ":" + twoDigits(s / 10 % 6, s % 10);
}
