#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameRaindrops.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int RAINDROPS_INDEX = 18;
// A drop made before the first frame is at the rim's height on this frame.
constexpr int FRAMES_TO_THE_RIM = 13;
constexpr int START_CUP_CENTRE = 43;

using Raindrop = MinigameRaindrops::Raindrop;

class RaindropsTest : public GameTest {
protected:
    RaindropsTest() {
        srand48(18);
        driver = std::make_unique<MinigameDriver>(minigameByIndex(RAINDROPS_INDEX));
    }

    MinigameRaindrops& game() { return static_cast<MinigameRaindrops&>(driver->minigame()); }

    // The drop record of `sprite`, or null once it is gone.
    const Raindrop* dropOf(const engine::Sprite* sprite) {
        for (const Raindrop& drop : game().drops) {
            if (drop.sprite == sprite) {
                return &drop;
            }
        }
        return nullptr;
    }

    static int centreOf(const Raindrop& drop) {
        return static_cast<int>(drop.sprite->position().x) + 8;
    }

    // A drop at the top of the box, `gap` pixels right of the cup's centre.
    engine::Sprite* dropAtGap(int gap) { return game().addDrop(game().cupCentre() + gap).sprite; }

    // Holds the finger where the cup's centre comes to `centre`.
    void dragCupTo(int centre) {
        int x = centre - 1;
        if (game().targets[0].held) {
            game().fingerMove(x, 40);
        } else {
            game().fingerHold(x, 40);
        }
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    std::unique_ptr<MinigameDriver> driver;
};

TEST_F(RaindropsTest, LeftAloneTheRainMissesTheCupAndTheTimeLimitLoses) {
    std::vector<int> madeAt;
    while (!game().finished) {
        size_t before = game().drops.size();
        driver->step();
        if (game().frameCount % 9 == 0) {
            ASSERT_EQ(game().drops.size(), before + 1) << "frame " << game().frameCount;
            madeAt.push_back(centreOf(game().drops.back()));
        }
    }
    EXPECT_FALSE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_EQ(madeAt.size(), 33u);
    // While the cup is nearly empty the rain keeps clear of it.
    for (int x : madeAt) {
        EXPECT_GT(std::abs(x - START_CUP_CENTRE), 11) << x;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 77);
    }
    EXPECT_EQ(game().waterLevel, 3);
    // The water shows those 3 pixels, its surface where a drop would land.
    EXPECT_FLOAT_EQ(game().waterLayer->contentSize().height, 3);
    EXPECT_EQ(game().waterSurfaceSprite->position(), (engine::Point{4, 6}));
    EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 0);
}

TEST_F(RaindropsTest, ChasingTheDropsWithTheCupFillsItPastTheLineForTheWin) {
    int winFrame = 0;
    while (!game().finished) {
        // The cup goes under the lowest drop still above the rim.
        const Raindrop* next = nullptr;
        for (const Raindrop& drop : game().drops) {
            bool falling = !drop.caught && !drop.splashing && drop.sprite->position().y > 38;
            if (falling && (!next || drop.sprite->position().y < next->sprite->position().y)) {
                next = &drop;
            }
        }
        if (next) {
            dragCupTo(centreOf(*next));
        }
        int splashes = env.audio().timesPlayed("raindrops_splash");
        driver->step();
        if (env.audio().timesPlayed("raindrops_splash") > splashes) {
            EXPECT_EQ(game().waterLevel, std::min(3 + 4 * (splashes + 1), 26));
            EXPECT_FLOAT_EQ(game().waterLayer->contentSize().height,
                            static_cast<float>(game().waterLevel));
            EXPECT_EQ(game().waterSurfaceSprite->position(),
                      (engine::Point{4, 3 + static_cast<float>(game().waterLevel)}));
        }
        if (winFrame == 0 && game().succeeded) {
            winFrame = game().frameCount;
            EXPECT_TRUE(game().ending);
            EXPECT_EQ(game().waterLevel, 19);
            EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 4);
        }
    }
    ASSERT_GT(winFrame, 0);
    EXPECT_TRUE(game().succeededWhenFinished());
    EXPECT_EQ(game().frameCount, winFrame + 40);
}

struct RimCase {
    int gap;
    bool caught;
    bool splashes;
};

TEST_F(RaindropsTest, AtTheRimADropGoesInWithinNinePixelsOfTheMiddleAndSplashesWithinFourteen) {
    const RimCase cases[] = {
        {-15, false, false}, {-14, false, true}, {-10, false, true},
        {-9, true, false},   {0, true, false},   {9, true, false},
        {10, false, true},   {14, false, true},  {15, false, false},
    };
    for (const RimCase& c : cases) {
        SCOPED_TRACE(c.gap);
        env.audio().clearCalls();
        driver = std::make_unique<MinigameDriver>(minigameByIndex(RAINDROPS_INDEX));
        engine::Sprite* sprite = dropAtGap(c.gap);
        driver->stepFrames(FRAMES_TO_THE_RIM - 1);
        EXPECT_FALSE(dropOf(sprite)->caught);
        driver->step();
        EXPECT_FLOAT_EQ(sprite->position().y, 36);
        EXPECT_EQ(dropOf(sprite)->caught, c.caught);
        EXPECT_EQ(dropOf(sprite)->splashing, c.splashes);
        EXPECT_EQ(env.audio().timesPlayed("raindrops_edge"), c.splashes ? 1 : 0);
        // Whatever does not go in never counts.
        driver->stepFrames(20);
        EXPECT_EQ(game().waterLevel, c.caught ? 7 : 3);
        EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), c.caught ? 1 : 0);
    }
}

TEST_F(RaindropsTest, ASplashShowsItsPicturesTwoFramesEachAndIsThenGoneLeavingTheOthersInOrder) {
    engine::Sprite* first = dropAtGap(-30);
    // Held here, so that the sprite can still be asked after the box lets it go.
    engine::RefPtr<engine::Sprite> splashing = dropAtGap(12);
    engine::Sprite* last = dropAtGap(30);
    driver->stepFrames(FRAMES_TO_THE_RIM);
    ASSERT_TRUE(dropOf(splashing.get())->splashing);
    const char* shown[] = {"raindrops_drop1", "raindrops_drop2", "raindrops_drop2",
                           "raindrops_drop3", "raindrops_drop3", "raindrops_drop4",
                           "raindrops_drop4", "raindrops_drop5", "raindrops_drop5",
                           "raindrops_drop6", "raindrops_drop6"};
    for (const char* picture : shown) {
        driver->step();
        ASSERT_NE(dropOf(splashing.get()), nullptr);
        EXPECT_EQ(splashing->displayFrame(), frame(picture))
            << dropOf(splashing.get())->splashFrames;
        EXPECT_FLOAT_EQ(splashing->position().y, 36);
    }
    driver->step();
    EXPECT_EQ(dropOf(splashing.get()), nullptr);
    EXPECT_EQ(splashing->parent(), nullptr);
    ASSERT_GE(game().drops.size(), 2u);
    EXPECT_EQ(game().drops[0].sprite, first);
    EXPECT_EQ(game().drops[1].sprite, last);
}

struct FingerCase {
    int fingerX;
    float cupLeft;
};

TEST_F(RaindropsTest, TheHeldCupFollowsTheFingerButItsLeftEdgeStaysWithin0To51) {
    const FingerCase cases[] = {{0, 0},
                                {12, 0},
                                {13, 1},
                                {40, 28},
                                {63, 51},
                                {64, 51},
                                {76, 51},
                                // moves outside the box are clamped to its edges first
                                {-5, 0},
                                {120, 51}};
    game().fingerHold(40, 40);
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.fingerX);
        game().fingerMove(c.fingerX, 40);
        driver->step();
        EXPECT_EQ(game().cup->position(), (engine::Point{c.cupLeft, 5}));
    }
    game().fingerRelease();
    game().fingerMove(40, 40);
    driver->step();
    EXPECT_EQ(game().cup->position(), (engine::Point{51, 5}));
}

TEST_F(RaindropsTest, ACaughtDropStaysInsideTheDraggedCupUntilItReachesTheWater) {
    engine::Sprite* sprite = dropAtGap(0);
    driver->stepFrames(FRAMES_TO_THE_RIM);
    ASSERT_TRUE(dropOf(sprite)->caught);
    dragCupTo(START_CUP_CENTRE + 21);
    driver->step();
    EXPECT_EQ(game().cupCentre(), START_CUP_CENTRE + 21);
    EXPECT_EQ(centreOf(*dropOf(sprite)), game().cupCentre() - 8);
    dragCupTo(START_CUP_CENTRE - 30);
    driver->step();
    EXPECT_EQ(centreOf(*dropOf(sprite)), game().cupCentre() + 8);
    EXPECT_FLOAT_EQ(sprite->position().y, 28);
    // 24, 20, 16, 12, and then below the water at 11: it stops on it.
    driver->stepFrames(4);
    EXPECT_FALSE(dropOf(sprite)->splashing);
    EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 0);
    driver->step();
    EXPECT_TRUE(dropOf(sprite)->splashing);
    EXPECT_FLOAT_EQ(sprite->position().y, 11);
    EXPECT_EQ(game().waterLevel, 7);
    EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 1);
}

struct BesideCase {
    // From the drop to the cup's centre once the cup has come under it.
    int gap;
    int pushedTo;
};

TEST_F(RaindropsTest, ADropBesideTheCupBelowTheRimSlidesDownItsOutside) {
    const BesideCase cases[] = {{14, 15}, {1, 15}, {0, -15}, {-14, -15}, {-15, -15}, {20, 20}};
    for (const BesideCase& c : cases) {
        SCOPED_TRACE(c.gap);
        driver = std::make_unique<MinigameDriver>(minigameByIndex(RAINDROPS_INDEX));
        // The cup is out of the way while the drop passes the rim, then comes under it.
        dragCupTo(64);
        engine::Sprite* sprite = game().addDrop(38).sprite;
        driver->stepFrames(FRAMES_TO_THE_RIM);
        ASSERT_FALSE(dropOf(sprite)->splashing);
        dragCupTo(38 - c.gap);
        driver->step();
        EXPECT_EQ(centreOf(*dropOf(sprite)) - game().cupCentre(), c.pushedTo);
        EXPECT_FALSE(dropOf(sprite)->caught);
    }
}

TEST_F(RaindropsTest, TwoDropsReachingTheWaterInOneFrameBothCount) {
    engine::Sprite* left = dropAtGap(-5);
    engine::Sprite* right = dropAtGap(5);
    // 36 at the rim, then 32, 28, 24, 20, 16, 12 and below the water at 11.
    driver->stepFrames(FRAMES_TO_THE_RIM + 6);
    EXPECT_EQ(game().waterLevel, 3);
    driver->step();
    EXPECT_EQ(game().waterLevel, 11);
    EXPECT_TRUE(dropOf(left)->splashing);
    EXPECT_TRUE(dropOf(right)->splashing);
    EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 2);
}

TEST_F(RaindropsTest, TheWaterStopsAt26HoweverManyDropsComeInAfterTheWin) {
    // Eight drops, one a frame, each landing on the last one's water.
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites.push_back(dropAtGap(i - 4));
        driver->step();
    }
    driver->stepFrames(20);
    EXPECT_EQ(env.audio().timesPlayed("raindrops_splash"), 8);
    EXPECT_EQ(game().waterLevel, 26);
    EXPECT_FLOAT_EQ(game().waterLayer->contentSize().height, 26);
    EXPECT_EQ(game().waterSurfaceSprite->position(), (engine::Point{4, 29}));
    EXPECT_TRUE(game().succeeded);
    EXPECT_TRUE(game().ending);
}

TEST_F(RaindropsTest, OnceTheCupHoldsMoreThan12DropsMayFallStraightAboveIt) {
    game().waterLevel = 15;
    int aboveTheCup = 0;
    while (game().frameCount < 297) {
        driver->step();
        if (game().frameCount % 9 == 0) {
            aboveTheCup += std::abs(centreOf(game().drops.back()) - game().cupCentre()) <= 11;
        }
    }
    EXPECT_GT(aboveTheCup, 0);
}

} // namespace
