/*
 * Checks the engine's process-wide services: how Platform builds resource paths and trace lines,
 * and how Audio forwards calls to whatever device is installed. The audio tests follow a call from
 * Audio to a substitute device, which either writes it down as text or exposes the mix it
 * received. Platform, Director and Audio::shared() keep their state from one test to the next. A
 * test that changes the trace sink, the mix or the device therefore has to put it back before it
 * ends.
 */
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/RecordingAudioDevice.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes every call as "kind argument".
class JournalAudioDevice : public AudioDevice {
public:
    // The journal is held by reference, so the vector must outlive the device. The test declares
    // it first and detaches the device before the vector goes out of scope.
    explicit JournalAudioDevice(std::vector<std::string>& journal) : journal_(journal) {}
    void preloadEffect(const std::string& path) override { journal_.push_back("preload " + path); }
    unsigned playEffect(const std::string& path, bool loop) override {
        journal_.push_back((loop ? "loop " : "play ") + path);
        // The id depends on the journal's length after this entry is added: as the third entry it
        // gives 40 + 3 = 43, which the later "stop 43" relies on.
        return 40 + static_cast<unsigned>(journal_.size());
    }
    void stopEffect(unsigned id) override { journal_.push_back("stop " + std::to_string(id)); }
    void pauseAllEffects() override { journal_.push_back("pause effects"); }
    void resumeAllEffects() override { journal_.push_back("resume effects"); }
    void playMusic(const std::string& path, bool loop) override {
        journal_.push_back((loop ? "music loop " : "music once ") + path);
    }
    void stopMusic() override { journal_.push_back("stop music"); }
    void pauseMusic() override { journal_.push_back("pause music"); }
    void resumeMusic() override { journal_.push_back("resume music"); }
    void shutdown() override { journal_.push_back("shutdown"); }
    void setMix(const AudioMix& mix) override {
        // Gains are written as rounded percentages so that text comparison is not upset by float
        // noise: a music gain near 0.398 becomes 40.
        journal_.push_back("mix " + std::to_string(std::lround(mix.effects * 100)) + " " +
                           std::to_string(std::lround(mix.music * 100)));
    }

private:
    std::vector<std::string>& journal_;
};

} // namespace

// A slash is inserted only when the folder lacks one, so both spellings of the folder give the
// same joined path.
TEST(Platform, ResourcePathsJoinTheResourceFolder) {
    Platform::setResourceDirectory("/data/res");
    EXPECT_EQ(Platform::resourcePath("textures01.plist"), "/data/res/textures01.plist");
    Platform::setResourceDirectory("/data/res/");
    EXPECT_EQ(Platform::resourcePath("pop.wav"), "/data/res/pop.wav");
    Platform::setResourceDirectory("");
    EXPECT_EQ(Platform::resourcePath("pop.wav"), "pop.wav");
}

TEST(Platform, TraceLinesStartWithTheDisplayFrame) {
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so it has to be removed before this test
    // returns.
    Platform::setTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(Platform::traceEnabled());
    Director::shared().end();
    Director::shared().startAnimation();
    // The number is read here, not assumed, because the director is shared. One drawFrame()
    // between the two traces must then raise the prefix by exactly one.
    long frame = Director::shared().frameNumber();
    Platform::trace("scene MenuScreen");
    Director::shared().drawFrame();
    Platform::trace("lives 9");
    Platform::setTraceSink(nullptr);
    EXPECT_FALSE(Platform::traceEnabled());
    Platform::trace("not traced");
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(frame) + " scene MenuScreen",
                                               std::to_string(frame + 1) + " lives 9"}));
}

TEST(Audio, WithoutADeviceEveryCallIsSilentButIdsCountUp) {
    Audio& audio = Audio::shared();
    audio.setDevice(nullptr);
    unsigned first = audio.playEffect("pop.wav");
    unsigned second = audio.playEffect("pop.wav", true);
    // Zero is kept out of the ids handed to callers, even with no device to play anything.
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    audio.stopEffect(first);
    audio.playBackgroundMusic("music.ogg", true);
    audio.end();
}

TEST(Audio, TheMusicSitsEightDecibelsUnderTheEffects) {
    AudioMix mix = AudioMix::standard();
    EXPECT_FLOAT_EQ(mix.effects, 1);
    // Gains are amplitudes, hence 20 times the logarithm; -8 dB is a factor of about 0.398.
    EXPECT_NEAR(20 * std::log10(mix.music / mix.effects), -8, 0.01);
}

TEST(Audio, EveryNewDeviceGetsTheMixAndLaterChangesReachIt) {
    Audio& audio = Audio::shared();
    auto owned = std::make_unique<RecordingAudioDevice>();
    // Ownership moves into Audio below, so this plain pointer may be used only while the device is
    // still installed.
    RecordingAudioDevice* device = owned.get();
    audio.setDevice(std::move(owned));
    EXPECT_EQ(device->mix(), AudioMix::standard());

    audio.setMix({0.5f, 0.25f});
    EXPECT_EQ(device->mix(), (AudioMix{0.5f, 0.25f}));
    // The mix belongs to the shared Audio and would carry over to the next device; the journal
    // test expects "mix 100 40", not "mix 50 25".
    audio.setMix(AudioMix::standard());
    audio.setDevice(nullptr);
}

TEST(Audio, NamesReachTheDeviceAsResourcePaths) {
    std::vector<std::string> journal;
    Audio& audio = Audio::shared();
    audio.setDevice(std::make_unique<JournalAudioDevice>(journal));
    Platform::setResourceDirectory("/res");
    audio.preloadEffect("pop.wav");
    unsigned id = audio.playEffect("splash.wav", true);
    audio.stopEffect(id);
    audio.playBackgroundMusic("music.ogg", true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    audio.end();
    Platform::setResourceDirectory("");
    audio.setDevice(nullptr);
    // The comparison comes after the device is removed, so an extra call made during removal would
    // appear as a surplus entry. The mix comes first because installing the device sends it.
    EXPECT_EQ(journal, (std::vector<std::string>{"mix 100 40", "preload /res/pop.wav",
                                                 "loop /res/splash.wav", "stop 43",
                                                 "music loop /res/music.ogg", "pause music",
                                                 "resume music", "stop music", "shutdown"}));
}
