/*
 * The player finds a given word in a four by four grid of letters by dragging a line over it.
 * setup() fills the grid at random, writes the word over it and records its two end cells. Press
 * and drag turn finger positions into a start and an end cell, redrawLine() draws the line between
 * them, and the release compares those cells with the recorded ones. A miss shakes the word, and a
 * plain tap also brings up a short hint; both run down on frame counters in advance().
 */
#include "minigames/MinigameWordsearch.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// Each entry needs three or four capitals: hideWord() treats any length but four as a short word,
// and a longer one would run off the grid. Keep the array size equal to the number of words too,
// since a spare slot would be a null pointer that setup() could turn into a string.
constexpr std::array<const char*, 36> WORDS = {
    "DAY",  "AND",  "DOT",  "BOX",  "HAT",  "WET",  "LIFE", "WORD", "FIRE", "BED",  "WHY",  "WHO",
    "LION", "LINK", "RING", "WILD", "TREE", "GAME", "WING", "CHOP", "TAKE", "SAME", "BEST", "HUGE",
    "CAR",  "NEW",  "CUP",  "SET",  "DRY",  "SKY",  "TRY",  "RAIN", "USE",  "TANK", "AXE",  "TOSS"};
constexpr int LETTERS = 26;

// Warm newsprint, its red headline band under the word, printer's ink.
constexpr engine::Color4B PAPER{238, 226, 196, 255};
constexpr engine::Color4B HEADLINE_BAND{150, 30, 56, 255};
constexpr float HEADLINE_BAND_HEIGHT = 16;
// The puzzle's rules and the paper's grain, printed above the band.
constexpr engine::Point GRID_AT{0, HEADLINE_BAND_HEIGHT};
constexpr engine::Color3B INK{40, 32, 36};
constexpr engine::Color3B HEADLINE_INK{255, 246, 206};
// The hint leaves the grid faintly visible under it.
constexpr uint8_t HINT_OPACITY = 232;

// Letters stand on their baseline, centred on 17 i + 13.
constexpr int CELL_WIDTH = 17;
constexpr int CELL_HEIGHT = 18;
constexpr int LETTER_X = 13;
constexpr int TOP_BASELINE = 73;
// A touch picks the cell under it; a drag snaps to the cell whose point is nearest.
constexpr int TOUCH_LEFT = 4;
constexpr int TOUCH_BOTTOM_ROW_BASE = 19;
constexpr int SNAP_X = 12;
constexpr int SNAP_TOP_Y = 80;
// A squared distance, so it stands for 100 pixels.
constexpr int SNAP_REACH = 10000;

// Straight segments start at the upper or left cell's mark; diagonal ones
// step 17 pixels a row, so they sit a pixel off the letters at the top and
// the bottom of the grid.
constexpr int MARK_X = 5;
// This is 73 - 18, the baseline of the second row: a downward segment is positioned by its lower
// cell.
constexpr int DOWN_SEGMENT_TOP_Y = 55;
constexpr int DIAGONAL_SEGMENT_TOP_Y = 54;
constexpr int DIAGONAL_ROW_STEP = 17;
// One cell left of MARK_X, 5 - 17: a down-left segment is positioned by the column it leads to.
// From column 3 its x is 51 - 12 = 39, the same as column 2's mark at 34 + 5.
constexpr int DOWN_LEFT_SEGMENT_X = -12;
// The values double as picture numbers and as indices into the "wordsearch_line" animation, which
// starts at 0, so their order has to follow the pictures.
enum LineFrame { MARK_FRAME, ACROSS_FRAME, DOWN_FRAME, DOWN_LEFT_FRAME, DOWN_RIGHT_FRAME };

constexpr engine::Point WORD_AT{38, 1};
constexpr int SHAKE_FRAMES = 8;
constexpr float SHAKE_AMPLITUDE = 3;
constexpr float SHAKE_RATE = 2.5f;
constexpr int HINT_FRAMES = 30;
constexpr engine::Point HINT_AT{18, 54};

// Three-letter words: 8 places across, 8 down, 4 on each diagonal.
constexpr int SHORT_WORD_PLACES = 24;
constexpr int SHORT_ACROSS_END = 8;
constexpr int SHORT_DOWN_END = 16;
constexpr int SHORT_DOWN_RIGHT_END = 20;
// Four-letter words span the grid: 4 rows, 4 columns, 2 diagonals.
constexpr int LONG_WORD_PLACES = 10;
constexpr int LONG_ACROSS_END = 4;
constexpr int LONG_DOWN_END = 8;
constexpr int LONG_DOWN_RIGHT = 8;

engine::Point letterPosition(int column, int row) {
    return {static_cast<float>(CELL_WIDTH * column + LETTER_X),
            static_cast<float>(TOP_BASELINE - CELL_HEIGHT * row)};
}

int squaredDistanceToSnapPoint(int column, int row, int x, int y) {
    int dx = x - (CELL_WIDTH * column + SNAP_X);
    int dy = y - (SNAP_TOP_Y - CELL_HEIGHT * row);
    return dx * dx + dy * dy;
}
} // namespace

engine::RefPtr<MinigameWordsearch> MinigameWordsearch::make() {
    return makeMinigame<MinigameWordsearch>();
}

void MinigameWordsearch::setup() {
    targets[0] = FULL_CLICK_TARGET;
    // Everything is added at layer 0, so the order of these calls sets what covers what: paper,
    // line, letters, and the hint last, over them all.
    addBackground();
    addLineSprites();

    Letters letters = randomLetters();
    std::string word = WORDS[static_cast<size_t>(randomInt(static_cast<int>(WORDS.size())))];
    wordText = addInkText(word, WORD_AT, HEADLINE_INK);
    // Has to come before addLetters(), which makes the sprites' text from the finished grid.
    hideWord(letters, word);
    addLetters(letters);

    shakeFrames = 0;
    hintFrames = 0;
    hintDismissedByPress = false;
    addHint();
}

void MinigameWordsearch::advance() {
    advanceShake();
    advanceHint();
}

void MinigameWordsearch::holdTarget(int /*target*/, int x, int y) {
    if (finished) {
        return;
    }
    dragStartColumn = limit((x - TOUCH_LEFT) / CELL_WIDTH, 0, GRID_SIZE - 1);
    // Rows count from the top while y grows upward, hence the negative divisor. With y = 40, (40 -
    // 19) / -18 is -1, which gives row 2; y = 75 gives -3 and row 0. Touches outside the grid are
    // clamped to its edge cells.
    dragStartRow =
        limit(GRID_SIZE - 1 + (y - TOUCH_BOTTOM_ROW_BASE) / -CELL_HEIGHT, 0, GRID_SIZE - 1);
    dragEndColumn = dragStartColumn;
    dragEndRow = dragStartRow;
    redrawLine();
    if (hintFrames >= 1) {
        hideHint();
        hintDismissedByPress = true;
    } else {
        hintDismissedByPress = false;
    }
}

void MinigameWordsearch::moveTarget(int /*target*/, int x, int y) {
    if (finished) {
        return;
    }
    // Picks the nearest cell among those on a row, column or diagonal through the start, so the
    // line is always one that can be drawn. From cell (0, 0), a finger at (46, 62) is right on the
    // snap point of (2, 1), which is out of line; (1, 1) at squared distance 289 then beats (2, 0)
    // at 324. With no cell in reach the previous end stays.
    int nearest = SNAP_REACH;
    for (int column = 0; column < GRID_SIZE; ++column) {
        for (int row = 0; row < GRID_SIZE; ++row) {
            int across = column - dragStartColumn;
            int down = row - dragStartRow;
            bool inLine = across == 0 || down == 0 || std::abs(across) == std::abs(down);
            int distance = squaredDistanceToSnapPoint(column, row, x, y);
            if (inLine && distance < nearest) {
                nearest = distance;
                dragEndColumn = column;
                dragEndRow = row;
            }
        }
    }
    redrawLine();
}

// A win leaves the line on the found word.
void MinigameWordsearch::releaseTarget(int /*target*/) {
    if (finished) {
        return;
    }
    if (dragCoversTheWord()) {
        succeeded = true;
        ending = true;
        terminate();
        playSfx("wordsearch_pass", false);
        return;
    }
    // A tap off the word counts as a miss as well, so it shakes the word besides showing the hint.
    if (!succeeded) {
        playSfx("wordsearch_miss", false);
        shakeFrames = SHAKE_FRAMES;
    }
    bool tapped = dragStartColumn == dragEndColumn && dragStartRow == dragEndRow;
    // Without this test, the tap that closes the hint would open it again on release.
    if (tapped && !hintDismissedByPress) {
        hintFrames = HINT_FRAMES;
        hintNode->setVisible(true);
    }
    // Clears the missed line, as redrawLine() draws nothing once the target is no longer held.
    redrawLine();
}

void MinigameWordsearch::redrawLine() {
    for (engine::Sprite* segment : lineSprites) {
        segment->setVisible(false);
    }
    if (!targets[0].held) {
        return;
    }
    Cell a{dragStartColumn, dragStartRow};
    Cell b{dragEndColumn, dragEndRow};
    // Puts the upper cell first, or the left one within a row. From here on `down` is never
    // negative, and `across` can be negative only on a slant, so a line dragged backwards gets the
    // same segments.
    if (b.row < a.row || (b.row == a.row && b.column < a.column)) {
        std::swap(a, b);
    }
    int across = b.column - a.column;
    int down = b.row - a.row;
    if (a == b) {
        showSegment(0,
                    {static_cast<float>(CELL_WIDTH * a.column + MARK_X),
                     static_cast<float>(TOP_BASELINE - CELL_HEIGHT * a.row)},
                    MARK_FRAME);
    } else if (across == 0) {
        for (int k = 0; k < down; ++k) {
            showSegment(k,
                        {static_cast<float>(CELL_WIDTH * a.column + MARK_X),
                         static_cast<float>(DOWN_SEGMENT_TOP_Y - CELL_HEIGHT * (a.row + k))},
                        DOWN_FRAME);
        }
    } else if (down == 0) {
        for (int k = 0; k < across; ++k) {
            showSegment(k,
                        {static_cast<float>(CELL_WIDTH * (a.column + k) + MARK_X),
                         static_cast<float>(TOP_BASELINE - CELL_HEIGHT * a.row)},
                        ACROSS_FRAME);
        }
    } else {
        // moveTarget() admits only true diagonals, so if `across` is not equal to `down` it is its
        // negative and the line runs down-left.
        bool downRight = across == down;
        for (int k = 0; k < down; ++k) {
            int column = downRight ? a.column + k : a.column - k;
            int x = CELL_WIDTH * column + (downRight ? MARK_X : DOWN_LEFT_SEGMENT_X);
            showSegment(
                k,
                {static_cast<float>(x),
                 static_cast<float>(DIAGONAL_SEGMENT_TOP_Y - DIAGONAL_ROW_STEP * (a.row + k))},
                downRight ? DOWN_RIGHT_FRAME : DOWN_LEFT_FRAME);
        }
    }
}

MinigameWordsearch::Letters MinigameWordsearch::randomLetters() {
    Letters letters;
    // The outer index is the column and each string reads from the top down, so a cell is
    // letters[column][row].
    for (std::string& column : letters) {
        for (int row = 0; row < GRID_SIZE; ++row) {
            column += static_cast<char>('A' + randomInt(LETTERS));
        }
    }
    return letters;
}

// Written over the random letters, backwards half of the time; the word
// under the grid stays as it reads.
void MinigameWordsearch::hideWord(Letters& letters, const std::string& word) {
    std::string placed = word;
    if (randomInt(2) == 1) {
        std::reverse(placed.begin(), placed.end());
    }
    // Taken from the copy, whose length reversing leaves unchanged. The length picks the table of
    // places, and each place is chosen so that start + (length - 1) steps stays inside the grid.
    int length = static_cast<int>(placed.size());
    Placement placement = length == GRID_SIZE ? placeLongWord() : placeShortWord();
    for (int k = 0; k < length; ++k) {
        int column = placement.start.column + k * placement.columnStep;
        int row = placement.start.row + k * placement.rowStep;
        letters[static_cast<size_t>(column)][static_cast<size_t>(row)] =
            placed[static_cast<size_t>(k)];
    }
    wordStartColumn = placement.start.column;
    wordStartRow = placement.start.row;
    // The last letter lies length - 1 steps from the first: a three-letter word going down-left
    // from (3, 1) ends at (1, 3).
    wordEndColumn = placement.start.column + (length - 1) * placement.columnStep;
    wordEndRow = placement.start.row + (length - 1) * placement.rowStep;
}

void MinigameWordsearch::addLetters(const Letters& letters) {
    for (int column = 0; column < GRID_SIZE; ++column) {
        for (int row = 0; row < GRID_SIZE; ++row) {
            std::string letter(1, letters[static_cast<size_t>(column)][static_cast<size_t>(row)]);
            letterTexts[static_cast<size_t>(column)][static_cast<size_t>(row)] =
                addInkText(letter, letterPosition(column, row), INK);
        }
    }
}

// f 0-7 across, 8-15 down, 16-19 down-right, 20-23 down-left.
MinigameWordsearch::Placement MinigameWordsearch::placeShortWord() {
    // One draw picks both direction and start, so each of the 24 places has its own number. The
    // low bit gives the start along the one axis with two choices, the halved remainder the other:
    // f = 5 starts across at column 1, row 2, and f = 13 starts down at column 2, row 1. Down-left
    // starts in column 2 or 3, leaving two columns to its left.
    int f = randomInt(SHORT_WORD_PLACES);
    if (f < SHORT_ACROSS_END) {
        return {{f % 2, f / 2}, 1, 0};
    }
    if (f < SHORT_DOWN_END) {
        return {{(f - SHORT_ACROSS_END) / 2, f % 2}, 0, 1};
    }
    if (f < SHORT_DOWN_RIGHT_END) {
        return {{f % 2, (f - SHORT_DOWN_END) / 2}, 1, 1};
    }
    return {{f % 2 + 2, (f - SHORT_DOWN_RIGHT_END) / 2}, -1, 1};
}

// f 0-3 a row, 4-7 a column, 8 and 9 the diagonals.
MinigameWordsearch::Placement MinigameWordsearch::placeLongWord() {
    int f = randomInt(LONG_WORD_PLACES);
    if (f < LONG_ACROSS_END) {
        return {{0, f}, 1, 0};
    }
    if (f < LONG_DOWN_END) {
        return {{f - LONG_ACROSS_END, 0}, 0, 1};
    }
    if (f == LONG_DOWN_RIGHT) {
        return {{0, 0}, 1, 1};
    }
    return {{GRID_SIZE - 1, 0}, -1, 1};
}

void MinigameWordsearch::addBackground() {
    addChild(engine::LayerColor::create(PAPER, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT),
             0);
    addChild(
        engine::LayerColor::create(HEADLINE_BAND, ScreenSizing::BOX_WIDTH, HEADLINE_BAND_HEIGHT),
        0);
    addSprite(this, "wordsearch_grid", GRID_AT, 0);
}

void MinigameWordsearch::addLineSprites() {
    for (engine::Sprite*& segment : lineSprites) {
        segment = addSprite(this, "wordsearch_line_0", {0, 0}, 0);
        segment->setVisible(false);
    }
    makeAnimation("wordsearch_line_", MARK_FRAME, DOWN_RIGHT_FRAME, "wordsearch_line");
}

Text* MinigameWordsearch::addInkText(const std::string& text, engine::Point position,
                                     engine::Color3B colour) {
    engine::RefPtr<Text> ink = Text::text();
    ink->hasShadow = false;
    ink->colour = colour;
    // The text sits at the node's own origin and the node carries the position, which lets
    // advanceShake() move the word with setPosition() alone.
    ink->addText(text, true, 0, 0);
    ink->setPosition(position);
    addChild(ink, 0);
    return ink.get();
}

void MinigameWordsearch::addHint() {
    engine::RefPtr<engine::Node> hint = engine::Node::create();
    hint->setVisible(false);
    engine::Color4B veil = PAPER;
    veil.a = HINT_OPACITY;
    hint->addChild(
        engine::LayerColor::create(veil, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT), 0);
    engine::RefPtr<Text> words = Text::text();
    words->hasShadow = false;
    words->colour = INK;
    words->addText("drag", false, 0, 0);
    words->addText("along", false, 8, -9);
    words->addText("word", false, 16, -18);
    words->setPosition(HINT_AT);
    hint->addChild(words, 0);
    addChild(hint, 0);
    // The local reference ends with this function; the plain pointer relies on the parent keeping
    // its child.
    hintNode = hint.get();
}

void MinigameWordsearch::hideHint() {
    hintFrames = 0;
    hintNode->setVisible(false);
}

bool MinigameWordsearch::dragCoversTheWord() const {
    Cell start{dragStartColumn, dragStartRow};
    Cell end{dragEndColumn, dragEndRow};
    Cell first{wordStartColumn, wordStartRow};
    Cell last{wordEndColumn, wordEndRow};
    // Either direction counts, because the word may be hidden backwards and the player may drag
    // from either end.
    return (start == first && end == last) || (start == last && end == first);
}

// `index` is the step along the line, at most 2 in a grid four cells wide, so each step has its
// own sprite.
void MinigameWordsearch::showSegment(int index, engine::Point position, int frame) {
    engine::Sprite* segment = lineSprites[static_cast<size_t>(index)];
    segment->setVisible(true);
    segment->setPosition(position);
    animateSprite(segment, "wordsearch_line", frame);
}

void MinigameWordsearch::advanceShake() {
    if (shakeFrames <= 0) {
        return;
    }
    --shakeFrames;
    float offset = 0;
    if (shakeFrames != 0) {
        // Whole pixels only. The counter runs from 7 down to 0, giving offsets of -2, 1, 0, -1, 2,
        // -2, 1 and a final 0 that puts the word back in place.
        offset =
            std::trunc(SHAKE_AMPLITUDE * std::sin(SHAKE_RATE * static_cast<float>(shakeFrames)));
    }
    wordText->setPosition(WORD_AT.x + offset, WORD_AT.y);
}

void MinigameWordsearch::advanceHint() {
    if (hintFrames < 1) {
        return;
    }
    // Hides the node just once, on the frame the count reaches 0; hideHint() zeroes the count
    // itself, so a hint closed by a press doesn't get here.
    if (--hintFrames == 0) {
        hintNode->setVisible(false);
    }
}
