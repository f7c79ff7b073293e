/*
 * Checks the word search box: where the word is hidden, how a drag snaps to a line of cells, and
 * what a right or a wrong drag does. The word and its place are drawn while the minigame is built,
 * so each test calls srand48() first and then makes its own driver. Letters are read back from the
 * glyph sprites and compared with the stored ends of the word. Finger calls act at once and a drag
 * is judged on release; driver steps matter for the shake, the hint and the clock.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameWordsearch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr int WORDSEARCH_INDEX = 21;
constexpr int SEEDS = 2000;

// A grid cell, from (0, 0) at the top left to (3, 3) at the bottom right. Rows count downwards
// while screen heights count upwards, so cellPoint() subtracts the row.
struct Cell {
    int column = 0;
    int row = 0;
};

// The point a drag snaps to for each cell; a press there picks the same cell.
engine::Point cellPoint(Cell cell) {
    // Columns are 17 apart and rows 18: (0, 0) gives (12, 80) and (3, 3) gives (63, 26).
    return {static_cast<float>(17 * cell.column + 12), static_cast<float>(80 - 18 * cell.row)};
}

class WordsearchTest : public GameTest {
protected:
    static MinigameWordsearch& wordsearch(MinigameDriver& driver) {
        return static_cast<MinigameWordsearch&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // The capitals a text shows, read back from its glyphs.
    static std::string readText(const Text* text) {
        std::string read;
        // Each glyph is compared with the frame the text uses for each capital. One that matches
        // none adds nothing, so the result is then shorter than the text.
        for (const engine::Sprite* glyph : text->glyphs) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                if (glyph->displayFrame() == text->spriteFrameForCharacter(c)) {
                    read += c;
                }
            }
        }
        return read;
    }

    static std::string letterAt(const MinigameWordsearch& game, int column, int row) {
        // The grid is indexed by column first, then by row.
        return readText(game.letterTexts[static_cast<size_t>(column)][static_cast<size_t>(row)]);
    }

    // The grid's letters from the word's first cell to its last.
    static std::string spelledFromFirstCell(const MinigameWordsearch& game) {
        // The word lies on a straight line, so the larger of the two distances is its length less
        // one, and dividing by that gives steps of -1, 0 or 1. From (3, 0) to (0, 3) the length is
        // 4 and the steps are -1 and 1. The two ends have to differ, or the division would be by
        // zero.
        int length = std::max(std::abs(game.wordEndColumn - game.wordStartColumn),
                              std::abs(game.wordEndRow - game.wordStartRow)) +
                     1;
        int columnStep = (game.wordEndColumn - game.wordStartColumn) / (length - 1);
        int rowStep = (game.wordEndRow - game.wordStartRow) / (length - 1);
        std::string spelled;
        for (int k = 0; k < length; ++k) {
            spelled += letterAt(game, game.wordStartColumn + k * columnStep,
                                game.wordStartRow + k * rowStep);
        }
        return spelled;
    }

    // No frame passes during the drag, so whatever a test reads straight afterwards is the work of
    // the finger calls alone.
    static void drag(Minigame& game, Cell from, Cell to) {
        engine::Point start = cellPoint(from);
        engine::Point end = cellPoint(to);
        game.fingerHold(static_cast<int>(start.x), static_cast<int>(start.y));
        game.fingerMove(static_cast<int>(end.x), static_cast<int>(end.y));
        game.fingerRelease();
    }

    // Moving to the pressed point leaves the line on one cell, so the release judges that single
    // cell.
    static void tap(Minigame& game, Cell cell) { drag(game, cell, cell); }

    static std::vector<const engine::Sprite*> visibleSegments(const MinigameWordsearch& game) {
        std::vector<const engine::Sprite*> shown;
        for (const engine::Sprite* segment : game.lineSprites) {
            if (segment->isVisible()) {
                shown.push_back(segment);
            }
        }
        return shown;
    }
};

TEST_F(WordsearchTest, TheWordIsWrittenIntoTheGridInEveryDirectionAndPlace) {
    std::set<std::pair<int, int>> steps;
    std::set<std::string> shortPlaces;
    std::set<std::string> longPlaces;
    int reversed = 0;
    for (int seed = 1; seed <= SEEDS; ++seed) {
        srand48(seed);
        MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
        MinigameWordsearch& game = wordsearch(driver);
        std::string shown = readText(game.wordText);
        ASSERT_TRUE(shown.size() == 3 || shown.size() == 4) << "seed " << seed;
        for (int cell :
             {game.wordStartColumn, game.wordStartRow, game.wordEndColumn, game.wordEndRow}) {
            ASSERT_GE(cell, 0) << "seed " << seed;
            ASSERT_LE(cell, 3) << "seed " << seed;
        }
        std::string spelled = spelledFromFirstCell(game);
        // The stored start is the first cell of the line in the grid, which need not hold the
        // word's first letter: a reversed word reads backwards from there.
        std::string backwards(shown.rbegin(), shown.rend());
        ASSERT_TRUE(spelled == shown || spelled == backwards)
            << "seed " << seed << ": " << shown << " spelled " << spelled;
        // A word that reads the same both ways would count as not reversed.
        if (spelled != shown) {
            ++reversed;
        }
        int length = static_cast<int>(shown.size());
        int columnStep = (game.wordEndColumn - game.wordStartColumn) / (length - 1);
        int rowStep = (game.wordEndRow - game.wordStartRow) / (length - 1);
        steps.insert({columnStep, rowStep});
        // Start and step together name a placement. The start's column and row are one digit each,
        // so the joined text cannot stand for two placements.
        std::string place = std::to_string(game.wordStartColumn) +
                            std::to_string(game.wordStartRow) + std::to_string(columnStep) +
                            std::to_string(rowStep);
        (length == 3 ? shortPlaces : longPlaces).insert(place);
        if (length == 4) {
            // A long word spans the whole grid.
            ASSERT_TRUE(game.wordStartColumn == 0 || game.wordStartColumn == 3 ||
                        game.wordStartRow == 0)
                << "seed " << seed;
        }
    }
    // No step goes upwards or straight left: those lines are the same cells taken from the other
    // end, and writing the word backwards covers them.
    std::set<std::pair<int, int>> everyDirection{{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    EXPECT_EQ(steps, everyDirection);
    // Three letters fit in 2 places on each of 4 rows and 4 columns, and in 4 places along each
    // diagonal direction: 8 + 8 + 4 + 4 = 24. Four letters fill a row, a column or a long
    // diagonal: 4 + 4 + 1 + 1 = 10. The counts are exact, so there must be enough seeds to meet
    // each placement at least once.
    EXPECT_EQ(shortPlaces.size(), 24u);
    EXPECT_EQ(longPlaces.size(), 10u);
    // About half of the words are written backwards.
    EXPECT_GT(reversed, SEEDS / 3);
    EXPECT_LT(reversed, SEEDS * 2 / 3);
}

TEST_F(WordsearchTest, DraggingFromEitherEndOfTheWordWinsAtOnce) {
    for (bool fromLastCell : {false, true}) {
        for (int seed = 1; seed <= 200; ++seed) {
            srand48(seed);
            MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
            MinigameWordsearch& game = wordsearch(driver);
            driver.stepFrames(10);
            Cell first{game.wordStartColumn, game.wordStartRow};
            Cell last{game.wordEndColumn, game.wordEndRow};
            if (fromLastCell) {
                std::swap(first, last);
            }
            // The sound count belongs to the test environment and runs on from box to box, so each
            // win is measured against the count before it.
            int passesBefore = env.audio().timesPlayed("wordsearch_pass");
            drag(game, first, last);
            // No step follows the drag: the release itself finishes the box.
            ASSERT_TRUE(game.finished) << "seed " << seed << (fromLastCell ? " from the last" : "");
            EXPECT_TRUE(game.succeededWhenFinished());
            EXPECT_TRUE(game.ending);
            EXPECT_EQ(env.audio().timesPlayed("wordsearch_pass"), passesBefore + 1);
            // The stroke stays on the word it found.
            int length = static_cast<int>(readText(game.wordText).size());
            // A segment joins two neighbouring cells, so a word of four letters has three.
            EXPECT_EQ(visibleSegments(game).size(), static_cast<size_t>(length - 1));
        }
    }
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 0);
}

TEST_F(WordsearchTest, AWrongDragBuzzesAndShakesTheWordAndTheClockStillLoses) {
    srand48(1);
    MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
    MinigameWordsearch& game = wordsearch(driver);
    Cell first{game.wordStartColumn, game.wordStartRow};
    Cell last{game.wordEndColumn, game.wordEndRow};
    // One cell short of the word: the right start is not enough.
    Cell shortOfLast{last.column - (last.column - first.column) / 2,
                     last.row - (last.row - first.row) / 2};
    // Whole division makes half of 2 and half of 3 both 1, so the drag ends one cell early for
    // either word length and in any direction. For a word from (3, 0) to (0, 3) it ends at (1, 2).
    drag(game, first, shortOfLast);
    EXPECT_FALSE(game.finished);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 1);
    EXPECT_TRUE(visibleSegments(game).empty());
    // A wrong drag over several cells leaves the hint down; a tap is what raises it.
    EXPECT_FALSE(game.hintNode->isVisible());

    // The word rests at 38, and the shake adds -2, 1, 0, -1, 2 and starts over, for eight frames.
    // Two of these places equal the resting one, so a ninth frame is checked as well: a shake
    // still running would put the word at 37.
    const std::array<float, 8> shake = {36, 39, 38, 37, 40, 36, 39, 38};
    for (float x : shake) {
        driver.step();
        EXPECT_FLOAT_EQ(game.wordText->position().x, x);
        EXPECT_FLOAT_EQ(game.wordText->position().y, 1);
    }
    driver.step();
    EXPECT_FLOAT_EQ(game.wordText->position().x, 38);

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    // The box's static covers a finished minigame: a late drag decides nothing and sounds nothing.
    drag(game, first, last);
    tap(game, first);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_pass"), 0);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 1);
}

TEST_F(WordsearchTest, ATapRaisesTheHintAndAPressWhileItIsUpOnlyClosesIt) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
    MinigameWordsearch& game = wordsearch(driver);
    // A word has three letters at least, so a tap never finds it.
    Cell corner{0, 0};
    tap(game, corner);
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 1);
    // The release has set the full eight frames of shake, and no step has used one up yet.
    EXPECT_EQ(game.shakeFrames, 8);
    EXPECT_TRUE(game.hintNode->isVisible());
    // The hint stays up for 29 frames and goes down on the thirtieth.
    driver.stepFrames(29);
    EXPECT_TRUE(game.hintNode->isVisible());
    driver.step();
    EXPECT_FALSE(game.hintNode->isVisible());

    tap(game, corner);
    driver.stepFrames(5);
    engine::Point at = cellPoint(corner);
    // Pressed by hand and not through tap(), so the hint can be looked at between the press and
    // the release.
    game.fingerHold(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_FALSE(game.hintNode->isVisible());
    game.fingerRelease();
    // That tap still buzzes, but leaves the hint closed.
    EXPECT_EQ(env.audio().timesPlayed("wordsearch_miss"), 3);
    EXPECT_FALSE(game.hintNode->isVisible());
    EXPECT_EQ(game.hintFrames, 0);
    // The next tap raises it again.
    tap(game, corner);
    EXPECT_TRUE(game.hintNode->isVisible());
}

struct PressCase {
    int x;
    int y;
    int column;
    int row;
};

TEST_F(WordsearchTest, APressPicksTheCellUnderItAndClampsToTheGrid) {
    // The rows change at multiples of 18: 73 is row 0 and 72 row 1, 37 is row 2 and 36 row 3. The
    // first two columns meet between 20 and 21. A height of 0 lies under the last row and 76 lies
    // right of the last column, so these are pulled back to 3.
    const std::array<PressCase, 9> cases = {{
        {0, 0, 0, 3},
        {3, 89, 0, 0},
        {76, 0, 3, 3},
        {76, 89, 3, 0},
        {20, 73, 0, 0},
        {21, 72, 1, 1},
        {37, 36, 1, 3},
        {39, 37, 2, 2},
        {55, 54, 3, 2},
    }};
    for (const PressCase& press : cases) {
        srand48(1);
        MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
        MinigameWordsearch& game = wordsearch(driver);
        game.fingerHold(press.x, press.y);
        EXPECT_EQ(game.dragStartColumn, press.column) << press.x << ", " << press.y;
        EXPECT_EQ(game.dragStartRow, press.row) << press.x << ", " << press.y;
        EXPECT_EQ(game.dragEndColumn, press.column);
        EXPECT_EQ(game.dragEndRow, press.row);
        // The single-cell mark shows at once, around the pressed letter.
        std::vector<const engine::Sprite*> shown = visibleSegments(game);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->displayFrame(), frame("wordsearch_line_0"));
        // The mark's position is 7 to the left of and 7 below the cell's snap point: (12, 80)
        // gives (5, 73).
        EXPECT_EQ(shown[0]->position(), (engine::Point{static_cast<float>(17 * press.column + 5),
                                                       static_cast<float>(73 - 18 * press.row)}));
    }
}

// One drag and the line it has to draw. `segments` holds the positions in the order of the visible
// line sprites, from the upper or left end of the line.
struct LineCase {
    Cell from;
    // Where the finger goes; the line snaps to the nearest cell in line with the press.
    engine::Point finger;
    Cell end;
    std::string frame;
    std::vector<engine::Point> segments;
};

TEST_F(WordsearchTest, TheLineSnapsToStraightLinesThroughThePressedCell) {
    // In the first case both tied cells are 17 from the finger, while (1, 1), also in line, is 18
    // away. The frame follows the direction: 1 is level, 2 upright, 3 falls to the left and 4 to
    // the right. Upright segments are 18 apart, but diagonal ones step 17 both ways, which gives
    // the heights 54, 37 and 20.
    const std::vector<LineCase> cases = {
        // Off every line: (0, 2) and (2, 2) are as near, the earlier column wins.
        {{0, 0}, {29, 44}, {0, 2}, "wordsearch_line_2", {{5, 55}, {5, 37}}},
        {{1, 2}, {70, 46}, {3, 2}, "wordsearch_line_1", {{22, 37}, {39, 37}}},
        // Drawn from the upper end whichever way the finger went.
        {{3, 3}, {10, 80}, {0, 0}, "wordsearch_line_4", {{5, 54}, {22, 37}, {39, 20}}},
        {{3, 0}, {0, 0}, {0, 3}, "wordsearch_line_3", {{39, 54}, {22, 37}, {5, 20}}},
        {{2, 1}, {63, 44}, {3, 2}, "wordsearch_line_4", {{39, 37}}},
    };
    for (const LineCase& line : cases) {
        srand48(1);
        MinigameDriver driver(minigameByIndex(WORDSEARCH_INDEX));
        MinigameWordsearch& game = wordsearch(driver);
        engine::Point press = cellPoint(line.from);
        game.fingerHold(static_cast<int>(press.x), static_cast<int>(press.y));
        game.fingerMove(static_cast<int>(line.finger.x), static_cast<int>(line.finger.y));
        EXPECT_EQ(game.dragEndColumn, line.end.column);
        EXPECT_EQ(game.dragEndRow, line.end.row);
        std::vector<const engine::Sprite*> shown = visibleSegments(game);
        // A wrong count stops the test here, so the loop cannot read past the end of the expected
        // segments.
        ASSERT_EQ(shown.size(), line.segments.size()) << line.frame;
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k]->displayFrame(), frame(line.frame));
            EXPECT_EQ(shown[k]->position(), line.segments[k]) << line.frame << " segment " << k;
        }
    }
}

} // namespace
