/*
 * Has the player drag slabs into line one row at a time, from the top, while an explorer walks
 * down the shaft past each finished row. A press fixes currentRow in holdTarget, and moveTarget
 * drags that row until it snaps; advance then eases it to the middle, fades the shades, walks the
 * explorer and scrolls. The stage of the game is not stored but derived by rowToMove from the
 * aligned flags, and an answer of rows.size() means that no row is left, so it must be tested
 * before it is used as an index. Success is set at the last snap, but ending waits for the
 * celebration.
 */
#include "minigames/MinigameTemple.h"

#include "common/Helpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Each row's chasm, top row first; its slab lies 2 pixels above the chasm's foot.
constexpr std::array<float, 2> TRACKS_HEIGHTS{73, 28};
constexpr float SLAB_ABOVE_TRACKS = 2;
constexpr float MIDDLE_X = 38;
// A start 20 to 32 pixels off lies outside SNAP_DISTANCE, so no row begins aligned, and within
// MOST_SHIFT.
constexpr float LEAST_START_SHIFT = 20;
constexpr float MOST_START_SHIFT = 32;
constexpr float MOST_SHIFT = 36;
constexpr float SNAP_DISTANCE = 7;
constexpr engine::Point ARROW_FROM_SLAB{-7, 5};
constexpr int ARROW_Z = 1;
constexpr int TRACKS_Z = -1;
constexpr int PEDESTAL_Z = 1;
// The arrow blinks: shown on the last five frames of every ten.
constexpr int ARROW_BLINK_PERIOD = 10;
constexpr int ARROW_HIDDEN_FRAMES = 5;
constexpr int SHADE_FADE_STEP = 8;
constexpr int OPAQUE = 255;

constexpr float EXPLORER_X = 25;
// He starts above the top slab, out of sight, and waits this high above each slab in turn.
constexpr float EXPLORER_START_ABOVE_SLAB = 40;
constexpr float EXPLORER_WAITS_ABOVE_SLAB = 25;
constexpr float PEDESTAL_FLOOR = 5;
constexpr float WALK_SPEED = 1;
constexpr int FRAMES_PER_PICTURE = 3;
constexpr int STAND_PICTURES = 4;
constexpr int WALK_PICTURES = 4;
constexpr int WIN_PICTURES = 3;
constexpr int FRAMES_PER_WIN_PICTURE = 5;
constexpr int ENDING_SOUND_WIN_FRAME = 1;
constexpr int LAST_WIN_FRAME = 9;

// The shaft keeps the explorer this high in the box until it reaches its foot.
constexpr int EXPLORER_SCREEN_HEIGHT = 50;
// The shadows repeat every 29 pixels, so they follow the shaft in steps of 29.
constexpr int SHADOWS_PERIOD = 29;
} // namespace

engine::RefPtr<MinigameTemple> MinigameTemple::make() {
    return makeMinigame<MinigameTemple>();
}

void MinigameTemple::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    winFrames = 0;
    currentRow = -1;

    addSprite(this, "temple_bg", {0, 0}, 0);
    engine::RefPtr<engine::Node> shaftNode = engine::Node::create();
    shaft = shaftNode.get();
    addChild(shaft, 0);
    shadowsSprite = addSprite(shaft, "temple_shadows", {0, 0});

    for (size_t i = 0; i < TRACKS_HEIGHTS.size(); ++i) {
        addRow(TRACKS_HEIGHTS[i], i == 0);
    }
    pedestalSprite = addSprite(shaft, "temple_pedestal1", {MIDDLE_X, 0}, PEDESTAL_Z, {0.5f, 0});
    // The rows must exist by now, as the explorer's start is measured from the first slab: 73 + 2
    // + 40 = 115.
    float topSlab = rows.front().rowSprite->position().y;
    explorerSprite =
        addSprite(shaft, "temple_guystand1", {EXPLORER_X, topSlab + EXPLORER_START_ABOVE_SLAB});

    makeAnimation("temple_guystand", 1, STAND_PICTURES, "temple_guystand");
    makeAnimation("temple_guywalk", 1, WALK_PICTURES, "temple_guywalk");
    makeAnimation("temple_guywin", 1, WIN_PICTURES, "temple_guywin");
    makeAnimation("temple_pedestal", 1, 2, "temple_pedestal");
}

void MinigameTemple::advance() {
    // A snap can leave a slab up to 7 pixels off; it closes that gap here, a pixel a frame, while
    // already counting as aligned.
    for (Row& row : rows) {
        if (row.aligned) {
            row.shift = slidef(row.shift, 0, 1);
            repositionRowSprites(row);
        }
    }
    int moving = rowToMove();
    fadeShades(moving);
    advanceExplorer(moving);
    // Comes last so that the shaft follows the explorer's position of this same frame.
    scroll();
}

void MinigameTemple::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    int moving = rowToMove();
    if (moving == static_cast<int>(rows.size())) {
        return;
    }
    // Stays fixed for the whole press: once this slab snaps, moveTarget ignores the rest of the
    // drag, and the next row needs a new press.
    currentRow = moving;
    playSfx("temple_move", false);
}

void MinigameTemple::moveTarget(int /*target*/, int /*x*/, int /*y*/) {
    if (currentRow < 0) {
        return;
    }
    Row& row = rows[static_cast<size_t>(currentRow)];
    if (row.aligned) {
        return;
    }
    // Keeps the slab's middle between x 2 and 74.
    row.shift = limitf(row.shift + static_cast<float>(targets[0].dx), -MOST_SHIFT, MOST_SHIFT);
    repositionRowSprites(row);
    if (std::fabs(row.shift) <= SNAP_DISTANCE) {
        row.aligned = true;
        playSfx("temple_snap", false);
        // Rows are taken in order, so the last one aligned means that all are.
        if (currentRow == static_cast<int>(rows.size()) - 1) {
            succeeded = true;
        }
    }
    // The hint goes at the first drag. The pointer must be cleared with it, because
    // repositionRowSprites and fadeShades test it before use.
    if (row.arrowSprite) {
        row.arrowSprite->removeFromParent(true);
        row.arrowSprite = nullptr;
    }
}

void MinigameTemple::repositionRowSprites(Row& row) {
    // The height is read back from the slab itself, so only x follows the shift.
    engine::Point slab{MIDDLE_X + row.shift, row.rowSprite->position().y};
    row.rowSprite->setPosition(slab);
    row.shadeSprite->setPosition(slab);
    if (row.arrowSprite) {
        row.arrowSprite->setPosition(slab + ARROW_FROM_SLAB);
    }
}

void MinigameTemple::addRow(float tracksHeight, bool first) {
    Row row;
    row.shift = randomFloat(LEAST_START_SHIFT, MOST_START_SHIFT);
    if (randomInt(2) == 1) {
        row.shift = -row.shift;
    }
    row.aligned = false;
    engine::Point slab{MIDDLE_X + row.shift, tracksHeight + SLAB_ABOVE_TRACKS};
    row.rowSprite = addSprite(shaft, "temple_row1", slab, 0, {0.5f, 0});
    row.shadeSprite = addSprite(shaft, "temple_row2", slab, 0, {0.5f, 0});
    // Starts at the value fadeShades aims for, so neither row fades at the opening.
    row.shadeSprite->setOpacity(first ? 0 : OPAQUE);
    row.shadeSprite->setVisible(!first);
    row.tracksSprite = addSprite(shaft, "temple_tracks", {0, tracksHeight}, TRACKS_Z);
    if (first) {
        row.arrowSprite = addSprite(shaft, "temple_arrow", slab + ARROW_FROM_SLAB, ARROW_Z);
    }
    rows.push_back(row);
}

int MinigameTemple::rowToMove() const {
    auto outOfLine =
        std::find_if(rows.begin(), rows.end(), [](const Row& r) { return !r.aligned; });
    return static_cast<int>(outOfLine - rows.begin());
}

void MinigameTemple::fadeShades(int moving) {
    for (size_t j = 0; j < rows.size(); ++j) {
        Row& row = rows[j];
        // With all rows aligned no index matches, and both rows go dark. A full fade from 255
        // takes 32 frames.
        int target = static_cast<int>(j) == moving ? 0 : OPAQUE;
        int opacity = slide(row.shadeSprite->opacity(), target, SHADE_FADE_STEP);
        row.shadeSprite->setOpacity(static_cast<uint8_t>(opacity));
        row.shadeSprite->setVisible(opacity > 0);
        if (row.arrowSprite) {
            row.arrowSprite->setVisible(frameCount % ARROW_BLINK_PERIOD >= ARROW_HIDDEN_FRAMES);
        }
    }
}

void MinigameTemple::advanceExplorer(int moving) {
    bool allAligned = moving == static_cast<int>(rows.size());
    // His stops are at heights 100, 55 and 5. If a row is aligned before he reaches his wait, the
    // stop drops and he walks on without standing.
    float stop = allAligned ? PEDESTAL_FLOOR
                            : rows[static_cast<size_t>(moving)].rowSprite->position().y +
                                  EXPLORER_WAITS_ABOVE_SLAB;
    engine::Point at = explorerSprite->position();
    // The margin leaves him resting a pixel above the stop: from 115 he walks down to 101.
    if (at.y > stop + 1) {
        explorerSprite->setPosition(at.x, slidef(at.y, stop, WALK_SPEED));
        animateSprite(explorerSprite, "temple_guywalk",
                      frameCount / FRAMES_PER_PICTURE % WALK_PICTURES);
    } else if (allAligned) {
        celebrate();
    } else {
        animateSprite(explorerSprite, "temple_guystand",
                      frameCount / FRAMES_PER_PICTURE % STAND_PICTURES);
    }
}

void MinigameTemple::celebrate() {
    animateSprite(pedestalSprite, "temple_pedestal", 1);
    // Each picture lasts five calls, and the last is held if calls go on.
    animateSprite(explorerSprite, "temple_guywin",
                  std::min(winFrames / FRAMES_PER_WIN_PICTURE, WIN_PICTURES - 1));
    if (winFrames == ENDING_SOUND_WIN_FRAME) {
        playSfx("temple_ending", false);
    }
    ++winFrames;
    // Reached on the tenth call, counting from winFrames 0.
    if (winFrames > LAST_WIN_FRAME) {
        ending = true;
    }
}

void MinigameTemple::scroll() {
    // Zero once the explorer is at height 50 or lower, so the shaft never rises past its foot.
    int c = std::min(0, static_cast<int>(EXPLORER_SCREEN_HEIGHT - explorerSprite->position().y));
    shaft->setPosition(0, static_cast<float>(c));
    // The integer division drops the remainder: at height 101, c is -51 and the shadows move up
    // 29, which puts them at -22 in the box. They stay within 28 pixels below its foot.
    shadowsSprite->setPosition(0, static_cast<float>(SHADOWS_PERIOD * (c / -SHADOWS_PERIOD)));
}
