#include "MinigameTest.h"
#include "minigames/MinigameFishing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int FISHING_INDEX = 5;
// The hook's top-left corner before any touch, and the bait's place below and right of it.
constexpr engine::Point HOOK_START{27, 20};
constexpr float BAIT_RIGHT = 2;
constexpr float BAIT_BELOW = 7;
// A finger here moves the hook: inside the band from x 11 to 59.
constexpr int FINGER_X = 35;

class FishingTest : public MinigameTest {
protected:
    MinigameFishing& startFishing(bool offerHeart = false) {
        return start<MinigameFishing>(FISHING_INDEX, false, offerHeart);
    }
    MinigameFishing& fishing() { return game<MinigameFishing>(); }

    // Every fish waits, still and straight, far to the right, so that only
    // the fish a test places can reach the hook.
    void parkAllFish() {
        for (int i = 0; i < MinigameFishing::FISH_COUNT; ++i) {
            placeFish(i, 150, 30);
        }
    }
    // The fish stays at (x, swimY) from the next frame on: no speed, no wave.
    void placeFish(int index, float x, float swimY) {
        MinigameFishing::Fish& one = fishing().fish[static_cast<size_t>(index)];
        one.x = x;
        one.speed = 0;
        one.baseY = swimY;
        one.amplitude = 0;
    }
    // Where a fish's swim point must be for the bait of a hook at the given depth.
    static float baitY(float hookY) { return hookY - BAIT_BELOW; }

    engine::Sprite* hook() { return fishing().hookSprite; }
    // Where the stretched line ends below the rod's tip.
    float lineEnd() { return fishing().lineSprite->convertToWorldSpace({0, 0}).y; }
    bool shows(engine::Sprite* sprite, const std::string& name) {
        return sprite->displayFrame() == frame(name);
    }
    int timesPlayed(const std::string& name) { return env.audio().timesPlayed(name); }
};

// A hooked fish is reeled in, flung into the boat and caught; the sounds
// come at the bite, at the surface and at the catch, once each.
TEST_F(FishingTest, AFingerThatTakesTheHookToAFishHooksItAndTheManCatchesIt) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big fish" : "small fish");
        env.audio().clearCalls();
        MinigameFishing& game = startFishing();
        parkAllFish();
        game.fish[1].big = big;
        const std::string size = big ? "big" : "small";
        // The hook follows the finger on the next frame; the fish bites on the one after.
        placeFish(1, HOOK_START.x + BAIT_RIGHT, baitY(47));
        game.fingerHold(FINGER_X, 45);
        stepFrames(1);
        EXPECT_FLOAT_EQ(hook()->position().y, 47);
        EXPECT_EQ(game.caughtFish, -1);
        EXPECT_FALSE(game.succeeded);

        stepFrames(1);
        EXPECT_EQ(game.caughtFish, 1);
        EXPECT_TRUE(game.succeeded);
        EXPECT_FALSE(game.fish[1].sprite->isVisible());
        EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"fishing_hook"}));

        // Reeled in faster and faster, the fish wriggling on the hook, the line following it.
        std::vector<float> reeled;
        while (hook()->isVisible()) {
            reeled.push_back(hook()->position().y);
            int wriggle = game.frameCount / 4 % 4 + 1;
            EXPECT_TRUE(shows(hook(), "fishing_hook_catch" + size + "_" + std::to_string(wriggle)));
            EXPECT_FLOAT_EQ(lineEnd(), hook()->position().y);
            EXPECT_EQ(timesPlayed("fishing_surface"), 0);
            stepFrames(1);
        }
        EXPECT_EQ(reeled, (std::vector<float>{47.5f, 48.5f, 50, 52, 54.5f, 57.5f}));
        EXPECT_FALSE(game.lineSprite->isVisible());
        EXPECT_TRUE(shows(game.fisherSprite, "fishing_guy_3"));
        engine::Sprite* flung = game.fish[1].sprite;
        EXPECT_TRUE(flung->isVisible());
        EXPECT_EQ(flung->position(), (engine::Point{27, 61}));
        EXPECT_FLOAT_EQ(flung->rotation(), 90);
        EXPECT_EQ(timesPlayed("fishing_surface"), 1);

        // Up through the air, spinning, drifting over the boat and falling back into his hands.
        float highest = 0;
        float lastX = flung->position().x;
        while (flung->isVisible() && !game.ending) {
            float turned = flung->rotation();
            stepFrames(1);
            EXPECT_GE(flung->position().x, lastX);
            EXPECT_LE(flung->position().x, 50);
            lastX = flung->position().x;
            highest = std::max(highest, flung->position().y);
            if (flung->isVisible()) {
                EXPECT_FLOAT_EQ(flung->rotation(), turned + 30);
                EXPECT_EQ(timesPlayed("fishing_grab"), 0);
            }
        }
        EXPECT_GT(highest, 75);
        EXPECT_FALSE(flung->isVisible());
        EXPECT_LE(flung->position().y, 70);
        EXPECT_GE(flung->position().x, 45) << "over his hands";
        EXPECT_TRUE(game.ending);
        EXPECT_TRUE(shows(game.fisherSprite, big ? "fishing_guy_4" : "fishing_guy_5"));
        int caughtOn = game.frameCount;

        ASSERT_TRUE(runToEnd());
        EXPECT_TRUE(game.succeededWhenFinished());
        EXPECT_EQ(game.frameCount, caughtOn + Minigame::ENDING_GRACE_FRAMES);
        EXPECT_EQ(soundsPlayed(),
                  (std::vector<std::string>{"fishing_hook", "fishing_surface", "fishing_grab"}));
        EXPECT_TRUE(missingFrames().empty());
        EXPECT_TRUE(missingAnimations().empty());
    }
}

// The finger keeps the bait clear of every fish within reach of it, and the time limit loses.
TEST_F(FishingTest, AHookKeptAwayFromTheFishCatchesNothingAndTheTimeLimitLoses) {
    srand48(7);
    MinigameFishing& game = startFishing();
    game.fingerHold(FINGER_X, 30);
    bool fishCameNear = false;
    while (!game.finished) {
        int clearest = 30;
        float clearance = -1;
        for (int y = 5; y <= 55; ++y) {
            float nearest = 1000;
            for (const MinigameFishing::Fish& one : game.fish) {
                if (std::fabs(one.x - (HOOK_START.x + BAIT_RIGHT)) < 16) {
                    fishCameNear = true;
                    nearest = std::min(nearest, std::fabs(one.sprite->position().y -
                                                          one.drawOffset - baitY(y + 2.f)));
                }
            }
            if (nearest > clearance) {
                clearance = nearest;
                clearest = y;
            }
        }
        game.fingerMove(FINGER_X, clearest);
        stepFrames(1);
    }
    EXPECT_TRUE(fishCameNear) << "pick a seed whose fish swim past the hook";
    EXPECT_EQ(game.caughtFish, -1);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_TRUE(shows(game.fisherSprite, "fishing_guy_1"));
}

TEST_F(FishingTest, UntouchedTheHookWaitsAtItsStartAndTheLineReachesIt) {
    MinigameFishing& game = startFishing();
    EXPECT_TRUE(game.drawsOffscreen);
    EXPECT_FALSE(game.succeeded);
    EXPECT_EQ(hook()->position(), HOOK_START);
    // The line hangs from the rod's tip at (27, 59) to the hook's top.
    engine::Sprite* line = game.lineSprite;
    EXPECT_EQ(line->position(), (engine::Point{27, 59}));
    EXPECT_FLOAT_EQ(lineEnd(), HOOK_START.y);
    EXPECT_FLOAT_EQ(line->convertToWorldSpace({0, line->contentSize().height}).y, 59);
    EXPECT_TRUE(missingFrames().empty());
}

// The sea below the surface is one pixel of the surface strip, stretched over the box's
// width up to the strip.
TEST_F(FishingTest, TheSeaIsTheSurfaceStripsFirstPixelStretchedUnderIt) {
    MinigameFishing& game = startFishing();
    engine::SpriteFrame* strip = frame("fishing_water_1");
    ASSERT_NE(strip, nullptr);
    std::vector<engine::Sprite*> fills;
    for (const auto& child : game.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->textureRect().size == engine::Size{1, 1}) {
            fills.push_back(sprite);
        }
    }
    ASSERT_EQ(fills.size(), 1u);
    engine::Sprite* sea = fills.front();
    EXPECT_EQ(sea->textureRect().origin, strip->rect().origin);
    EXPECT_EQ(sea->texture(), strip->texture());
    EXPECT_EQ(sea->convertToWorldSpace({0, 0}), (engine::Point{0, 0}));
    EXPECT_EQ(sea->convertToWorldSpace({1, 1}), (engine::Point{77, 56}));
    EXPECT_EQ(game.waterSurface->position(), (engine::Point{0, 56}));
}

struct FingerCase {
    int x;
    int y;
    // -1: the hook does not move.
    float hookY;
};

TEST_F(FishingTest, OnlyAFingerInTheMiddleBandMovesTheHookAndItsDepthIsClamped) {
    const std::vector<FingerCase> cases = {
        {10, 40, -1}, {60, 40, -1}, {0, 40, -1},  {76, 40, -1}, {11, 40, 42},
        {59, 40, 42}, {35, 0, 7},   {35, 4, 7},   {35, 5, 7},   {35, 30, 32},
        {35, 55, 57}, {35, 56, 57}, {35, 89, 57},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.x << ", " << c.y);
        MinigameFishing& game = startFishing();
        parkAllFish();
        game.fingerHold(c.x, c.y);
        stepFrames(2);
        EXPECT_FLOAT_EQ(hook()->position().x, HOOK_START.x);
        EXPECT_FLOAT_EQ(hook()->position().y, c.hookY < 0 ? HOOK_START.y : c.hookY);
        EXPECT_FLOAT_EQ(lineEnd(), hook()->position().y);
    }
}

TEST_F(FishingTest, TheHookStaysWhereTheFingerLeftItAndADragOutOfTheBandStopsIt) {
    MinigameFishing& game = startFishing();
    parkAllFish();
    game.fingerHold(FINGER_X, 50);
    stepFrames(1);
    game.fingerMove(FINGER_X, 12);
    stepFrames(1);
    EXPECT_FLOAT_EQ(hook()->position().y, 14);
    game.fingerMove(70, 40);
    stepFrames(1);
    EXPECT_FLOAT_EQ(hook()->position().y, 14);
    game.fingerRelease();
    stepFrames(5);
    EXPECT_FLOAT_EQ(hook()->position().y, 14);
}

struct BiteCase {
    // The fish's drawn x and swim y less the bait's.
    float dx;
    float dy;
    bool bites;
};

TEST_F(FishingTest, AFishBitesOnlyWithinTenPixelsOfTheBaitEachWay) {
    const std::vector<BiteCase> cases = {
        {0, 0, true},    {9, 0, true}, {-9, 0, true},   {10, 0, false},
        {-10, 0, false}, {0, 9, true}, {0, -9, true},   {0, 10, false},
        {0, -10, false}, {9, 9, true}, {9.4f, 0, true}, {9.6f, 0, false},
    };
    for (const BiteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fish " << c.dx << ", " << c.dy << " from the bait");
        env.audio().clearCalls();
        MinigameFishing& game = startFishing();
        parkAllFish();
        // A hook at depth 40 has its bait at 33: the fish's sprite stands 5 above its swim y.
        game.fingerHold(FINGER_X, 38);
        stepFrames(1);
        placeFish(2, HOOK_START.x + BAIT_RIGHT + c.dx, baitY(40) + c.dy);
        stepFrames(1);
        EXPECT_FLOAT_EQ(game.fish[2].sprite->position().y, baitY(40) + c.dy + 5);
        EXPECT_EQ(game.caughtFish, c.bites ? 2 : -1);
        EXPECT_EQ(game.succeeded, c.bites);
        EXPECT_EQ(timesPlayed("fishing_hook"), c.bites ? 1 : 0);
    }
}

struct TwoFishCase {
    int first;
    int second;
};

TEST_F(FishingTest, OfTwoFishAtTheHookTheLowerIndexBitesAndTheOtherSwimsOn) {
    for (TwoFishCase c : {TwoFishCase{0, 1}, TwoFishCase{1, 2}, TwoFishCase{0, 2}}) {
        SCOPED_TRACE(testing::Message() << "fish " << c.first << " and " << c.second);
        env.audio().clearCalls();
        MinigameFishing& game = startFishing();
        parkAllFish();
        placeFish(c.second, HOOK_START.x + BAIT_RIGHT, baitY(HOOK_START.y));
        placeFish(c.first, HOOK_START.x + BAIT_RIGHT + 3, baitY(HOOK_START.y) - 3);
        game.fish[static_cast<size_t>(c.second)].speed = 0.5f;
        stepFrames(1);
        EXPECT_EQ(game.caughtFish, c.first);
        EXPECT_EQ(timesPlayed("fishing_hook"), 1);
        engine::Sprite* other = game.fish[static_cast<size_t>(c.second)].sprite;
        EXPECT_TRUE(other->isVisible());
        stepFrames(4);
        EXPECT_FLOAT_EQ(game.fish[static_cast<size_t>(c.second)].x, HOOK_START.x + 2 - 2.5f);
        EXPECT_TRUE(other->isVisible());
        EXPECT_EQ(game.caughtFish, c.first);
        EXPECT_EQ(timesPlayed("fishing_hook"), 1);
    }
}

TEST_F(FishingTest, FishSwimOffTheLeftEdgeAndComeBackFromTheRight) {
    MinigameFishing& game = startFishing();
    parkAllFish();
    game.fish[0].x = -9.5f;
    game.fish[0].speed = 0.4f;
    stepFrames(1);
    EXPECT_FLOAT_EQ(game.fish[0].x, -9.9f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(game.fish[0].x, 120);
    EXPECT_FLOAT_EQ(game.fish[0].sprite->position().x, 120);
    stepFrames(1);
    EXPECT_FLOAT_EQ(game.fish[0].x, 119.6f);
    EXPECT_FLOAT_EQ(game.fish[0].sprite->position().x, 120) << "drawn at whole pixels";
}

// Across many rounds the fish start in reach of the box or beyond its right edge, at
// three depths within the sea, and their waves keep them under the surface.
TEST_F(FishingTest, FishStartOnTheRightAndSwimWithinTheSea) {
    bool someStartedOffScreen = false;
    bool someBig = false;
    bool someSmall = false;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        MinigameFishing& game = startFishing();
        for (const MinigameFishing::Fish& one : game.fish) {
            EXPECT_GE(one.x + one.speed, 60);
            EXPECT_LT(one.x + one.speed, 180);
            someStartedOffScreen |= one.x > 77 + 9;
            someBig |= one.big;
            someSmall |= !one.big;
            EXPECT_GE(one.speed, 0.3f);
            EXPECT_LT(one.speed, 0.9f);
        }
        for (int frame = 0; frame < 300; frame += 7) {
            stepFrames(7);
            for (int i = 0; i < MinigameFishing::FISH_COUNT; ++i) {
                if (i == game.caughtFish) {
                    continue;
                }
                const MinigameFishing::Fish& one = game.fish[static_cast<size_t>(i)];
                float swimY = one.sprite->position().y - static_cast<float>(one.drawOffset);
                EXPECT_GE(swimY, 7);
                EXPECT_LE(swimY, 53);
                EXPECT_GE(one.x, -10);
                EXPECT_LE(one.x, 180);
            }
        }
    }
    EXPECT_TRUE(someStartedOffScreen);
    EXPECT_TRUE(someBig);
    EXPECT_TRUE(someSmall);
}

// A bite late in the round is still a win though the fish is in the air when time runs out.
TEST_F(FishingTest, ATimeLimitThatEndsTheRoundWithTheFishInTheAirStillWins) {
    MinigameFishing& game = startFishing();
    parkAllFish();
    // The hook just under the surface: out of the water four frames after the bite.
    game.fingerHold(FINGER_X, 55);
    stepFrames(290);
    placeFish(0, HOOK_START.x + BAIT_RIGHT, baitY(57));
    stepFrames(1);
    ASSERT_EQ(game.caughtFish, 0);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(game.ending);
    EXPECT_FALSE(hook()->isVisible());
    EXPECT_TRUE(game.fish[0].sprite->isVisible()) << "still flying into the boat";
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(timesPlayed("fishing_grab"), 0);
}

TEST_F(FishingTest, TheBoatAndTheManBobTogetherAndTheWavesRollThroughEveryFrame) {
    MinigameFishing& game = startFishing();
    parkAllFish();
    std::vector<float> bobs;
    std::vector<std::string> waves;
    std::vector<float> waveShifts;
    for (int i = 0; i < 32; ++i) {
        float bob = game.boatSprite->position().y - 52;
        EXPECT_FLOAT_EQ(game.fisherSprite->position().y - 57, bob);
        if (bobs.empty() || bobs.back() != bob) {
            bobs.push_back(bob);
        }
        for (int n = 1; n <= 4; ++n) {
            std::string name = "fishing_water_" + std::to_string(n);
            if (shows(game.waterSurface, name) && (waves.empty() || waves.back() != name)) {
                waves.push_back(name);
            }
        }
        float shift = game.waterSurface->position().x;
        if (waveShifts.empty() || waveShifts.back() != shift) {
            waveShifts.push_back(shift);
        }
        stepFrames(1);
    }
    EXPECT_EQ(bobs, (std::vector<float>{0, 1, 2, 1}));
    EXPECT_EQ(waves,
              (std::vector<std::string>{"fishing_water_4", "fishing_water_1", "fishing_water_2",
                                        "fishing_water_3", "fishing_water_4", "fishing_water_1",
                                        "fishing_water_2", "fishing_water_3"}));
    EXPECT_EQ(waveShifts, (std::vector<float>{0, -5}));
}

TEST_F(FishingTest, TheHeartSwimsLoopsAroundAPointOfTheSeabed) {
    MinigameFishing& game = startFishing(true);
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_EQ(game.oneUpSprite->parent(), &game);
    EXPECT_EQ(game.oneUpSprite->position(), (engine::Point{45, -10}));
    bool leftOfCentre = false;
    bool rightOfCentre = false;
    bool aboveSeabed = false;
    for (int i = 0; i < 320; ++i) {
        stepFrames(1);
        engine::Point at = game.oneUpSprite->position();
        float r = std::hypot((at.x - 45) / 0.8f, at.y);
        EXPECT_GE(r, 7 - 1e-3f);
        EXPECT_LE(r, 13 + 1e-3f);
        leftOfCentre |= at.x < 40;
        rightOfCentre |= at.x > 50;
        aboveSeabed |= at.y > 5;
    }
    EXPECT_TRUE(leftOfCentre && rightOfCentre && aboveSeabed);
}

} // namespace
