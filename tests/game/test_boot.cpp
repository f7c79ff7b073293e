/*
 * Boots the program in a recording environment and checks what starting up leaves behind:
 * preloaded sounds, sheets, the first screen, the random seed and the save file. The earlier tests
 * create the HelloWorld layer directly, while the later ones go through AppDelegate, which runs
 * that layer in a scene and also handles going to the background and shutting down. Results are
 * read from shared objects such as the Director, the frame cache and SavedData, and from the audio
 * calls kept by env.
 */
#include "GameTestEnvironment.h"
#include "app/AppDelegate.h"
#include "app/HelloWorld.h"
#include "common/Helpers.h"
#include "common/SavedData.h"
#include "engine/SpriteFrameCache.h"
#include "screens/NameScreen.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Kind = engine::RecordingAudioDevice::Kind;

// Keeps the order in which the calls were made and cuts each path to its file name with extension,
// so a comparison covers both the order and the names.
std::vector<std::string> preloadedNames(const engine::RecordingAudioDevice& audio) {
    std::vector<std::string> names;
    for (const auto& call : audio.calls()) {
        if (call.kind == Kind::PreloadEffect) {
            names.push_back(std::filesystem::path(call.path).filename().string());
        }
    }
    return names;
}

class BootTest : public ::testing::Test {
protected:
    // The sheets are left out here so that finding a frame later proves that the boot layer loaded
    // it, not the environment.
    BootTest() : env({.loadSheets = false}) {}
    GameTestEnvironment env;
};

TEST_F(BootTest, EveryEffectIsPreloadedInListOrderThenTheBannerJingle) {
    // Preloading has to happen even with effects switched off.
    SavedData::sharedSavedData().setSfxEnabled(false);
    env.runLayer(HelloWorld::create(5));
    std::vector<std::string> expected;
    for (const char* name : HelloWorld::SOUND_EFFECTS) {
        expected.push_back(std::string(name) + ".wav");
    }
    expected.push_back("stage_header.wav");
    EXPECT_EQ(preloadedNames(env.audio()), expected);
    EXPECT_EQ(expected.front(), "balloons_pop.wav");
    // The jingle sits just after the list, at index SOUND_EFFECT_COUNT, so the last listed effect
    // is one before it.
    EXPECT_EQ(expected[HelloWorld::SOUND_EFFECT_COUNT - 1], "title_15.wav");
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal names side by side, so finding no equal neighbours means that no sound is
    // preloaded twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(BootTest, TheSheetsLoadWithSharpSamplingAndTheFlickerAnimationIsMade) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    env.runLayer(HelloWorld::create(5));
    for (const char* name : {"heli_ground", "fishing_water_1", "alphabet_a", "menu_icon1p"}) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_TRUE(frame->texture()->isNearest()) << name;
    }
    engine::Animation* flicker = engine::AnimationCache::shared().animationByName("tvflicker");
    ASSERT_NE(flicker, nullptr);
    // The size has to be asserted before the first frame is read, as indexing an empty vector is
    // undefined.
    ASSERT_EQ(flicker->frames().size(), 4u);
    EXPECT_EQ(flicker->frames()[0].get(),
              engine::SpriteFrameCache::shared().spriteFrameByName("tvflicker1"));
}

TEST_F(BootTest, TheNameScreenIsShownInsideTheBootLayer) {
    // No frame is run here, so the name screen must already be added by create itself.
    engine::RefPtr<HelloWorld> boot = HelloWorld::create(5);
    ASSERT_EQ(boot->children().size(), 1u);
    EXPECT_NE(dynamic_cast<NameScreen*>(boot->children()[0].get()), nullptr);
    ASSERT_EQ(env.traceLines().size(), 1u);
    EXPECT_TRUE(env.traceLines()[0].ends_with(" scene NameScreen")) << env.traceLines()[0];
}

TEST_F(BootTest, TheSeedDecidesTheRandomNumbers) {
    HelloWorld::create(5);
    // The draw follows create, so it also depends on how many numbers create used up. The same
    // seed must give the same number again, even after another seed was used in between.
    long afterFive = lrand48();
    HelloWorld::create(6);
    long afterSix = lrand48();
    HelloWorld::create(5);
    EXPECT_EQ(lrand48(), afterFive);
    EXPECT_NE(afterFive, afterSix);
}

TEST_F(BootTest, TheDelegateRunsTheBootSceneAtThirtyFrames) {
    AppDelegate app({.seed = 3, .saveFile = env.saveFile().string()});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& director = engine::Director::shared();
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
    ASSERT_NE(director.runningScene(), nullptr);
    ASSERT_EQ(director.runningScene()->children().size(), 1u);
    EXPECT_NE(dynamic_cast<HelloWorld*>(director.runningScene()->children()[0].get()), nullptr);
}

TEST_F(BootTest, TheBackgroundFreezesFramesAndSilencesMusicAndLoops) {
    AppDelegate app({.seed = 3, .saveFile = env.saveFile().string()});
    app.applicationDidFinishLaunching();
    engine::Director& director = engine::Director::shared();
    env.stepFrames(3);
    // Music and a loop are both started first, so that there is something to pause; the returned
    // handle is used to ask about this one loop.
    updateMusic();
    unsigned loop = playSfx("helicopter_chopping", true);

    app.applicationDidEnterBackground();
    long frozenAt = director.frameNumber();
    env.stepFrames(10);
    EXPECT_EQ(director.frameNumber(), frozenAt);
    EXPECT_EQ(env.audio().musicState(), engine::RecordingAudioDevice::MusicState::Paused);
    EXPECT_TRUE(env.audio().isPaused(loop));

    app.applicationWillEnterForeground();
    env.stepFrames(1);
    // Only one frame is added, so the ten steps in the background are not caught up on.
    EXPECT_EQ(director.frameNumber(), frozenAt + 1);
    EXPECT_EQ(env.audio().musicState(), engine::RecordingAudioDevice::MusicState::Playing);
    EXPECT_FALSE(env.audio().isPaused(loop));
}

TEST_F(BootTest, TheDelegateShutsTheSoundDownAndUsesTheGivenSaveFile) {
    std::filesystem::path elsewhere = env.temporaryDirectory() / "other" / "save";
    {
        // The inner block ends the delegate's life before the checks, because the shutdown is
        // expected from its destruction. The "other" folder is not made by the test, so it has to
        // come into being along with the save file.
        AppDelegate app({.seed = 3, .saveFile = elsewhere.string()});
        EXPECT_EQ(SavedData::getSaveFilename(), elsewhere.string());
        SavedData::sharedSavedData().setMusicEnabled(false);
    }
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    ASSERT_FALSE(env.audio().calls().empty());
    // Shutdown must be the last recorded call, with no sound request after it.
    EXPECT_EQ(env.audio().calls().back().kind, Kind::Shutdown);
}

} // namespace
