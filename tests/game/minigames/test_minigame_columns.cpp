/*
 * Plays a falling-gems minigame frame by frame and checks its board, pictures and sounds against
 * worked-out results. Most tests start a game with a fixed random seed, empty its grid, lay out
 * gems and a falling pair by writing the game's own members, then step until the pair lands. What
 * the landing did is read back from the grid cells, the sprites and the counts of played sounds.
 * Other tests keep the random starting board, either to check it over a range of seeds or to play
 * a whole game to its win or loss.
 */
#include "MinigameTest.h"
#include "minigames/MinigameColumns.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Cell = MinigameColumns::Cell;

constexpr int COLUMNS_INDEX = 10;
// Colour numbers as addCell and frameNameForColour take them. Each of the four has pictures of its
// own; 4 and -1 show those of 0.
constexpr int RED = 0;
constexpr int YELLOW = 1;
constexpr int GREEN = 2;
constexpr int CYAN = 3;

// Columns count from 0 at the left and rows from 0 at the bottom, so a falling gem's row goes
// down.
struct Gem {
    int column, row, colour;
};

struct Spot {
    int column, row;
    // Lets EXPECT_EQ compare whole vectors of spots; the order of the spots then counts too.
    bool operator==(const Spot&) const = default;
};

class ColumnsTest : public MinigameTest {
protected:
    // The seed fixes the colours of the pair, which stays in the air while the grid is cleared.
    // removeCell is called for empty cells as well, so it has to accept them.
    MinigameColumns& startOnEmptyGrid() {
        srand48(1);
        MinigameColumns& game = start<MinigameColumns>(COLUMNS_INDEX);
        for (int column = 0; column < MinigameColumns::COLUMNS; ++column) {
            for (int row = 0; row < MinigameColumns::ROWS; ++row) {
                game.removeCell(column, row);
            }
        }
        return game;
    }

    static void addGems(MinigameColumns& game, const std::vector<Gem>& gems) {
        for (const Gem& gem : gems) {
            game.addCell(gem.column, gem.row, gem.colour);
        }
    }

    // Moves the falling pair; its pictures keep the colours it came with.
    static void placePair(MinigameColumns& game, int column, int row, int offset, int bottom,
                          int top) {
        // The fields and the node's position must be set together, as the game's rules and its
        // picture would otherwise disagree. Cells are 12 pixels wide and high, and the offset is
        // the height in pixels above the row: column 2, row 6, offset 6 gives (27, 84), where a
        // new pair starts.
        game.fallingColumn = column;
        game.fallingRow = row;
        game.fallingOffset = offset;
        game.bottomColour = bottom;
        game.topColour = top;
        game.fallingNode->setPosition(
            {12.0f * column + 3, 12.0f * static_cast<float>(row) + static_cast<float>(offset) + 6});
    }

    // Steps up to and including the next frame on which the pair falls.
    void stepThroughDescend() {
        // Steps before it tests, so a call made on a fall frame goes on to the next one: from
        // frame 8 it runs to 16, from frame 5 to 8.
        do {
            stepFrames(1);
        } while (driver->minigame().frameCount % 8 != 0);
    }

    // Lets the pair fall until it has landed.
    void stepUntilLanded(MinigameColumns& game) {
        // Compares with the count at the call because a test may have heard landings in earlier
        // games. The check for the end keeps the loop from waiting for a landing that a finished
        // game won't make.
        int landings = played("contact");
        while (played("contact") == landings && !game.finished) {
            stepThroughDescend();
        }
    }

    // Goes column by column and upwards within each, so expected lists must be written in that
    // order: {0, 0}, {1, 0}, {1, 1}.
    template <typename Test> static std::vector<Spot> spotsWhere(MinigameColumns& game, Test test) {
        std::vector<Spot> spots;
        for (const auto& column : game.cells) {
            for (const Cell& cell : column) {
                if (test(cell)) {
                    spots.push_back({cell.column, cell.row});
                }
            }
        }
        return spots;
    }
    static std::vector<Spot> occupied(MinigameColumns& game) {
        return spotsWhere(game, [](const Cell& cell) { return cell.occupied; });
    }
    // The gems of the match now under way; the list is empty when a landing made none.
    static std::vector<Spot> marked(MinigameColumns& game) {
        return spotsWhere(game, [](const Cell& cell) { return cell.marked; });
    }

    // Returns the frame itself, so tests compare pointers with what a sprite displays.
    static engine::SpriteFrame* gemFrame(int colour, bool highlighted) {
        return frame(MinigameColumns::frameNameForColour(colour, highlighted));
    }

    // Every gem stands in its cell and shows its colour; every empty cell has no picture.
    static void expectGemsMatchTheirCells(MinigameColumns& game) {
        for (const auto& column : game.cells) {
            for (const Cell& cell : column) {
                SCOPED_TRACE(testing::Message() << "cell " << cell.column << ", " << cell.row);
                // Fails both for a gem without a sprite and for a sprite left in an emptied cell.
                // A failed ASSERT leaves this helper but not the test that called it.
                ASSERT_EQ(cell.sprite != nullptr, cell.occupied);
                if (cell.sprite) {
                    EXPECT_EQ(cell.sprite->position(),
                              (engine::Point{12.0f * cell.column + 3, 12.0f * cell.row + 6}));
                    // Expects the plain picture, so call this helper when no match is flashing.
                    EXPECT_EQ(cell.sprite->displayFrame(), gemFrame(cell.colour, false));
                    EXPECT_EQ(cell.sprite->parent(), &game);
                }
            }
        }
    }

    // Counts the four sides and no diagonals, skipping those off the board. It doesn't look at
    // whether the given cell is itself occupied; the caller must.
    static int likeNeighbours(MinigameColumns& game, const Cell& cell) {
        int like = 0;
        for (Spot side : {Spot{-1, 0}, Spot{1, 0}, Spot{0, -1}, Spot{0, 1}}) {
            int column = cell.column + side.column;
            int row = cell.row + side.row;
            if (column >= 0 && column < MinigameColumns::COLUMNS && row >= 0 &&
                row < MinigameColumns::ROWS) {
                const Cell& neighbour = game.cells[column][row];
                // Occupancy is tested first because an empty cell's colour means nothing.
                like += neighbour.occupied && neighbour.colour == cell.colour ? 1 : 0;
            }
        }
        return like;
    }

    // Tests that play several games take the difference between two counts.
    int played(const std::string& sound) { return env.audio().timesPlayed(sound); }
};

TEST_F(ColumnsTest, EachColourHasItsGemAndItsFlashingGemAndStrayColoursShowTheFirst) {
    // Each flashing gem's number is the plain one's plus six.
    const struct {
        int colour;
        const char* normal;
        const char* highlighted;
    } cases[] = {
        {0, "columns_gem_1", "columns_gem_7"},  {1, "columns_gem_3", "columns_gem_9"},
        {2, "columns_gem_4", "columns_gem_10"}, {3, "columns_gem_5", "columns_gem_11"},
        {4, "columns_gem_1", "columns_gem_7"},  {-1, "columns_gem_1", "columns_gem_7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MinigameColumns::frameNameForColour(c.colour, false), c.normal) << c.colour;
        EXPECT_EQ(MinigameColumns::frameNameForColour(c.colour, true), c.highlighted) << c.colour;
    }
}

TEST_F(ColumnsTest, TheGridStartsWithLowPilesAndThePairHangingOverTheThirdColumn) {
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        MinigameColumns& game = start<MinigameColumns>(COLUMNS_INDEX);
        // The verdict starts as a success and turns only if a pair cannot enter.
        EXPECT_TRUE(game.succeeded);
        EXPECT_FALSE(game.matching);
        int gems = 0;
        for (const auto& column : game.cells) {
            int height = 0;
            // Stops at the first gap, so any gem found above this height has nothing under it.
            while (height < MinigameColumns::ROWS && column[height].occupied) {
                ++height;
            }
            for (int row = height; row < MinigameColumns::ROWS; ++row) {
                EXPECT_FALSE(column[row].occupied) << "a gem floats in column " << column[0].column;
            }
            EXPECT_LE(height, 5);
            gems += height;
        }
        EXPECT_GE(gems, 5);
        EXPECT_LE(gems, 11);
        expectGemsMatchTheirCells(game);

        ASSERT_NE(game.fallingNode, nullptr);
        // Column 2, row 6 and half a cell more: 12 * 2 + 3 across, 12 * 6 + 6 + 6 up.
        EXPECT_EQ(game.fallingNode->position(), (engine::Point{27, 84}));
        EXPECT_EQ(game.fallingGems[0]->displayFrame(), gemFrame(game.bottomColour, false));
        EXPECT_EQ(game.fallingGems[1]->displayFrame(), gemFrame(game.topColour, false));
        // Relative to the pair's node, which sits at the lower gem; the upper one is a cell
        // higher.
        EXPECT_EQ(game.fallingGems[1]->position(), (engine::Point{0, 12}));
    }
    EXPECT_TRUE(missingFrames().empty());
}

// Left alone, about one board in five would start with a gem between two of
// its colour.
TEST_F(ColumnsTest, StartingGemsWithTwoNeighboursOfTheirColourAreRecoloured) {
    // At one board in five, some forty of these would fail without the recolouring.
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        MinigameColumns& game = start<MinigameColumns>(COLUMNS_INDEX);
        for (const auto& column : game.cells) {
            for (const Cell& cell : column) {
                // Two like neighbours are what makes a match, so no board may start with one
                // waiting.
                EXPECT_FALSE(cell.occupied && likeNeighbours(game, cell) >= 2)
                    << "seed " << seed << ", cell " << cell.column << ", " << cell.row;
            }
        }
    }
}

TEST_F(ColumnsTest, ThePairFallsHalfACellEveryEighthFrame) {
    MinigameColumns& game = startOnEmptyGrid();
    float height = 84;
    for (int f = 1; f <= 40; ++f) {
        stepFrames(1);
        // Falls come on frames 8, 16, 24, 32 and 40, taking the height from 84 to 54, which is row
        // 4 with no offset.
        height -= f % 8 == 0 ? 6 : 0;
        EXPECT_EQ(game.fallingNode->position(), (engine::Point{27, height})) << "frame " << f;
        EXPECT_EQ(played("columns_down"), f / 8) << "frame " << f;
    }
    EXPECT_EQ(game.fallingRow, 4);
    EXPECT_EQ(game.fallingOffset, 0);
}

TEST_F(ColumnsTest, ALandedPairBecomesTwoGemsAndANewPairAppearsAtTheTop) {
    MinigameColumns& game = startOnEmptyGrid();
    addGems(game, {{2, 0, RED}});
    placePair(game, 2, 6, 6, YELLOW, GREEN);
    stepUntilLanded(game);
    // Eleven falls bring it onto the red gem; the twelfth lands it.
    EXPECT_EQ(game.frameCount, 96);
    // The landing step plays the contact sound in place of the falling one.
    EXPECT_EQ(played("columns_down"), 11);
    EXPECT_EQ(played("contact"), 1);
    EXPECT_EQ(occupied(game), (std::vector<Spot>{{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(game.cells[2][1].colour, YELLOW);
    EXPECT_EQ(game.cells[2][2].colour, GREEN);
    expectGemsMatchTheirCells(game);
    // The background, three gems and the new pair.
    EXPECT_EQ(game.children().size(), 5u);
    ASSERT_NE(game.fallingNode, nullptr);
    EXPECT_EQ(game.fallingNode->position(), (engine::Point{27, 84}));
    EXPECT_FALSE(game.finished);
}

// The lower gem lands in the top row and the upper one has nowhere to go;
// the next pair then finds its cell taken.
TEST_F(ColumnsTest, APairLandingOnTheTopRowKeepsOnlyItsLowerGemAndTheNextPairLoses) {
    MinigameColumns& game = startOnEmptyGrid();
    for (int row = 0; row < 6; ++row) {
        // Alternating colours keep the pile from matching.
        game.addCell(2, row, row % 2 == 0 ? RED : YELLOW);
    }
    placePair(game, 2, 6, 6, GREEN, CYAN);
    ASSERT_TRUE(driver->runToEnd());
    // The fall on frame 8 uses up the half cell of offset; the one on frame 16 finds the pile
    // below, lands the pair and ends the game.
    EXPECT_EQ(game.frameCount, 16);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(played("contact"), 1);
    EXPECT_EQ(occupied(game).size(), 7u);
    EXPECT_EQ(game.cells[2][6].colour, GREEN);
    expectGemsMatchTheirCells(game);
}

struct MatchCase {
    const char* name;
    std::vector<Gem> gems;
    // The pair falls down this column.
    int column;
    int bottom, top;
    // In the order spotsWhere gives; empty when the landing should make no match.
    std::vector<Spot> matched;
};

TEST_F(ColumnsTest, AGemBetweenTwoOfItsColourMatchesAndTakesInEveryConnectedGemOfIt) {
    // The gem with two like neighbours may be a corner: in the L, {1, 0} has red to its left and
    // above. In the row of four, {3, 0} joins through {2, 0}, while the red at {4, 1} touches {3,
    // 0} only diagonally and stays.
    const MatchCase cases[] = {
        {"two side by side", {{0, 0, RED}}, 1, RED, YELLOW, {}},
        {"a third in a row", {{0, 0, RED}, {1, 0, RED}}, 2, RED, YELLOW, {{0, 0}, {1, 0}, {2, 0}}},
        {"a third between two", {{0, 0, RED}, {2, 0, RED}}, 1, RED, CYAN, {{0, 0}, {1, 0}, {2, 0}}},
        {"an L", {{0, 0, RED}}, 1, RED, RED, {{0, 0}, {1, 0}, {1, 1}}},
        {"three stacked", {{3, 0, RED}}, 3, RED, RED, {{3, 0}, {3, 1}, {3, 2}}},
        {"other colours around",
         {{0, 0, YELLOW}, {1, 0, GREEN}, {1, 1, RED}},
         0,
         YELLOW,
         GREEN,
         {}},
        {"four in a row, not the diagonal one",
         {{0, 0, RED}, {1, 0, RED}, {3, 0, RED}, {4, 0, YELLOW}, {4, 1, RED}, {1, 1, YELLOW}},
         2,
         RED,
         GREEN,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinigameColumns& game = startOnEmptyGrid();
        addGems(game, c.gems);
        placePair(game, c.column, 6, 6, c.bottom, c.top);
        int matchesBefore = played("columns_match");
        stepUntilLanded(game);
        EXPECT_EQ(marked(game), c.matched);
        EXPECT_EQ(game.matching, !c.matched.empty());
        EXPECT_EQ(played("columns_match") - matchesBefore, c.matched.empty() ? 0 : 1);
        EXPECT_EQ(game.fallingNode != nullptr, c.matched.empty())
            << "a new pair waits for the match";
    }
}

TEST_F(ColumnsTest, AMatchFlashesOnEvenFramesThenHidesForTwoFramesBeforeItGoes) {
    MinigameColumns& game = startOnEmptyGrid();
    addGems(game, {{0, 0, RED}, {1, 0, RED}});
    placePair(game, 2, 6, 6, RED, YELLOW);
    stepUntilLanded(game);
    // Taken while the match still runs; these pointers must not be used once the gems are removed,
    // on the eighteenth frame.
    std::vector<engine::Sprite*> gems;
    for (int column = 0; column < 3; ++column) {
        gems.push_back(game.cells[column][0].sprite);
    }
    for (int k = 1; k <= 17; ++k) {
        stepFrames(1);
        SCOPED_TRACE(testing::Message() << k << " frames into the match");
        for (engine::Sprite* gem : gems) {
            EXPECT_EQ(gem->isVisible(), k <= 15);
            if (k <= 15) {
                // The flash follows the game's frame count, not k. The pair lands on frame 112,
                // after thirteen falls, so here the two happen to agree.
                EXPECT_EQ(gem->displayFrame(), gemFrame(RED, game.frameCount % 2 == 0));
            }
        }
        EXPECT_EQ(game.fallingNode, nullptr);
    }
    EXPECT_EQ(game.cells[2][1].sprite->displayFrame(), gemFrame(YELLOW, false));
    // One frame does the rest: the three reds go, the yellow gem drops from row 1 to row 0 and a
    // new pair appears.
    stepFrames(1);
    EXPECT_FALSE(game.matching);
    EXPECT_EQ(occupied(game), (std::vector<Spot>{{2, 0}}));
    EXPECT_EQ(game.cells[2][0].colour, YELLOW);
    expectGemsMatchTheirCells(game);
    ASSERT_NE(game.fallingNode, nullptr);
    EXPECT_EQ(played("columns_match"), 1);
}

// Only gems drop: the empty cells above a pile stay empty rather than
// taking on the colour of some gem that was once there.
TEST_F(ColumnsTest, GemsAboveAMatchDropAndTheCellsAboveThemStayEmpty) {
    MinigameColumns& game = startOnEmptyGrid();
    addGems(game, {{0, 0, RED}, {1, 0, RED}, {0, 1, GREEN}, {0, 2, YELLOW}});
    placePair(game, 2, 6, 6, RED, CYAN);
    stepUntilLanded(game);
    // A match lasts 18 frames: 15 flashing, two hidden and one to remove and drop.
    stepFrames(18);
    EXPECT_EQ(occupied(game), (std::vector<Spot>{{0, 0}, {0, 1}, {2, 0}}));
    EXPECT_EQ(game.cells[0][0].colour, GREEN);
    EXPECT_EQ(game.cells[0][1].colour, YELLOW);
    EXPECT_EQ(game.cells[2][0].colour, CYAN);
    expectGemsMatchTheirCells(game);
}

TEST_F(ColumnsTest, GemsThatDropIntoAMatchFlashAgainBeforeTheNextPairComes) {
    MinigameColumns& game = startOnEmptyGrid();
    // The pair lands on rows 2 and 3 of the middle column. When its three reds go, the yellow on
    // top drops to row 0, between the other two yellows.
    addGems(game, {{1, 0, YELLOW}, {3, 0, YELLOW}, {2, 0, RED}, {2, 1, RED}});
    placePair(game, 2, 6, 6, RED, YELLOW);
    stepUntilLanded(game);
    EXPECT_EQ(marked(game), (std::vector<Spot>{{2, 0}, {2, 1}, {2, 2}}));
    // A finger held during the match steers nothing: there is no pair.
    game.fingerHold(70, 45);
    // The second match begins on the very frame that ends the first, so no pair appears in
    // between.
    stepFrames(18);
    EXPECT_TRUE(game.matching);
    EXPECT_EQ(marked(game), (std::vector<Spot>{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(game.fallingNode, nullptr);
    EXPECT_EQ(played("columns_match"), 2);
    stepFrames(18);
    EXPECT_FALSE(game.matching);
    EXPECT_TRUE(occupied(game).empty());
    ASSERT_NE(game.fallingNode, nullptr);
    EXPECT_EQ(played("columns_sideways"), 0);
    // The finger is still down, so the new pair is steered on the frame after it appears. Crossing
    // three columns makes one sound.
    stepFrames(1);
    EXPECT_EQ(game.fallingColumn, 5);
    EXPECT_EQ(played("columns_sideways"), 1);
}

struct SteerCase {
    const char* name;
    int fingerX;
    // Gems piled up from the bottom: column, height.
    std::vector<std::pair<int, int>> piles;
    int column;
};

// The pair hangs over the third column with its lower gem in row 3.
TEST_F(ColumnsTest, TheHeldFingerPullsThePairAcrossAtOnceUpToTheFirstBlockedColumn) {
    // The pair is blocked when the next column has a gem in row 3: a pile of four fills rows 0 to
    // 3 and stops it, one of three does not. A finger at 17 still means column 0 and one at 18
    // column 1, so column c begins at 12 * c + 6.
    const SteerCase cases[] = {
        {"far right", 70, {}, 5},
        {"far left", 5, {}, 0},
        {"the first column ends 11 pixels past its gems' left edge", 17, {}, 0},
        {"the second column starts there", 18, {}, 1},
        {"already over it", 30, {}, 2},
        {"the next column is as high as the pair", 70, {{3, 4}}, 2},
        {"a lower next column lets it pass", 70, {{3, 3}}, 5},
        {"stops before a high column", 70, {{4, 5}}, 3},
        {"stops before a high column on the left", 5, {{1, 4}, {0, 1}}, 2},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MinigameColumns& game = startOnEmptyGrid();
        for (auto [column, height] : c.piles) {
            for (int row = 0; row < height; ++row) {
                // Colours unlike the pair's, and alternating, so no match can disturb the case.
                game.addCell(column, row, row % 2 == 0 ? GREEN : CYAN);
            }
        }
        placePair(game, 2, 3, 0, RED, YELLOW);
        int sidewaysBefore = played("columns_sideways");
        game.fingerHold(c.fingerX, 20);
        // Frame 1 is no fall frame, so the pair keeps its height of 12 * 3 + 6 = 42.
        stepFrames(1);
        EXPECT_EQ(game.fallingColumn, c.column);
        EXPECT_EQ(played("columns_sideways") - sidewaysBefore, c.column == 2 ? 0 : 1);
        if (c.column != 2) {
            EXPECT_EQ(game.fallingNode->position(), (engine::Point{12.0f * c.column + 3, 42}));
        }
    }
}

TEST_F(ColumnsTest, ThePairFollowsTheHeldFingerAndStaysWhenItIsLifted) {
    MinigameColumns& game = startOnEmptyGrid();
    game.fingerHold(70, 60);
    stepFrames(1);
    EXPECT_EQ(game.fallingColumn, 5);
    game.fingerMove(10, 30);
    stepFrames(2);
    EXPECT_EQ(game.fallingColumn, 0);
    game.fingerRelease();
    // Held and lifted with no frame between, so this touch moves nothing.
    game.fingerHold(40, 60);
    game.fingerRelease();
    stepFrames(3);
    EXPECT_EQ(game.fallingColumn, 0);
    EXPECT_EQ(played("columns_sideways"), 2);
}

// Each pair goes to the lowest column, as a careful player would send it.
void steerToTheLowestColumn(MinigameColumns& game) {
    int lowest = 0;
    // More than a full column's height, so even a full one is accepted; among equals the leftmost
    // wins.
    int lowestHeight = MinigameColumns::ROWS + 1;
    for (int column = 0; column < MinigameColumns::COLUMNS; ++column) {
        int height = 0;
        while (height < MinigameColumns::ROWS && game.cells[column][height].occupied) {
            ++height;
        }
        if (height < lowestHeight) {
            lowest = column;
            lowestHeight = height;
        }
    }
    // Three pixels into the column's finger range: 33 for column 2, whose range begins at 30.
    int x = 12 * lowest + 9;
    // The finger goes down once and from then on only moves.
    if (game.targets[0].held) {
        game.fingerMove(x, 45);
    } else {
        game.fingerHold(x, 45);
    }
}

TEST_F(ColumnsTest, SpreadingThePairsOverTheLowColumnsSurvivesToTheTimeLimit) {
    srand48(3);
    MinigameColumns& game = start<MinigameColumns>(COLUMNS_INDEX);
    while (!game.finished) {
        steerToTheLowestColumn(game);
        stepFrames(1);
    }
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_GE(played("contact"), 2);
    EXPECT_GE(played("columns_sideways"), 2);
    // The board stands still under the box's static.
    size_t sounds = soundsPlayed().size();
    // Needs a pair in the air at the end, not a match flashing, or there is no node to read.
    engine::Point pair = game.fallingNode->position();
    // Twenty frames would hold at least two falls if the game were still running.
    stepFrames(20);
    EXPECT_EQ(soundsPlayed().size(), sounds);
    EXPECT_EQ(game.fallingNode->position(), pair);
}

TEST_F(ColumnsTest, LeftAloneThePairsPileUpInTheThirdColumnUntilOneCannotEnter) {
    srand48(3);
    MinigameColumns& game = start<MinigameColumns>(COLUMNS_INDEX);
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
    // A new pair's lower gem enters in row 6 of this column, so a gem there is what ends the game.
    EXPECT_TRUE(game.cells[2][6].occupied);
    EXPECT_EQ(game.fallingColumn, 2);
    EXPECT_EQ(played("columns_sideways"), 0);
}

} // namespace
