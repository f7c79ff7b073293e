/*
 * Checks the fruit stall minigame: nine crates must all show the wanted fruit before the time
 * limit, and a tap swaps the fruit in one crate. The fixture builds the game through a driver, and
 * the tests tap crates, step frames and read the crates' kinds, sprites and sounds. A tap takes
 * effect at once, while the ending and the hop need a frame step. The outcomes hang on the shared
 * lrand48 stream, so tests that expect a particular layout or fruit seed it right before the draw.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameFruit.h"
#include "presentation/Text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int FRUIT_INDEX = 31;
constexpr int TRAYS = MinigameFruit::TRAYS;

class FruitTest : public GameTest {
protected:
    MinigameFruit& game() { return static_cast<MinigameFruit&>(driver->minigame()); }
    MinigameFruit::Tray& tray(int i) { return game().trays[static_cast<size_t>(i)]; }

    // Seeds before building, because the starting layout is drawn from the random stream while the
    // game is set up. The earlier game goes away with its driver, so references to its trays or
    // children must not be used after this call.
    void restart(long seed, bool countdownOnLeft = false) {
        srand48(seed);
        driver = std::make_unique<MinigameDriver>(minigameByIndex(FRUIT_INDEX), countdownOnLeft);
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // A finger down on the middle of crate i's touch area, and lifted.
    void tap(int i) {
        const ClickTarget& target = game().targets[static_cast<size_t>(i)];
        game().fingerHold((target.left + target.right) / 2, (target.bottom + target.top) / 2);
        game().fingerRelease();
    }

    std::vector<int> wrongTrays() {
        std::vector<int> wrong;
        for (int i = 0; i < TRAYS; ++i) {
            if (tray(i).kind != game().targetKind) {
                wrong.push_back(i);
            }
        }
        return wrong;
    }

    // The kind a tap on crate i gives when the random stream is seeded with
    // `seed`: a wrong crate draws its one-in-ten chance first, a right one
    // goes straight to a wrong fruit.
    int predictedKind(int i, long seed) {
        // This mirrors the order of draws in the game and has to run before the tap, since it
        // reads the crate's present kind. It uses up the stream, so callers seed again with the
        // same value before tapping.
        srand48(seed);
        int target = game().targetKind;
        // The && keeps a right crate from using up a draw here; for it the draw below is the
        // first.
        if (tray(i).kind != target && lrand48() % 10 != 0) {
            return target;
        }
        // Four draws cover the five kinds without the target: with target 3, the values 1, 2, 3, 4
        // become 1, 2, 4, 5. A wrong crate that misses may therefore get the fruit it already has.
        int kind = static_cast<int>(lrand48() % 4) + 1;
        return kind >= target ? kind + 1 : kind;
    }

    int sounds() {
        return env.audio().timesPlayed("fruit_change") + env.audio().timesPlayed("fruit_finish");
    }

    std::unique_ptr<MinigameDriver> driver =
        std::make_unique<MinigameDriver>(minigameByIndex(FRUIT_INDEX));
};

TEST_F(FruitTest, TappingTheWrongCratesUntilAllNineMatchWins) {
    driver->stepFrames(10);
    ASSERT_FALSE(wrongTrays().empty());
    // A wrong crate misses one time in ten and stays first in the list, so the loop taps it again
    // until it is right. The number of taps is therefore not fixed.
    while (!wrongTrays().empty()) {
        int changes = env.audio().timesPlayed("fruit_change");
        tap(wrongTrays().front());
        // The tap that puts the ninth fruit right plays the jingle instead of the pluck.
        bool allRight = wrongTrays().empty();
        EXPECT_EQ(env.audio().timesPlayed("fruit_change"), changes + (allRight ? 0 : 1));
        EXPECT_EQ(env.audio().timesPlayed("fruit_finish"), allRight ? 1 : 0);
        // The winning tap only puts the fruit right; the step after it is what sets the ending.
        EXPECT_FALSE(game().ending);
        driver->step();
    }
    EXPECT_TRUE(game().succeeded);
    EXPECT_TRUE(game().ending);
    int won = game().frameCount;
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, won + 40);
}

TEST_F(FruitTest, CratesLeftWrongLoseAtTheTimeLimit) {
    driver->stepFrames(10);
    // Every crate that starts right is tapped once, and so goes wrong.
    int taps = 0;
    // Crates that start wrong are left alone, because a tap would most likely put them right. With
    // two or three wrong at the start, this makes six or seven taps.
    for (int i = 0; i < TRAYS; ++i) {
        if (tray(i).kind == game().targetKind) {
            tap(i);
            ++taps;
        }
    }
    EXPECT_EQ(wrongTrays().size(), TRAYS);
    EXPECT_EQ(env.audio().timesPlayed("fruit_change"), taps);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(env.audio().timesPlayed("fruit_finish"), 0);
}

TEST_F(FruitTest, UntouchedTheStallLosesAtTheTimeLimit) {
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game().succeededWhenFinished());
    EXPECT_FALSE(game().ending);
    EXPECT_EQ(game().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(sounds(), 0);
}

TEST_F(FruitTest, TwoOrThreeCratesStartWrongButNeverTheOneUnderTheCountdown) {
    std::set<int> kinds;
    std::set<size_t> wrongCounts;
    for (bool countdownOnLeft : {false, true}) {
        // The countdown covers a bottom corner: crate 0 on the left or crate 2 on the right.
        int hidden = countdownOnLeft ? 0 : 2;
        for (long seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", left " << countdownOnLeft);
            restart(seed, countdownOnLeft);
            int target = game().targetKind;
            ASSERT_GE(target, 1);
            ASSERT_LE(target, 5);
            // Collected over all 120 starts, so the sets at the end prove that each kind and both
            // counts do come up, which the range checks alone would not.
            kinds.insert(target);
            std::vector<int> wrong = wrongTrays();
            wrongCounts.insert(wrong.size());
            EXPECT_GE(wrong.size(), 2);
            EXPECT_LE(wrong.size(), 3);
            EXPECT_EQ(tray(hidden).kind, target);
            for (int i : wrong) {
                EXPECT_GE(tray(i).kind, 1);
                EXPECT_LE(tray(i).kind, 5);
            }
            EXPECT_FALSE(game().succeeded);
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(wrongCounts, (std::set<size_t>{2, 3}));
}

TEST_F(FruitTest, TheStallIsLaidOutInAThreeByThreeGrid) {
    struct Crate {
        int index;
        ClickTarget target;
        engine::Point corner;
    };
    // Crates are numbered from the bottom left, row by row, so crate 4 is the middle one.
    // Neighbouring areas share their edges, while the sprite corners lie 25 apart across and 22
    // up.
    const Crate crates[] = {
        {0, {.left = 0, .right = 25, .bottom = 4, .top = 28}, {2, 7}},
        {1, {.left = 25, .right = 52, .bottom = 4, .top = 28}, {27, 7}},
        {2, {.left = 52, .right = 77, .bottom = 4, .top = 28}, {52, 7}},
        {3, {.left = 0, .right = 25, .bottom = 28, .top = 50}, {2, 29}},
        {4, {.left = 25, .right = 52, .bottom = 28, .top = 50}, {27, 29}},
        {5, {.left = 52, .right = 77, .bottom = 28, .top = 50}, {52, 29}},
        {6, {.left = 0, .right = 25, .bottom = 50, .top = 74}, {2, 51}},
        {7, {.left = 25, .right = 52, .bottom = 50, .top = 74}, {27, 51}},
        {8, {.left = 52, .right = 77, .bottom = 50, .top = 74}, {52, 51}},
    };
    for (const Crate& crate : crates) {
        SCOPED_TRACE(testing::Message() << "crate " << crate.index);
        const ClickTarget& target = game().targets[static_cast<size_t>(crate.index)];
        EXPECT_EQ(target.left, crate.target.left);
        EXPECT_EQ(target.right, crate.target.right);
        EXPECT_EQ(target.bottom, crate.target.bottom);
        EXPECT_EQ(target.top, crate.target.top);
        const MinigameFruit::Tray& t = tray(crate.index);
        std::string kind = std::to_string(t.kind);
        EXPECT_EQ(t.backSprite->position(), crate.corner);
        EXPECT_EQ(t.fruitSprite->position(), crate.corner);
        EXPECT_EQ(t.traySprite->position(), (crate.corner + engine::Point{1, 0}));
        EXPECT_EQ(t.backSprite->displayFrame(), frame("fruit_back" + kind));
        EXPECT_EQ(t.fruitSprite->displayFrame(), frame("fruit_fruit" + kind));
        EXPECT_EQ(t.traySprite->displayFrame(), frame("fruit_tray" + kind));
        for (engine::Sprite* sprite : {t.backSprite, t.fruitSprite, t.traySprite}) {
            EXPECT_EQ(sprite->anchorPoint(), (engine::Point{0, 0}));
        }
    }
    EXPECT_FALSE(game().targets[TRAYS].isActive());
    // A touch on the awning or the counter's edge swaps nothing.
    game().fingerHold(30, 80);
    game().fingerHold(30, 2);
    EXPECT_EQ(sounds(), 0);
}

TEST_F(FruitTest, TheSignAsksForNineOfTheWantedFruit) {
    const auto& children = game().children();
    // Five fixed children and three sprites for each crate make 32; asserting this makes the
    // indexing below valid. More children are allowed.
    ASSERT_GE(children.size(), 5 + 3 * TRAYS);
    auto* white = dynamic_cast<engine::LayerColor*>(children[0].get());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->colour(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(white->opacity(), 255);
    EXPECT_EQ(white->contentSize(), (engine::Size{77, 90}));
    auto* top = dynamic_cast<engine::Sprite*>(children[1].get());
    auto* bottom = dynamic_cast<engine::Sprite*>(children[2].get());
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->displayFrame(), frame("fruit_topbanner"));
    EXPECT_EQ(top->anchorPoint(), (engine::Point{0, 1}));
    EXPECT_EQ(top->position(), (engine::Point{0, 90}));
    EXPECT_EQ(bottom->displayFrame(), frame("fruit_bottombanner"));
    EXPECT_EQ(bottom->position(), (engine::Point{0, 0}));

    auto* sign = dynamic_cast<Text*>(children[3].get());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->position(), (engine::Point{24, 75}));
    EXPECT_FALSE(sign->hasShadow);
    EXPECT_EQ(sign->colour, (engine::Color3B{255, 181, 8}));
    ASSERT_EQ(sign->glyphs.size(), 2);
    EXPECT_EQ(sign->glyphs[0]->displayFrame(), frame("alphabet_9"));
    EXPECT_EQ(sign->glyphs[0]->position(), (engine::Point{0, 0}));
    EXPECT_EQ(sign->glyphs[1]->displayFrame(), frame("alphabet_times"));
    EXPECT_EQ(sign->glyphs[1]->position(), (engine::Point{10, 0}));

    for (long seed = 1; seed <= 20; ++seed) {
        restart(seed);
        // Fetched again for each game, since a restart replaces the one that children and the
        // pointers above belong to.
        auto* silhouette = dynamic_cast<engine::Sprite*>(game().children()[4].get());
        ASSERT_NE(silhouette, nullptr);
        EXPECT_EQ(silhouette->displayFrame(),
                  frame("fruit_silhouette" + std::to_string(game().targetKind)));
        EXPECT_EQ(silhouette->position(), (engine::Point{43, 75}));
        EXPECT_EQ(silhouette->anchorPoint(), (engine::Point{0, 0}));
    }
}

TEST_F(FruitTest, ARightCrateTappedAlwaysGoesWrong) {
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        restart(seed);
        int target = game().targetKind;
        int right = -1;
        for (int i = 0; i < TRAYS && right < 0; ++i) {
            right = tray(i).kind == target ? i : -1;
        }
        ASSERT_GE(right, 0);
        // The tap gets a seed of its own, apart from the one that laid out the stall, such as 7919
        // for layout 1.
        int expected = predictedKind(right, seed * 7919);
        srand48(seed * 7919);
        tap(right);
        EXPECT_EQ(tray(right).kind, expected);
        EXPECT_NE(tray(right).kind, target);
        // The sound log outlives the restarts and each round taps once, so the count equals the
        // seed.
        EXPECT_EQ(env.audio().timesPlayed("fruit_change"), static_cast<int>(seed));
    }
}

TEST_F(FruitTest, AWrongCrateTurnsRightNineTimesInTen) {
    int turnedRight = 0;
    int stayedTheSame = 0;
    constexpr long TAPS = 400;
    // At least one other crate is wrong and is never touched, so turning this one right does not
    // win the game, after which taps would do nothing.
    int wrong = wrongTrays().front();
    for (long seed = 1; seed <= TAPS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        int before = tray(wrong).kind;
        int expected = predictedKind(wrong, seed);
        srand48(seed);
        tap(wrong);
        EXPECT_EQ(tray(wrong).kind, expected);
        if (tray(wrong).kind == game().targetKind) {
            ++turnedRight;
        } else {
            stayedTheSame += tray(wrong).kind == before;
        }
        // Put the crate back to a wrong fruit for the next tap.
        tray(wrong).kind = game().targetKind % 5 + 1;
    }
    // The bounds are 340 and 380 around the 360 expected of 400 taps.
    EXPECT_GT(turnedRight, TAPS * 85 / 100);
    EXPECT_LT(turnedRight, TAPS * 95 / 100);
    EXPECT_GT(stayedTheSame, 0) << "a miss may give the fruit it had";
}

TEST_F(FruitTest, ATappedCrateShowsItsNewFruitAndTheFruitHopsAndSettles) {
    driver->step();
    int i = 4;
    MinigameFruit::Tray& t = tray(i);
    tap(i);
    std::string kind = std::to_string(t.kind);
    EXPECT_EQ(t.backSprite->displayFrame(), frame("fruit_back" + kind));
    EXPECT_EQ(t.fruitSprite->displayFrame(), frame("fruit_fruit" + kind));
    EXPECT_EQ(t.traySprite->displayFrame(), frame("fruit_tray" + kind));
    EXPECT_FLOAT_EQ(t.popHeight, 5);
    EXPECT_FLOAT_EQ(t.popSpeed, 0);
    // It falls under a gravity of half a pixel, and each landing bounces back at half the speed.
    const float heights[] = {4.5f, 3.5f, 2, 0, 0, 0.75f, 1, 0.75f, 0, 0, 0.125f};
    // Speed drops by 0.5 before the height moves, so 5 goes to 4.5 and then 3.5. Reaching exactly
    // 0 is no landing yet: on the next frame the speed is -2.5, the height would go below 0 and is
    // held there, and the speed turns into 1.25. The second landing turns -1.25 into 0.625.
    const float speeds[] = {-0.5f, -1,     -1.5f,  -2,     1.25f, 0.75f,
                            0.25f, -0.25f, -0.75f, 0.625f, 0.125f};
    for (size_t frameIndex = 0; frameIndex < std::size(heights); ++frameIndex) {
        driver->step();
        SCOPED_TRACE(testing::Message() << "frame " << frameIndex);
        EXPECT_FLOAT_EQ(t.popHeight, heights[frameIndex]);
        EXPECT_FLOAT_EQ(t.popSpeed, speeds[frameIndex]);
        EXPECT_EQ(t.fruitSprite->position(), (engine::Point{27, 29 + heights[frameIndex]}));
        EXPECT_EQ(t.backSprite->position(), (engine::Point{27, 29}));
    }
    driver->stepFrames(40);
    EXPECT_EQ(t.popHeight, 0);
    EXPECT_EQ(t.fruitSprite->position(), (engine::Point{27, 29}));
    EXPECT_EQ(tray(0).fruitSprite->position(), (engine::Point{2, 7})) << "untapped crates stay";
}

TEST_F(FruitTest, OnceAllNineMatchFurtherTapsChangeNothing) {
    std::vector<int> wrong = wrongTrays();
    int last = wrong.back();
    // All but one are put right by writing the kind, which plays no sound, so the single tap below
    // is the winning one.
    for (int i : wrong) {
        if (i != last) {
            tray(i).kind = game().targetKind;
        }
    }
    srand48(3); // lrand48() % 10 is not 0: the tap puts the wanted fruit in.
    // Confirms what the seed draws first and uses up that draw, hence the same seed again before
    // the tap.
    ASSERT_NE(lrand48() % 10, 0);
    srand48(3);
    tap(last);
    EXPECT_EQ(env.audio().timesPlayed("fruit_finish"), 1);
    EXPECT_EQ(env.audio().timesPlayed("fruit_change"), 0);
    // A second finger in the same frame cannot undo the win the jingle announced.
    tap(0);
    EXPECT_EQ(tray(0).kind, game().targetKind);
    driver->step();
    EXPECT_TRUE(game().ending);
    for (int i = 0; i < TRAYS; ++i) {
        tap(i);
        driver->step();
        EXPECT_EQ(tray(i).kind, game().targetKind);
    }
    EXPECT_EQ(sounds(), 1);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(game().succeededWhenFinished());
}

TEST_F(FruitTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    driver->step();
    EXPECT_TRUE(writeMinigamePicture(env, &game(), 4, "fruit_start.png"));
    tap(wrongTrays().front());
    // One step after the tap the fruit is at 4.5 of its 5 pixels, so the picture catches it in the
    // air.
    driver->stepFrames(1);
    EXPECT_TRUE(writeMinigamePicture(env, &game(), 4, "fruit_hop.png"));
}

} // namespace
