/*
 * Plays the magician's cup game and checks its fixed timetable: a ring falls, three cups cover it,
 * two shuffles swap cups, and then one tap chooses. start() seeds the random numbers and builds a
 * game, runTo() steps to a given frame, and tap() touches a place. Sounds have two homes: runTo()
 * moves them from the recorder into soundFrames with their frame numbers, while those from a tap
 * or from runToEnd() stay in the recorder until it is next cleared. Tests therefore ask
 * soundFrames about the timetable and the recorder about the answer.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "common/Helpers.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameMagician.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Must match the magician's position in the catalogue, because magician() casts the game without
// checking its type.
constexpr int MAGICIAN_INDEX = 15;
// The first frame on which the caption shows and a tap counts. The second shuffle ends on frame
// 107, so a short pause comes before it.
constexpr int CHOOSING_FROM = 116;
// Touch x for places 0, 1 and 2, well inside each cup's share of the box; the cups themselves are
// positioned at 1, 28 and 55.
constexpr std::array<int, 3> PLACE_CENTRES = {13, 38, 64};

class MagicianTest : public GameTest {
protected:
    // Replaces the previous driver, so use the reference returned by the latest call. Sounds made
    // during setup are dropped, but soundFrames is not emptied; the tests that read it start a
    // single game.
    MinigameMagician& start(long seed) {
        srand48(seed);
        driver = std::make_unique<MinigameDriver>(minigameByIndex(MAGICIAN_INDEX));
        env.audio().clearCalls();
        return magician();
    }

    MinigameMagician& magician() { return static_cast<MinigameMagician&>(driver->minigame()); }

    // Steps until frameCount is `frame`, noting on which frame each sound played.
    void runTo(int frame) {
        // Stepping one frame at a time is what lets each sound be given its frame. If the game is
        // already at or past `frame`, nothing is stepped or collected.
        while (magician().frameCount < frame) {
            driver->step();
            for (const auto& call : env.audio().calls()) {
                if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect) {
                    // The key is the bare file name, without folder or extension.
                    soundFrames[std::filesystem::path(call.path).stem()].push_back(
                        magician().frameCount);
                }
            }
            // Without this, each sound would be noted again on every later frame. It also means
            // timesPlayed() sees nothing from before the last step made here.
            env.audio().clearCalls();
        }
    }

    void tap(int place) {
        // Press and release happen with no step between them, so the answer can be checked at
        // once, before the next frame.
        magician().fingerHold(PLACE_CENTRES[static_cast<size_t>(place)], 30);
        magician().fingerRelease();
    }

    float cupY(int place) { return magician().cups[static_cast<size_t>(place)]->position().y; }

    std::unique_ptr<MinigameDriver> driver;
    // Frames on which each sound was noted, in playing order, keyed by sound name.
    std::map<std::string, std::vector<int>> soundFrames;
};

TEST_F(MagicianTest, TappingTheCupOverTheRingWinsAndLiftsIt) {
    MinigameMagician& game = start(1);
    runTo(CHOOSING_FROM);
    EXPECT_TRUE(game.caption->isVisible());
    // Read after both shuffles, when the ring's place is final.
    int ring = game.ringPlace;
    tap(ring);
    EXPECT_TRUE(game.answered);
    EXPECT_TRUE(game.ending);
    EXPECT_EQ(env.audio().timesPlayed("magician_success"), 1);
    EXPECT_EQ(env.audio().timesPlayed("magician_miss"), 0);

    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
    EXPECT_FALSE(game.caption->isVisible());
    EXPECT_TRUE(game.ring->isVisible());
    // The ring sits 3 pixels right of its cup's x of place * 27 + 1; at place 1 that is 31.
    EXPECT_EQ(game.ring->position(), (engine::Point{static_cast<float>(ring * 27 + 4), 14}));
    for (int place = 0; place < 3; ++place) {
        EXPECT_FLOAT_EQ(cupY(place), place == ring ? 50 : 14) << "place " << place;
    }
}

TEST_F(MagicianTest, AWrongCupLosesAndLiftsBothTheChosenCupAndTheRingsCup) {
    MinigameMagician& game = start(1);
    runTo(CHOOSING_FROM);
    int ring = game.ringPlace;
    // The remainder wraps round the three places: with the ring at 2, the chosen cup is 0 and the
    // untouched one 1.
    int chosen = (ring + 1) % 3;
    int untouched = (ring + 2) % 3;
    tap(chosen);
    EXPECT_EQ(game.chosenPlace, chosen);
    EXPECT_EQ(env.audio().timesPlayed("magician_miss"), 1);
    EXPECT_EQ(env.audio().timesPlayed("magician_success"), 0);

    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_FLOAT_EQ(cupY(chosen), 50);
    EXPECT_FLOAT_EQ(cupY(ring), 50);
    EXPECT_FLOAT_EQ(cupY(untouched), 14);
}

TEST_F(MagicianTest, NoTapLosesAtTheTimeLimit) {
    MinigameMagician& game = start(1);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_TRUE(game.caption->isVisible());
    // A tap while the static covers the box changes and plays nothing.
    tap(game.ringPlace);
    EXPECT_FALSE(game.answered);
    // runTo() is not used in this test, so the recorder still holds the whole game and the check
    // covers all of it.
    EXPECT_EQ(env.audio().timesPlayed("magician_success"), 0);
}

TEST_F(MagicianTest, TapsBeforeTheCaptionDoNothingAndKeepTheChoice) {
    MinigameMagician& game = start(2);
    // Taps all three places after each step up to frame 115, the last before choosing opens, so
    // the falling, covering and shuffling stages are all tried.
    while (game.frameCount < CHOOSING_FROM - 1) {
        runTo(game.frameCount + 1);
        for (int place = 0; place < 3; ++place) {
            tap(place);
        }
    }
    EXPECT_FALSE(game.caption->isVisible());
    EXPECT_FALSE(game.answered);
    EXPECT_FALSE(game.ending);
    EXPECT_FALSE(soundFrames.contains("magician_success"));
    EXPECT_FALSE(soundFrames.contains("magician_miss"));

    runTo(CHOOSING_FROM);
    // The early taps must not have used up the one choice, so a correct tap still wins.
    tap(game.ringPlace);
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
}

TEST_F(MagicianTest, OnlyTheFirstTapAfterTheCaptionCounts) {
    struct Case {
        bool firstIsRight;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.firstIsRight ? "right cup first" : "wrong cup first");
        MinigameMagician& game = start(3);
        runTo(CHOOSING_FROM + 10);
        int ring = game.ringPlace;
        int first = c.firstIsRight ? ring : (ring + 2) % 3;
        int second = c.firstIsRight ? (ring + 1) % 3 : ring;
        tap(first);
        // Puts the second tap on a later frame than the first, while the game is already ending.
        driver->step();
        tap(second);
        EXPECT_EQ(game.chosenPlace, first);
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_EQ(game.succeededWhenFinished(), c.firstIsRight);
        // The sum allows one answer sound of either kind, so a second tap that played the other
        // sound would fail here too.
        EXPECT_EQ(env.audio().timesPlayed("magician_success") +
                      env.audio().timesPlayed("magician_miss"),
                  1);
    }
}

TEST_F(MagicianTest, TheRingFallsThenTheCupsComeDownOneAfterAnother) {
    MinigameMagician& game = start(4);
    int ring = game.ringPlace;
    EXPECT_EQ(game.ring->position(), (engine::Point{static_cast<float>(ring * 27 + 4), 90}));
    EXPECT_FALSE(game.caption->isVisible());
    const std::array<int, 3> firstMoves = {17, 19, 22};
    std::array<int, 3> movedOn = {0, 0, 0};
    while (game.frameCount < 40) {
        runTo(game.frameCount + 1);
        // Checked on every frame, so the ring may not dip below its resting height as it lands.
        EXPECT_GE(game.ring->position().y, 14);
        for (int place = 0; place < 3; ++place) {
            // Zero marks a cup that has not moved; steps are counted from 1, so it cannot be
            // confused with a real frame. Only the first frame below the starting height of 90 is
            // kept.
            if (movedOn[place] == 0 && cupY(place) < 90) {
                movedOn[place] = game.frameCount;
            }
        }
    }
    EXPECT_EQ(movedOn, firstMoves);
    EXPECT_FLOAT_EQ(game.ring->position().y, 14);
    // The cup over the ring hovers so that the ring shows under it, then covers it.
    for (int place = 0; place < 3; ++place) {
        // On frame 40 the ring's cup waits 20 pixels above its resting height of 14, while the
        // others are already down.
        EXPECT_FLOAT_EQ(cupY(place), place == ring ? 34 : 14) << "place " << place;
    }
    // The last frame before the first shuffle, so the ring is covered but not yet hidden.
    runTo(69);
    EXPECT_FLOAT_EQ(cupY(ring), 14);
    EXPECT_EQ(soundFrames["contact"], std::vector<int>{48});
    EXPECT_TRUE(game.ring->isVisible());
}

TEST_F(MagicianTest, EachShuffleTakesThirteenFramesAlongTwoArcs) {
    MinigameMagician& game = start(5);
    for (int shuffleStart : {70, 95}) {
        SCOPED_TRACE(testing::Message() << "shuffle from frame " << shuffleStart);
        runTo(shuffleStart);
        EXPECT_FALSE(game.ring->isVisible());
        // The cups have already traded slots in the array when a shuffle begins: cups[swapA] is on
        // its way from swapB's place to swapA's. With swapA = 2 and swapB = 0 it travels from x =
        // 1 to x = 55.
        auto back = static_cast<size_t>(game.swapA);
        auto front = static_cast<size_t>(game.swapB);
        EXPECT_EQ(game.swapB, (game.swapA + 1) % 3);
        auto xOf = [](int place) { return static_cast<float>(place * 27 + 1); };
        // Progress rises by 8 a frame, so twelve frames show 8 to 96. The thirteenth shows 100,
        // not 104, and is checked after the loop.
        for (int progress = 8; progress < 100; progress += 8) {
            float t = static_cast<float>(progress) / 100;
            EXPECT_EQ(game.swapProgress, progress);
            EXPECT_FLOAT_EQ(game.cups[back]->position().x,
                            lerp(xOf(game.swapB), xOf(game.swapA), t));
            EXPECT_FLOAT_EQ(game.cups[front]->position().x,
                            lerp(xOf(game.swapA), xOf(game.swapB), t));
            EXPECT_GT(game.cups[back]->position().y, 14);
            // The two arcs mirror each other about the resting height: as far as one cup is above
            // 14, the other is below it, so the heights add up to 28.
            EXPECT_FLOAT_EQ(game.cups[back]->position().y + game.cups[front]->position().y, 28);
            // The cup on the upper arc passes behind and the one on the lower arc in front; both
            // return to 0 when they arrive.
            EXPECT_EQ(game.cups[back]->zOrder(), -1);
            EXPECT_EQ(game.cups[front]->zOrder(), 1);
            runTo(game.frameCount + 1);
        }
        EXPECT_EQ(game.frameCount, shuffleStart + 12);
        EXPECT_EQ(game.swapProgress, 100);
        EXPECT_EQ(game.cups[back]->position(), (engine::Point{xOf(game.swapA), 14}));
        EXPECT_EQ(game.cups[front]->position(), (engine::Point{xOf(game.swapB), 14}));
        EXPECT_EQ(game.cups[back]->zOrder(), 0);
        EXPECT_EQ(game.cups[front]->zOrder(), 0);
    }
    EXPECT_EQ(soundFrames["magician_slide"], (std::vector<int>{70, 95}));
    runTo(CHOOSING_FROM - 1);
    EXPECT_FALSE(game.ring->isVisible());
    EXPECT_FALSE(game.caption->isVisible());
    runTo(CHOOSING_FROM);
    EXPECT_TRUE(game.ring->isVisible());
    EXPECT_TRUE(game.caption->isVisible());
}

// Over many seeds every pair comes up, 2 and 0 included, and so does the same pair twice.
TEST_F(MagicianTest, TheRingGoesWhereverItsCupIsSwapped) {
    bool sawTheOuterPair = false;
    bool sawTheSamePairTwice = false;
    for (long seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        MinigameMagician& game = start(seed);
        int startPlace = game.ringPlace;
        // The test follows the ring by itself from the announced swaps and compares with the game
        // only at the end.
        int expected = startPlace;
        std::vector<int> pairs;
        for (int shuffleStart : {70, 95}) {
            runTo(shuffleStart);
            // Read as each shuffle starts, before the next one overwrites it. swapA alone
            // identifies the pair, since swapB is the place after it, with 2 followed by 0.
            pairs.push_back(game.swapA);
            if (expected == game.swapA || expected == game.swapB) {
                // The sum of the pair minus one place gives the other: for 2 and 0, a ring at 2
                // moves to 2 + 0 - 2 = 0. A ring outside the pair stays put.
                expected = game.swapA + game.swapB - expected;
            }
        }
        runTo(CHOOSING_FROM);
        EXPECT_EQ(game.ringPlace, expected);
        EXPECT_EQ(game.ring->position(),
                  (engine::Point{static_cast<float>(expected * 27 + 4), 14}));
        sawTheOuterPair = sawTheOuterPair || pairs[0] == 2 || pairs[1] == 2;
        if (pairs[0] == pairs[1]) {
            sawTheSamePairTwice = true;
            // Swapping the same pair twice undoes itself, so the ring is back where it began.
            EXPECT_EQ(game.ringPlace, startPlace);
        }
        tap(expected);
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_TRUE(game.succeededWhenFinished());
    }
    // Guards against the seeds missing these cases, in which event the checks above would pass
    // without having tried them. A change to the seeds or to the order of random draws can trip
    // it.
    EXPECT_TRUE(sawTheOuterPair);
    EXPECT_TRUE(sawTheSamePairTwice);
}

TEST_F(MagicianTest, Pictures) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameMagician& game = start(1);
    runTo(36);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "magician_hovering.png"));
    // The seventh of the first shuffle's thirteen frames, with progress at 56, when the cups are
    // near the middle of their arcs.
    runTo(76);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "magician_shuffling.png"));
    runTo(CHOOSING_FROM + 5);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "magician_choosing.png"));
    // A wrong cup on purpose, so the last picture, 25 frames after the tap, shows a miss.
    tap((game.ringPlace + 1) % 3);
    runTo(CHOOSING_FROM + 30);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "magician_missed.png"));
}

} // namespace
