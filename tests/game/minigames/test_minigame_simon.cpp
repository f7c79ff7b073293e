#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameSimon.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

const std::map<std::string, int> QUARTER_BY_SOUND = {
    {"simon_three", 0}, {"simon_four", 1}, {"simon_one", 2}, {"simon_two", 3}};
constexpr std::array<std::array<int, 2>, 4> QUARTER_CENTRES = {
    {{19, 22}, {58, 22}, {19, 67}, {58, 67}}};

class SimonTest : public GameTest {
protected:
    MinigameSimon& simon() { return static_cast<MinigameSimon&>(driver->minigame()); }

    // The quarters whose sounds played since the last call, in order.
    std::vector<int> quartersHeard() {
        std::vector<int> quarters;
        for (const auto& call : env.audio().calls()) {
            if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect) {
                quarters.push_back(QUARTER_BY_SOUND.at(std::filesystem::path(call.path).stem()));
            }
        }
        env.audio().clearCalls();
        return quarters;
    }

    // Watches the sequence up to the last frame before input opens and
    // returns it as heard.
    std::vector<int> listenToSequence() {
        std::vector<int> sequence;
        auto listen = [&] {
            driver->step();
            for (int quarter : quartersHeard()) {
                sequence.push_back(quarter);
            }
        };
        while (simon().frameCount < 60) {
            listen();
        }
        while (simon().frameCount < 20 * static_cast<int>(sequence.size()) + 34) {
            listen();
        }
        return sequence;
    }

    void tap(int quarter) {
        const auto& centre = QUARTER_CENTRES[static_cast<size_t>(quarter)];
        simon().fingerHold(centre[0], centre[1]);
        simon().fingerRelease();
    }

    engine::LayerColor& overlay(int quarter) {
        return *simon().overlayLayers[static_cast<size_t>(quarter)];
    }

    std::unique_ptr<MinigameDriver> driver = std::make_unique<MinigameDriver>(minigameByIndex(24));
};

TEST_F(SimonTest, TappingTheSequenceBackWins) {
    std::vector<int> sequence = listenToSequence();
    ASSERT_GE(sequence.size(), 2u);

    tap(sequence[0]);
    EXPECT_TRUE(quartersHeard().empty()) << "taps are ignored while the sequence shows";
    driver->step();
    for (int quarter : sequence) {
        tap(quarter);
        EXPECT_EQ(quartersHeard(), std::vector<int>{quarter});
        driver->step();
    }
    EXPECT_TRUE(simon().ending);
    tap(sequence[0]);
    EXPECT_TRUE(quartersHeard().empty()) << "a finished sequence takes no more taps";
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_TRUE(simon().succeededWhenFinished());
}

TEST_F(SimonTest, OnlyTheLastTappedQuarterFlickers) {
    std::vector<int> sequence = listenToSequence();
    driver->step();
    tap(sequence[0]);
    driver->step();
    EXPECT_FALSE(overlay(sequence[0]).isVisible()) << "the flicker starts hidden";
    driver->step();
    EXPECT_TRUE(overlay(sequence[0]).isVisible());
    EXPECT_EQ(overlay(sequence[0]).opacity(), 192);

    tap(sequence[1]);
    driver->step();
    EXPECT_FALSE(overlay(sequence[1]).isVisible());
    int untouched = 0;
    while (std::find(sequence.begin(), sequence.end(), untouched) != sequence.end()) {
        ++untouched;
    }
    EXPECT_TRUE(overlay(sequence[0]).isVisible()) << "its flicker was cancelled";
    EXPECT_EQ(overlay(sequence[0]).opacity(), overlay(untouched).opacity())
        << "it fades out like a quarter never tapped";
}

// After `rightFirst` correct taps, a tap on a quarter other than the one due.
TEST_F(SimonTest, AWrongTapLosesAndShowsTheQuarterThatWasDue) {
    for (size_t rightFirst : {size_t{0}, size_t{1}}) {
        driver = std::make_unique<MinigameDriver>(MinigameSimon::make());
        std::vector<int> sequence = listenToSequence();
        driver->step();
        for (size_t i = 0; i < rightFirst; ++i) {
            tap(sequence[i]);
        }
        quartersHeard();
        int due = sequence[rightFirst];
        int wrong = (due + 1) % 4;
        tap(wrong);
        EXPECT_EQ(quartersHeard(), (std::vector<int>{due, wrong}))
            << "the due quarter sounds first, then the tapped one";
        EXPECT_TRUE(simon().ending);
        tap(due);
        EXPECT_TRUE(quartersHeard().empty()) << "no second chance";

        driver->step();
        driver->step();
        for (int quarter = 0; quarter < 4; ++quarter) {
            if (quarter == due) {
                EXPECT_TRUE(overlay(quarter).isVisible()) << "the due quarter flickers";
                EXPECT_EQ(overlay(quarter).opacity(), 192);
            } else {
                EXPECT_TRUE(overlay(quarter).isVisible()) << "blacked out: " << quarter;
                EXPECT_EQ(overlay(quarter).opacity(), 255) << quarter;
            }
        }
        ASSERT_TRUE(driver->runToEnd());
        EXPECT_FALSE(simon().succeededWhenFinished()) << rightFirst;
    }
}

TEST_F(SimonTest, NoTapLosesAtTheTimeLimit) {
    ASSERT_TRUE(driver->runToEnd());
    EXPECT_EQ(simon().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(simon().succeededWhenFinished());
}

// Both lengths come up among a few seeds; a quarter never repeats and the
// sounds come 20 frames apart from frame 20, so a two-step sequence is
// silent at frame 60.
TEST(SimonSequence, DifferentQuartersTwentyFramesApart) {
    std::set<size_t> lengths;
    for (long seed = 1; seed <= 8; ++seed) {
        GameTestEnvironment env({.seed = seed});
        MinigameDriver driver(MinigameSimon::make());
        std::vector<std::pair<int, std::string>> sounds;
        for (int frame = 1; frame <= 100; ++frame) {
            driver.step();
            for (const auto& call : env.audio().calls()) {
                sounds.emplace_back(driver.minigame().frameCount,
                                    std::filesystem::path(call.path).stem().string());
            }
            env.audio().clearCalls();
        }
        lengths.insert(sounds.size());
        std::set<std::string> distinct;
        for (size_t i = 0; i < sounds.size(); ++i) {
            EXPECT_EQ(sounds[i].first, 20 * static_cast<int>(i + 1)) << "seed " << seed;
            distinct.insert(sounds[i].second);
        }
        EXPECT_EQ(distinct.size(), sounds.size()) << "seed " << seed;
    }
    EXPECT_EQ(lengths, (std::set<size_t>{2, 3}));
}

// Drops start with a negative age and hold their first picture until it
// reaches zero; one falling back below the volcano's quarter goes at once.
TEST_F(SimonTest, LavaDropsHoldTheirFirstPictureAndStayInTheirQuarter) {
    engine::SpriteFrame* firstPicture =
        engine::SpriteFrameCache::shared().spriteFrameByName("simon_lava1");
    bool sawYoungDrop = false;
    for (int frame = 0; frame < 60; ++frame) {
        driver->step();
        for (const MinigameSimon::Particle& drop : simon().lavaParticles) {
            EXPECT_GE(drop.position.y, 45) << "frame " << simon().frameCount;
            if (drop.age <= 1) {
                sawYoungDrop = true;
                EXPECT_EQ(drop.sprite->displayFrame(), firstPicture) << "age " << drop.age;
            }
        }
    }
    EXPECT_TRUE(sawYoungDrop);
}

TEST(SimonPicture, DrawsTheFourScenes) {
    GameTestEnvironment env({.width = 77 * 4, .height = 90 * 4});
    MinigameDriver driver(MinigameSimon::make());
    driver.stepFrames(22);
    EXPECT_TRUE(writeMinigamePicture(env, &driver.minigame(), 4, "simon_showing.png"));
    driver.stepFrames(100);
    EXPECT_TRUE(writeMinigamePicture(env, &driver.minigame(), 4, "simon.png"));
}

} // namespace
