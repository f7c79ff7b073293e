/*
 * Setup draws the wanted fruit, hangs the sign for it and fills nine crates, a few of them wrong.
 * A crate's index is also its tray slot, its touch target and its place in the grid, so a tap
 * leads straight to the tray it changes. The tap swaps the kind and pictures at once and starts a
 * hop; the per-frame step plays the hops and ends the game once every kind matches. The wanted
 * kind must be drawn first, since sign and crates both read it.
 */
#include "minigames/MinigameFruit.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"
#include "presentation/Text.h"

#include <algorithm>
#include <string>

namespace {
constexpr int COLUMNS = 3;
// Crate i stands in column i % 3 and row i / 3, row 0 at the bottom.
constexpr float COLUMN_WIDTH = 25;
constexpr float ROW_HEIGHT = 22;
constexpr float CRATE_LEFT = 2;
constexpr float CRATE_BOTTOM = 7;
// The front board stands a pixel in from the back's left edge (and is 2 narrower).
constexpr float FRONT_LEFT = 3;

// Each crate's touch area; the columns share the 77 pixels unevenly.
constexpr std::array<int, COLUMNS + 1> COLUMN_EDGES = {0, 25, 52, 77};
constexpr std::array<int, COLUMNS + 1> ROW_EDGES = {4, 28, 50, 74};

constexpr engine::Color3B SIGN_COLOUR{255, 181, 8};
constexpr engine::Point SIGN_TEXT_AT{24, 75};
constexpr int TIMES_SIGN_X = 10;
constexpr engine::Point SILHOUETTE_AT{43, 75};

// Two or three crates start wrong.
constexpr int FEWEST_WRONG = 2;
constexpr int WRONG_SPREAD = 2;
// One tap in ten on a wrong crate swaps it for another wrong fruit.
constexpr int MISS_ODDS = 10;

constexpr float HOP_HEIGHT = 5;
constexpr float GRAVITY = 0.5f;
constexpr float BOUNCE = -0.5f;

std::string frameOfKind(const char* prefix, int kind) {
    return prefix + std::to_string(kind);
}

void showFrame(engine::Sprite* sprite, const char* prefix, int kind) {
    sprite->setDisplayFrame(
        engine::SpriteFrameCache::shared().spriteFrameByName(frameOfKind(prefix, kind)));
}

int column(int index) {
    return index % COLUMNS;
}

int row(int index) {
    return index / COLUMNS;
}

// Crate 5 is column 2, row 1: x = 25 * 2 + 2 = 52, y = 22 * 1 + 7 = 29.
engine::Point crateCorner(int index) {
    return {COLUMN_WIDTH * static_cast<float>(column(index)) + CRATE_LEFT,
            ROW_HEIGHT * static_cast<float>(row(index)) + CRATE_BOTTOM};
}

// The edge tables hold one entry more than there are columns or rows, so neighbours share an edge:
// crate 5 takes x 52 to 77 and y 28 to 50.
ClickTarget crateTarget(int index) {
    auto c = static_cast<size_t>(column(index));
    auto r = static_cast<size_t>(row(index));
    return {.left = COLUMN_EDGES[c],
            .right = COLUMN_EDGES[c + 1],
            .bottom = ROW_EDGES[r],
            .top = ROW_EDGES[r + 1]};
}
} // namespace

engine::RefPtr<MinigameFruit> MinigameFruit::make() {
    return makeMinigame<MinigameFruit>();
}

void MinigameFruit::setup() {
    succeeded = false;
    addChild(engine::LayerColor::create({255, 255, 255, 255}, ScreenSizing::BOX_WIDTH,
                                        ScreenSizing::BOX_HEIGHT));
    addSprite(this, "fruit_topbanner", {0, ScreenSizing::BOX_HEIGHT}, 0, {0, 1});
    addSprite(this, "fruit_bottombanner", {0, 0}, 0);
    targetKind = randomInt(KINDS) + 1;
    addSign();
    std::array<bool, TRAYS> wrong = chooseWrongTrays();
    for (int i = 0; i < TRAYS; ++i) {
        addTray(i, wrong[static_cast<size_t>(i)]);
    }
}

void MinigameFruit::advance() {
    for (int i = 0; i < TRAYS; ++i) {
        advanceHop(i);
    }
    // Taps are ignored after a win, so this recheck cannot undo one that holdTarget latched.
    succeeded = allTraysRight();
    if (succeeded) {
        ending = true;
    }
}

void MinigameFruit::holdTarget(int target, int /*x*/, int /*y*/) {
    if (succeeded) {
        return;
    }
    Tray& tray = trays[static_cast<size_t>(target)];
    // A right crate fails the first test, so no draw is made and it goes wrong for certain.
    if (tray.kind != targetKind && randomInt(MISS_ODDS) != 0) {
        tray.kind = targetKind;
    } else {
        tray.kind = randomWrongKind();
    }
    showKind(tray);
    tray.popHeight = HOP_HEIGHT;
    tray.popSpeed = 0;
    // Latched here too, so that a second finger in the same frame cannot
    // undo a win whose jingle has already played.
    succeeded = allTraysRight();
    playSfx(succeeded ? "fruit_finish" : "fruit_change", false);
}

void MinigameFruit::addSign() {
    engine::RefPtr<Text> sign = Text::text();
    sign->colour = SIGN_COLOUR;
    sign->hasShadow = false;
    // The count is written out, so it has to change together with TRAYS.
    sign->addText("9", false, 0, 0);
    sign->addText("*", false, TIMES_SIGN_X, 0);
    sign->setPosition(SIGN_TEXT_AT);
    addChild(sign);
    addSprite(this, frameOfKind("fruit_silhouette", targetKind).c_str(), SILHOUETTE_AT);
}

std::array<bool, MinigameFruit::TRAYS> MinigameFruit::chooseWrongTrays() const {
    // The crate under the countdown corner always starts right.
    int hidden = countdownOnLeft ? 0 : COLUMNS - 1;
    int count = randomInt(WRONG_SPREAD) + FEWEST_WRONG;
    std::array<bool, TRAYS> wrong{};
    // Counting marks rather than draws means that a repeated index or the hidden crate only costs
    // another draw. At most three of the eight eligible crates are needed, and at least two wrong
    // ones keep the game from starting already won.
    while (std::count(wrong.begin(), wrong.end(), true) < count) {
        int index = randomInt(TRAYS);
        if (index != hidden) {
            wrong[static_cast<size_t>(index)] = true;
        }
    }
    return wrong;
}

void MinigameFruit::addTray(int index, bool wrong) {
    Tray& tray = trays[static_cast<size_t>(index)];
    tray.kind = wrong ? randomWrongKind() : targetKind;
    engine::Point corner = crateCorner(index);
    // Added back to front, so that the fruit hops between the crate's back and its front board.
    tray.backSprite = addSprite(this, frameOfKind("fruit_back", tray.kind).c_str(), corner);
    tray.fruitSprite = addSprite(this, frameOfKind("fruit_fruit", tray.kind).c_str(), corner);
    tray.traySprite = addSprite(this, frameOfKind("fruit_tray", tray.kind).c_str(),
                                {corner.x - CRATE_LEFT + FRONT_LEFT, corner.y});
    tray.popHeight = 0;
    tray.popSpeed = 0;
    targets[static_cast<size_t>(index)] = crateTarget(index);
}

int MinigameFruit::randomWrongKind() const {
    // One of the other four fruits, each as likely.
    int kind = randomInt(KINDS - 1) + 1;
    // Stepping over the wanted kind keeps the draw even: with 3 wanted, draws 1, 2, 3, 4 become 1,
    // 2, 4, 5.
    return kind >= targetKind ? kind + 1 : kind;
}

void MinigameFruit::showKind(Tray& tray) {
    showFrame(tray.backSprite, "fruit_back", tray.kind);
    showFrame(tray.fruitSprite, "fruit_fruit", tray.kind);
    showFrame(tray.traySprite, "fruit_tray", tray.kind);
}

// A tap drops the fruit from 5 with no speed: heights run 4.5, 3.5, 2, 0, then -2.5 is cut to 0
// and the speed of -2.5 becomes 1.25 upward. The rebound dwindles until it is less than one
// frame's gravity, and from then on the height stays cut to 0.
void MinigameFruit::advanceHop(int index) {
    Tray& tray = trays[static_cast<size_t>(index)];
    tray.popSpeed -= GRAVITY;
    tray.popHeight += tray.popSpeed;
    if (tray.popHeight < 0) {
        tray.popHeight = 0;
        if (tray.popSpeed < 0) {
            tray.popSpeed *= BOUNCE;
        }
    }
    engine::Point corner = crateCorner(index);
    tray.fruitSprite->setPosition(corner.x, corner.y + tray.popHeight);
}

bool MinigameFruit::allTraysRight() const {
    return std::all_of(trays.begin(), trays.end(),
                       [this](const Tray& tray) { return tray.kind == targetKind; });
}
