/*
 * Checks the shared helpers: stepping, clamping, easing and rounding of numbers, string
 * conversion, random numbers, the frame-skip clock, sound playback and sprite animations. The
 * arithmetic tests just call functions, while the sound and animation tests need a
 * GameTestEnvironment with its recording audio device and its log. The random generator and the
 * frame clock are shared by the whole process, so a test that uses them first sets a seed or steps
 * to a known point.
 */
#include "GameTestEnvironment.h"
#include "common/Helpers.h"
#include "common/SavedData.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct SlideCase {
    int value, target, step, expected;
};

TEST(Slide, StepsTowardTheTargetWithoutPassingIt) {
    // The step is a distance and works in both directions: 9 goes down by 3 to 6. 7 - 3 = 4 would
    // pass the target, so the result stops at 5.
    const SlideCase cases[] = {
        {5, 5, 3, 5}, {4, 5, 3, 5}, {9, 5, 3, 6}, {7, 5, 3, 5}, {0, 10, 3, 3}, {-4, -10, 2, -6},
    };
    for (const SlideCase& c : cases) {
        EXPECT_EQ(slide(c.value, c.target, c.step), c.expected)
            << c.value << " -> " << c.target << " by " << c.step;
        EXPECT_FLOAT_EQ(slidef(static_cast<float>(c.value), static_cast<float>(c.target),
                               static_cast<float>(c.step)),
                        static_cast<float>(c.expected));
    }
    EXPECT_FLOAT_EQ(slidef(0.95f, 1, 0.1f), 1);
}

TEST(Limit, ClampsToTheRange) {
    // Here target holds the lower bound and step the upper one: {78, 0, 77, 77} means limit(78, 0,
    // 77) gives 77. Both ends belong to the range.
    const SlideCase cases[] = {{77, 0, 77, 77}, {-1, 0, 77, 0}, {30, 0, 77, 30}, {78, 0, 77, 77}};
    for (const SlideCase& c : cases) {
        EXPECT_EQ(limit(c.value, c.target, c.step), c.expected) << c.value;
    }
    EXPECT_FLOAT_EQ(limitf(-0.5f, 0, 1), 0);
    EXPECT_FLOAT_EQ(limitf(1.5f, 0, 1), 1);
    EXPECT_FLOAT_EQ(limitf(0.25f, 0, 1), 0.25f);
}

TEST(Easing, InOutIsSymmetricAndHitsItsEnds) {
    // The halves mirror each other: 0.125 + 0.875 = 1. The values fit 2 x t x t below the middle,
    // as 2 x 0.0625 = 0.125.
    const std::pair<float, float> cases[] = {
        {0, 0}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1, 1}};
    for (auto [t, expected] : cases) {
        EXPECT_FLOAT_EQ(inOut(t), expected) << t;
    }
    EXPECT_FLOAT_EQ(lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(square(-3), 9);
}

TEST(Rounding, HalvesRoundUpAlsoBelowZero) {
    const std::pair<float, float> cases[] = {{2.5f, 3},    {2.49f, 2}, {-2.5f, -2},
                                             {-2.51f, -3}, {0, 0},     {-0.5f, 0}};
    for (auto [x, expected] : cases) {
        // The namespace matters: the C library's roundf sends halves away from zero and would turn
        // -2.5 into -3.
        EXPECT_FLOAT_EQ(game::roundf(x), expected) << x;
    }
}

TEST(Strings, ToStringOfIntsAndChars) {
    EXPECT_EQ(toString<int>(0), "0");
    EXPECT_EQ(toString<int>(-42), "-42");
    // The smallest int has no positive counterpart, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(toString<int>(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(toString<char>('x'), "x");
}

TEST(Vectors, RemoveFromVectorDropsEveryCopyAndKeepsOrder) {
    int a = 0, b = 0, c = 0;
    std::vector<int*> items = {&a, &b, &a, &c, &a};
    // Entries are compared as pointers: a, b and c all hold 0, yet only the copies of &a go.
    removeFromVector(items, &a);
    EXPECT_EQ(items, (std::vector<int*>{&b, &c}));
    removeFromVector(items, &a);
    EXPECT_EQ(items.size(), 2u);

    int x = 1, y = 2;
    swapInt(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}

TEST(Random, RandomFloatStaysInItsHalfOpenRange) {
    srand48(7);
    for (int i = 0; i < 10000; ++i) {
        float value = randomFloat(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
    }
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
    srand48(99);
    float first = randomFloat(0, 100);
    long second = lrand48();
    // Setting the seed again rewinds the one generator behind both calls, so the draws must come
    // in the same order to match.
    srand48(99);
    EXPECT_EQ(randomFloat(0, 100), first);
    EXPECT_EQ(lrand48(), second);
}

// The clock is never reset, so the pattern is checked from wherever it stands.
TEST(FrameClock, EverySixthCallIsSkipped) {
    // Each call moves the clock on by one, so at most five calls reach a multiple of 6. From there
    // calls 6, 12 and 18 are the skipped ones.
    while (getMegaglobalFrameNumber() % 6 != 0) {
        shouldSkipFrame();
    }
    int start = getMegaglobalFrameNumber();
    for (int call = 1; call <= 18; ++call) {
        EXPECT_EQ(shouldSkipFrame(), call % 6 == 0) << "call " << call;
    }
    EXPECT_EQ(getMegaglobalFrameNumber(), start + 18);
    // Read twice to show that asking for the number does not advance it.
    EXPECT_EQ(getMegaglobalFrameNumber(), start + 18);
}

class SoundHelpers : public GameTest {};

TEST_F(SoundHelpers, EffectsPlayAsWavFilesWhileTheSettingIsOn) {
    unsigned id = playSfx("pop", true);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(env.audio().timesPlayed("pop"), 1);
    EXPECT_EQ(
        env.audio().calls().back().path,
        (std::filesystem::path(GameTestEnvironment::resourceDirectory()) / "pop.wav").string());
    EXPECT_TRUE(env.audio().isLooping(id));
    stopSfx(id);
    EXPECT_FALSE(env.audio().isPlaying(id));
}

TEST_F(SoundHelpers, NoEffectPlaysWhileTheSettingIsOff) {
    SavedData::sharedSavedData().setSfxEnabled(false);
    env.audio().clearCalls();
    EXPECT_EQ(playSfx("pop", false), 0u);
    // 0 is the id handed out while effects are off, so stopSfx has to accept it.
    stopSfx(0);
    EXPECT_EQ(env.audio().timesPlayed("pop"), 0);
    EXPECT_TRUE(env.audio().soundingEffects().empty());
}

TEST_F(SoundHelpers, MusicFollowsTheSetting) {
    using Music = engine::RecordingAudioDevice::MusicState;
    updateMusic();
    EXPECT_EQ(env.audio().musicState(), Music::Playing);
    EXPECT_TRUE(env.audio().isMusicLooping());
    EXPECT_NE(env.audio().musicPath().find("music.ogg"), std::string::npos);
    // The setter must reach the device by itself, as updateMusic is not called again.
    SavedData::sharedSavedData().setMusicEnabled(false);
    EXPECT_EQ(env.audio().musicState(), Music::Stopped);
    SavedData::sharedSavedData().setMusicEnabled(true);
    EXPECT_EQ(env.audio().musicState(), Music::Playing);
}

class AnimationHelpers : public ::testing::Test {
protected:
    // Sheets are not loaded, so the fixture makes its own frames: spin1 to spin4, each 10 x 10, at
    // x = 0, 10, 20 and 30 of a 40 x 10 texture.
    AnimationHelpers() : env({.loadSheets = false}) {
        std::vector<uint8_t> pixels(40 * 10 * 4, 255);
        texture = engine::Texture::createWithPixels(40, 10, pixels.data());
        for (int i = 1; i <= 4; ++i) {
            engine::SpriteFrameCache::shared().addSpriteFrame(
                engine::SpriteFrame::create(texture, {(i - 1) * 10.0f, 0, 10, 10}),
                "spin" + std::to_string(i));
        }
    }
    // Declared before the texture, so the texture reference is dropped first and the environment
    // last.
    GameTestEnvironment env;
    engine::RefPtr<engine::Texture> texture;
};

TEST_F(AnimationHelpers, FramesRunFromFirstToLastInclusive) {
    engine::RefPtr<engine::Animation> animation = createAnimation("spin", 2, 4, "unused");
    ASSERT_EQ(animation->frames().size(), 3u);
    EXPECT_EQ(animation->frames()[0].get(),
              engine::SpriteFrameCache::shared().spriteFrameByName("spin2"));
    EXPECT_EQ(animation->delayPerFrame(), 0);
    // createAnimation takes a name but does not put the animation in the cache; makeAnimation
    // does.
    EXPECT_EQ(engine::AnimationCache::shared().animationByName("unused"), nullptr);
}

TEST_F(AnimationHelpers, MadeAnimationsAreCachedAndReplaced) {
    makeAnimation("spin", 1, 4, "spin");
    engine::Animation* latest = makeAnimation("spin", 3, 4, "spin");
    EXPECT_EQ(engine::AnimationCache::shared().animationByName("spin"), latest);
    EXPECT_EQ(latest->frames().size(), 2u);
    makeSingleFrameAnimation("spin1", "still");
    EXPECT_EQ(engine::AnimationCache::shared().animationByName("still")->frames().size(), 1u);
}

// Each case: the sprite is left showing nothing, and the same miss is logged only once.
TEST_F(AnimationHelpers, AnimateSpriteLogsAnUnknownAnimationOrFrameOnceAndShowsNothing) {
    struct Case {
        const char* animation;
        int index;
        const char* logged;
    };
    makeAnimation("spin", 1, 4, "spin");
    // Indices count from 0, so 0 to 3 are valid for four frames, and 4 and -1 lie just outside.
    for (const Case& c : {Case{"spun", 0, "no animation 'spun'"},
                          Case{"spin", 4, "animation 'spin' has no frame 4"},
                          Case{"spin", -1, "animation 'spin' has no frame -1"}}) {
        size_t before = env.logLines().size();
        engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName("spin1");
        animateSprite(sprite, c.animation, c.index);
        animateSprite(sprite, c.animation, c.index);
        EXPECT_EQ(sprite->displayFrame(), nullptr) << c.logged;
        EXPECT_EQ(sprite->contentSize(), (engine::Size{0, 0})) << c.logged;
        ASSERT_EQ(env.logLines().size(), before + 1) << c.logged;
        EXPECT_TRUE(env.logLines().back().ends_with(c.logged)) << env.logLines().back();
    }
}

TEST_F(AnimationHelpers, AnimateSpriteShowsTheIndexedFrame) {
    makeAnimation("spin", 1, 4, "spin");
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
    animateSprite(sprite, "spin", 2);
    EXPECT_EQ(sprite->displayFrame(),
              engine::SpriteFrameCache::shared().spriteFrameByName("spin3"));
    EXPECT_EQ(sprite->textureRect(), engine::Rect(20, 0, 10, 10));
}

} // namespace
