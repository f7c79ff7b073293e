#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameTemple.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int TEMPLE_INDEX = 28;
constexpr float MIDDLE_X = 38;
// Where the explorer waits above each slab (25 above it, stopping a pixel short), and
// where he stands at the pedestal.
constexpr float WAITS_AT_ROW0 = 75 + 25 + 1;
constexpr float WAITS_AT_ROW1 = 30 + 25 + 1;
constexpr float STANDS_AT_PEDESTAL = 5 + 1;

class TempleTest : public GameTest {
protected:
    static MinigameTemple& temple(MinigameDriver& driver) {
        return static_cast<MinigameTemple&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    static float explorerY(MinigameTemple& game) { return game.explorerSprite->position().y; }

    // A finger put down at (x, y), moved sideways by each of `moves` in turn, then lifted.
    static void drag(MinigameTemple& game, const std::vector<int>& moves, int x = 38, int y = 45) {
        game.fingerHold(x, y);
        for (int dx : moves) {
            x += dx;
            game.fingerMove(x, y);
        }
        game.fingerRelease();
    }

    // Drags the row to move straight back to the middle.
    static void dragIntoLine(MinigameTemple& game, size_t row) {
        drag(game, {-static_cast<int>(std::lround(game.rows[row].shift))});
    }

    static void stepUntilExplorerStops(MinigameDriver& driver) {
        MinigameTemple& game = temple(driver);
        float y = explorerY(game);
        do {
            y = explorerY(game);
            driver.step();
        } while (explorerY(game) != y);
    }

    static void setShift(MinigameTemple& game, size_t row, float shift) {
        game.rows[row].shift = shift;
        game.repositionRowSprites(game.rows[row]);
    }
};

TEST_F(TempleTest, BothRowsDraggedIntoLineWinAndTheExplorerCelebratesAtThePedestal) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    for (const MinigameTemple::Row& row : game.rows) {
        EXPECT_GE(std::fabs(row.shift), 20);
        EXPECT_LT(std::fabs(row.shift), 32);
        EXPECT_FLOAT_EQ(row.rowSprite->position().x, MIDDLE_X + row.shift);
    }
    stepUntilExplorerStops(driver);
    EXPECT_FLOAT_EQ(explorerY(game), WAITS_AT_ROW0);
    EXPECT_EQ(game.frameCount, 15);

    dragIntoLine(game, 0);
    EXPECT_TRUE(game.rows[0].aligned);
    EXPECT_FALSE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("temple_move"), 1);
    EXPECT_EQ(env.audio().timesPlayed("temple_snap"), 1);
    stepUntilExplorerStops(driver);
    EXPECT_FLOAT_EQ(explorerY(game), WAITS_AT_ROW1);
    // The snapped row has glided to the exact middle meanwhile.
    EXPECT_FLOAT_EQ(game.rows[0].shift, 0);
    EXPECT_FLOAT_EQ(game.rows[0].rowSprite->position().x, MIDDLE_X);

    dragIntoLine(game, 1);
    EXPECT_TRUE(game.rows[1].aligned);
    EXPECT_TRUE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("temple_move"), 2);
    EXPECT_EQ(env.audio().timesPlayed("temple_snap"), 2);

    while (explorerY(game) > STANDS_AT_PEDESTAL) {
        driver.step();
        EXPECT_EQ(game.pedestalSprite->displayFrame(), frame("temple_pedestal1"));
    }
    EXPECT_EQ(game.winFrames, 0);
    driver.step();
    EXPECT_EQ(game.pedestalSprite->displayFrame(), frame("temple_pedestal2"));
    EXPECT_EQ(game.explorerSprite->displayFrame(), frame("temple_guywin1"));
    EXPECT_EQ(env.audio().timesPlayed("temple_ending"), 0);
    driver.step();
    EXPECT_EQ(env.audio().timesPlayed("temple_ending"), 1);
    driver.stepFrames(7);
    EXPECT_FALSE(game.ending);
    driver.step();
    EXPECT_TRUE(game.ending);
    EXPECT_EQ(game.explorerSprite->displayFrame(), frame("temple_guywin2"));

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
    EXPECT_EQ(game.explorerSprite->displayFrame(), frame("temple_guywin3"));
    EXPECT_EQ(env.audio().timesPlayed("temple_ending"), 1);
    EXPECT_FLOAT_EQ(game.shaft->position().y, 0);
}

TEST_F(TempleTest, TheTimeRunsOutWithTheLowerRowStillOutOfLine) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    driver.stepFrames(20);
    dragIntoLine(game, 0);
    // A drag that stops 8 pixels short of the middle leaves the row out of line.
    float shift = game.rows[1].shift;
    drag(game, {-static_cast<int>(std::lround(shift - std::copysign(8.0f, shift)))});
    EXPECT_FALSE(game.rows[1].aligned);

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FLOAT_EQ(explorerY(game), WAITS_AT_ROW1);
    EXPECT_NE(game.explorerSprite->displayFrame(), frame("temple_guywin1"));
    EXPECT_EQ(env.audio().timesPlayed("temple_ending"), 0);
}

TEST_F(TempleTest, TheVerdictStandsWhenTheTimeRunsOutDuringTheWalkDown) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    driver.stepFrames(280);
    dragIntoLine(game, 0);
    dragIntoLine(game, 1);
    ASSERT_TRUE(game.succeeded);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_GT(explorerY(game), STANDS_AT_PEDESTAL);
    EXPECT_TRUE(game.succeededWhenFinished());
}

struct SnapCase {
    float start;
    // Where the finger comes down, and how far it moves each time.
    int fingerX;
    std::vector<int> moves;
    float shift;
    bool aligned;
};

TEST_F(TempleTest, ARowSnapsOnlyWithin7PixelsOfTheMiddleAndNeverSlidesPast36) {
    const SnapCase cases[] = {
        {25, 76, {-18}, 7, true},
        {25, 76, {-17}, 8, false},
        {25, 76, {-32}, -7, true},
        {-20, 0, {28}, 8, false},
        // Overshooting by more than 7 does not snap, even past the middle; coming back within 7
        // does.
        {25, 76, {-33}, -8, false},
        {25, 76, {-35, 10}, 0, true},
        {-25, 0, {40, -10}, 5, true},
        {-25.5f, 0, {60}, 34.5f, false},
        // Held at 36 however far the finger goes.
        {25, 0, {30, -29}, 7, true},
        {30, 0, {50, -20}, 16, false},
        {-30, 40, {-9, 38}, 2, true},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", first move " << c.moves[0]);
        MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
        MinigameTemple& game = temple(driver);
        setShift(game, 0, c.start);
        int snaps = env.audio().timesPlayed("temple_snap");
        drag(game, c.moves, c.fingerX);
        EXPECT_FLOAT_EQ(game.rows[0].shift, c.shift);
        EXPECT_EQ(game.rows[0].aligned, c.aligned);
        EXPECT_EQ(env.audio().timesPlayed("temple_snap") - snaps, c.aligned ? 1 : 0);
        EXPECT_FLOAT_EQ(game.rows[0].rowSprite->position().x, MIDDLE_X + c.shift);
        EXPECT_FLOAT_EQ(game.rows[0].shadeSprite->position().x, MIDDLE_X + c.shift);
        EXPECT_FALSE(game.rows[1].aligned);
        EXPECT_FALSE(game.succeeded);
    }
}

TEST_F(TempleTest, OnlyTheTopRowOutOfLineMovesWhereverTheFingerIs) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    driver.stepFrames(15);
    setShift(game, 0, 25);
    setShift(game, 1, -25);
    // The lower slab is on screen near the bottom of the box; the finger there still moves the top.
    drag(game, {-5}, 20, 3);
    EXPECT_FLOAT_EQ(game.rows[0].shift, 20);
    EXPECT_FLOAT_EQ(game.rows[1].shift, -25);

    // The finger that snaps the top row does not go on to move the next one.
    game.fingerHold(76, 45);
    game.fingerMove(56, 45);
    ASSERT_TRUE(game.rows[0].aligned);
    game.fingerMove(66, 45);
    EXPECT_FLOAT_EQ(game.rows[1].shift, -25);
    game.fingerRelease();

    drag(game, {10});
    EXPECT_FLOAT_EQ(game.rows[1].shift, -15);
    EXPECT_FLOAT_EQ(game.rows[0].shift, 0);
}

TEST_F(TempleTest, OnceBothRowsAreInLineTouchesAndDragsDoNothing) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    dragIntoLine(game, 0);
    dragIntoLine(game, 1);
    driver.step();
    ASSERT_TRUE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("temple_move"), 2);
    float shifts[] = {game.rows[0].shift, game.rows[1].shift};
    drag(game, {-20, 30});
    EXPECT_EQ(env.audio().timesPlayed("temple_move"), 2);
    EXPECT_EQ(env.audio().timesPlayed("temple_snap"), 2);
    EXPECT_FLOAT_EQ(game.rows[0].shift, shifts[0]);
    EXPECT_FLOAT_EQ(game.rows[1].shift, shifts[1]);
}

TEST_F(TempleTest, AMoveBeforeAnyTouchDoesNothing) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    float shift = game.rows[0].shift;
    game.moveTarget(0, 10, 10);
    EXPECT_EQ(game.currentRow, -1);
    EXPECT_FLOAT_EQ(game.rows[0].shift, shift);
    EXPECT_NE(game.rows[0].arrowSprite, nullptr);
}

TEST_F(TempleTest, TheArrowBlinksOnTheTopSlabUntilItIsFirstDragged) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    ASSERT_NE(game.rows[0].arrowSprite, nullptr);
    EXPECT_EQ(game.rows[1].arrowSprite, nullptr);
    for (int f = 1; f <= 20; ++f) {
        driver.step();
        EXPECT_EQ(game.rows[0].arrowSprite->isVisible(), f % 10 > 4) << "frame " << f;
    }
    setShift(game, 0, 30);
    EXPECT_EQ(game.rows[0].arrowSprite->position(), (engine::Point{MIDDLE_X + 30 - 7, 75 + 5}));
    size_t children = game.shaft->children().size();
    // A touch alone keeps it; the first move takes it away, even one that does not snap.
    game.fingerHold(40, 40);
    EXPECT_NE(game.rows[0].arrowSprite, nullptr);
    game.fingerMove(39, 40);
    EXPECT_EQ(game.rows[0].arrowSprite, nullptr);
    EXPECT_EQ(game.shaft->children().size(), children - 1);
    EXPECT_FALSE(game.rows[0].aligned);
}

TEST_F(TempleTest, TheRowToMoveIsBrightAndTheOthersFadeIntoShade) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    EXPECT_FALSE(game.rows[0].shadeSprite->isVisible());
    EXPECT_EQ(game.rows[1].shadeSprite->opacity(), 255);
    driver.step();
    EXPECT_FALSE(game.rows[0].shadeSprite->isVisible());
    EXPECT_EQ(game.rows[1].shadeSprite->opacity(), 255);

    dragIntoLine(game, 0);
    for (int opacity : {8, 16, 24}) {
        driver.step();
        EXPECT_EQ(game.rows[0].shadeSprite->opacity(), opacity);
        EXPECT_TRUE(game.rows[0].shadeSprite->isVisible());
        EXPECT_EQ(game.rows[1].shadeSprite->opacity(), 255 - opacity);
    }
    driver.stepFrames(28);
    EXPECT_EQ(game.rows[0].shadeSprite->opacity(), 248);
    EXPECT_EQ(game.rows[1].shadeSprite->opacity(), 7);
    driver.step();
    EXPECT_EQ(game.rows[0].shadeSprite->opacity(), 255);
    EXPECT_EQ(game.rows[1].shadeSprite->opacity(), 0);
    EXPECT_FALSE(game.rows[1].shadeSprite->isVisible());
}

TEST_F(TempleTest, TheShaftKeepsTheExplorer50PixelsUpAndTheShadowsStepBy29) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    EXPECT_FLOAT_EQ(explorerY(game), 115);
    dragIntoLine(game, 0);
    dragIntoLine(game, 1);
    while (!game.ending) {
        driver.step();
        float y = explorerY(game);
        float shaftY = game.shaft->position().y;
        EXPECT_FLOAT_EQ(shaftY, std::fmin(0, std::trunc(50 - y))) << "explorer at " << y;
        float shadowsOnScreen = game.shadowsSprite->position().y + shaftY;
        EXPECT_LE(shadowsOnScreen, 0);
        EXPECT_GT(shadowsOnScreen, -29);
        EXPECT_FLOAT_EQ(std::fmod(game.shadowsSprite->position().y, 29), 0);
        EXPECT_GE(game.shadowsSprite->boundingBox().size.height + shadowsOnScreen, 90);
    }
    EXPECT_FLOAT_EQ(game.shadowsSprite->position().y, 0);
}

TEST_F(TempleTest, TheExplorerWalksDownAPixelAFrameAndWaitsAtEachRow) {
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    for (int f = 1; f <= 14; ++f) {
        driver.step();
        EXPECT_FLOAT_EQ(explorerY(game), 115 - static_cast<float>(f));
        EXPECT_EQ(game.explorerSprite->displayFrame(),
                  frame("temple_guywalk" + std::to_string(f / 3 % 4 + 1)));
    }
    driver.stepFrames(30);
    EXPECT_FLOAT_EQ(explorerY(game), WAITS_AT_ROW0);
    EXPECT_EQ(game.explorerSprite->displayFrame(),
              frame("temple_guystand" + std::to_string(game.frameCount / 3 % 4 + 1)));
}

TEST_F(TempleTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameDriver driver(minigameByIndex(TEMPLE_INDEX));
    MinigameTemple& game = temple(driver);
    driver.stepFrames(20);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "temple_waiting.png"));
    dragIntoLine(game, 0);
    driver.stepFrames(25);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "temple_walking.png"));
    dragIntoLine(game, 1);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "temple_won.png"));
}

} // namespace
