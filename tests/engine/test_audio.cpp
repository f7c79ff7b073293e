/*
 * Checks the two audio devices, one that keeps records of its calls and one that plays through
 * SDL_mixer. The recorder tests each build their own device, make a few calls and read back both
 * the list of calls and the state the calls led to. The mixer tests share a fixture that installs
 * a log collector, writes a short tone to disk and opens the mixer, so they can ask what is
 * playing as well as what was logged. The last test hands that mixer to the background device and
 * plays effects ahead of its preload queue.
 */
#include "engine/BackgroundAudioDevice.h"
#include "engine/Platform.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/SdlMixerAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace engine;

using Kind = RecordingAudioDevice::Kind;
using MusicState = RecordingAudioDevice::MusicState;

TEST(RecordingAudioDevice, EffectIdsAreDistinctAndNonZero) {
    RecordingAudioDevice device;
    const unsigned first = device.playEffect("res/pop.wav", false);
    const unsigned second = device.playEffect("res/pop.wav", false);
    device.stopEffect(first);
    // Taken after the first id was stopped, so a device that gave freed ids out again would fail
    // here.
    const unsigned third = device.playEffect("res/splash.wav", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST(RecordingAudioDevice, LoopSoundsUntilStopped) {
    RecordingAudioDevice device;
    const unsigned engineHum = device.playEffect("res/hum.wav", true);
    const unsigned pop = device.playEffect("res/pop.wav", false);
    EXPECT_TRUE(device.isLooping(engineHum));
    EXPECT_FALSE(device.isLooping(pop));
    // Effects are listed by path in the order they started, since whole vectors are compared.
    EXPECT_EQ(device.soundingEffects(), (std::vector<std::string>{"res/hum.wav", "res/pop.wav"}));

    device.stopEffect(engineHum);
    EXPECT_FALSE(device.isPlaying(engineHum));
    EXPECT_FALSE(device.isLooping(engineHum));
    EXPECT_TRUE(device.isPlaying(pop));
    // A stop is recorded by id alone: the path stays empty and the loop flag false, although the
    // stopped effect had a path and was looping.
    EXPECT_EQ(device.calls().back(),
              (RecordingAudioDevice::Call{Kind::StopEffect, "", false, engineHum}));
}

TEST(RecordingAudioDevice, StoppingAnUnknownOrStoppedIdIsHarmless) {
    RecordingAudioDevice device;
    const unsigned pop = device.playEffect("res/pop.wav", false);
    device.stopEffect(pop);
    device.stopEffect(pop);
    device.stopEffect(9999);
    EXPECT_TRUE(device.soundingEffects().empty());
    // One play and three stops: a stop that finds nothing to stop is still recorded.
    EXPECT_EQ(device.calls().size(), 4u);
}

TEST(RecordingAudioDevice, PauseAndResumeAllEffects) {
    RecordingAudioDevice device;
    const unsigned hum = device.playEffect("res/hum.wav", true);
    device.pauseAllEffects();
    // Started after the pause, so it must sound: the pause holds for effects sounding at that
    // moment and not for later ones.
    const unsigned pop = device.playEffect("res/pop.wav", false);
    EXPECT_TRUE(device.isPaused(hum));
    // A paused effect still counts as playing; stopping is what ends that.
    EXPECT_TRUE(device.isPlaying(hum));
    EXPECT_FALSE(device.isPaused(pop));

    device.resumeAllEffects();
    EXPECT_FALSE(device.isPaused(hum));
    EXPECT_TRUE(device.isLooping(hum));
}

TEST(RecordingAudioDevice, MusicPlaysPausesResumesAndStops) {
    RecordingAudioDevice device;
    EXPECT_EQ(device.musicState(), MusicState::Stopped);
    // Resuming may only turn paused music into playing music. With nothing started it must leave
    // the state at Stopped, just as the pause after the stop below must not produce a Paused
    // state.
    device.resumeMusic();
    EXPECT_EQ(device.musicState(), MusicState::Stopped);

    device.playMusic("res/music.ogg", true);
    EXPECT_EQ(device.musicState(), MusicState::Playing);
    EXPECT_EQ(device.musicPath(), "res/music.ogg");
    EXPECT_TRUE(device.isMusicLooping());
    device.pauseMusic();
    EXPECT_EQ(device.musicState(), MusicState::Paused);
    device.resumeMusic();
    EXPECT_EQ(device.musicState(), MusicState::Playing);
    device.stopMusic();
    EXPECT_EQ(device.musicState(), MusicState::Stopped);
    device.pauseMusic();
    EXPECT_EQ(device.musicState(), MusicState::Stopped);
}

TEST(RecordingAudioDevice, CountsPlaysByPathOrBareName) {
    RecordingAudioDevice device;
    device.preloadEffect("res/pop.wav");
    device.playEffect("res/pop.wav", false);
    device.playEffect("res/pop.wav", false);
    // Shares its first letters with "pop", so a count by prefix would give 3 below instead of 2.
    // The preload above is not a play and must not count either.
    device.playEffect("res/popcorn.wav", false);
    EXPECT_EQ(device.timesPlayed("pop"), 2);
    EXPECT_EQ(device.timesPlayed("res/popcorn.wav"), 1);
    EXPECT_EQ(device.timesPlayed("splash"), 0);
    device.clearCalls();
    EXPECT_EQ(device.timesPlayed("pop"), 0);
    // Clearing forgets the calls and the counts but silences nothing, so the three one-shots still
    // sound.
    EXPECT_EQ(device.soundingEffects().size(), 3u);
}

// A long run keeps bounded records: once-played effects give way to newer
// ones (loops sound on), the oldest calls are forgotten, and the counts of
// plays stay whole.
TEST(RecordingAudioDevice, LongRunsKeepBoundedRecords) {
    RecordingAudioDevice device;
    const unsigned hum = device.playEffect("res/hum.wav", true);
    const unsigned firstPop = device.playEffect("res/pop.wav", false);
    const unsigned stopped = device.playEffect("res/pop.wav", false);
    device.stopEffect(stopped);
    // Three times the number of calls kept, so the list has to be trimmed on the way to stay under
    // the bound of twice that number checked below.
    constexpr int plays = 3 * RecordingAudioDevice::CALLS_KEPT;
    unsigned lastPop = 0;
    for (int i = 0; i < plays; ++i) {
        lastPop = device.playEffect("res/pop.wav", false);
    }
    EXPECT_TRUE(device.isPlaying(hum));
    EXPECT_FALSE(device.isPlaying(firstPop));
    EXPECT_TRUE(device.isPlaying(lastPop));
    // The one on top of the limit is the looping hum, which newer one-shots do not push out.
    EXPECT_EQ(device.soundingEffects().size(), RecordingAudioDevice::ONE_SHOTS_SOUNDING + 1);
    // A length between one and two times the limit passes, which leaves the device free to drop
    // old calls in batches.
    EXPECT_LE(device.calls().size(), 2 * RecordingAudioDevice::CALLS_KEPT);
    EXPECT_GE(device.calls().size(), RecordingAudioDevice::CALLS_KEPT);
    EXPECT_EQ(device.calls().back().id, lastPop);
    // The two extra plays are the first pop and the stopped one. Their records are long gone from
    // the list, so the count cannot come from the list alone.
    EXPECT_EQ(device.timesPlayed("pop"), plays + 2);
    device.clearCalls();
    EXPECT_EQ(device.timesPlayed("pop"), 0);
}

TEST(RecordingAudioDevice, ShutdownSilencesEverything) {
    RecordingAudioDevice device;
    device.playEffect("res/hum.wav", true);
    device.playMusic("res/music.ogg", true);
    device.shutdown();
    EXPECT_TRUE(device.soundingEffects().empty());
    EXPECT_EQ(device.musicState(), MusicState::Stopped);
    EXPECT_EQ(device.calls().back().kind, Kind::Shutdown);
}

namespace {

// A mono 16-bit 22,050 Hz tone, long enough to still sound when checked.
void writeToneWav(const std::filesystem::path& path, float seconds) {
    const int rate = 22050;
    // Two seconds give 44,100 samples, or 88,200 bytes of sound data.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // RIFF numbers are little-endian and these helpers copy bytes as they lie in memory, so the
    // file comes out right on a little-endian machine.
    const auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 36 more header bytes plus two per
    // sample, 88,236 for two seconds.
    put32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Size of the format block, whose fields follow in fixed order: PCM, one channel, samples per
    // second, bytes per second, bytes per sample frame, bits per sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // A step of 0.1 radians makes a period of about 63 samples, roughly 350 Hz. The value
        // passes through int16_t because converting a negative floating-point number straight to
        // an unsigned type is undefined.
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    }
}

// Keeps the text of each logged message and drops the other arguments. The lines belong to the
// fixture and are held by reference, so this object has to go before they do.
class LogRecorder : public PlatformServices {
public:
    explicit LogRecorder(std::vector<std::string>& lines) : lines_(lines) {}
    std::optional<ScreenDensity> screenDensity() override { return std::nullopt; }
    void log(LogPriority, const std::string&, const std::string& message) override {
        lines_.push_back(message);
    }
    std::string userDataDirectory() override { return "."; }

private:
    std::vector<std::string>& lines_;
};

} // namespace

class MixerDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment; otherwise the dummy one
        // lets the mixer open on a machine without sound output.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        // In place before the mixer opens, so that messages from the opening would be collected
        // too.
        Platform::setServices(std::make_unique<LogRecorder>(logLines));
        std::filesystem::create_directories(folder);
        writeToneWav(tone, 2);
        device = SdlMixerAudioDevice::open();
        // A fatal failure in the set-up skips the test body, which is why the tests use the device
        // without checking it.
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // The device goes first, while the log services and its sound file still exist. It may
        // already be empty, as the last test moves it out.
        device.reset();
        Platform::setServices(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The process id keeps test processes running side by side out of each other's folder. This
    // member must stay above `tone`, which is built from it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumbletop_mixer_" + std::to_string(::getpid()));
    const std::string tone = (folder / "tone.wav").string();
    std::vector<std::string> logLines;
    std::unique_ptr<SdlMixerAudioDevice> device;
};

TEST_F(MixerDevice, PlaysAndStopsAGeneratedWav) {
    device->preloadEffect(tone);
    const unsigned once = device->playEffect(tone, false);
    const unsigned looping = device->playEffect(tone, true);
    EXPECT_NE(once, 0u);
    EXPECT_NE(once, looping);
    EXPECT_TRUE(device->isEffectPlaying(once));
    EXPECT_TRUE(device->isEffectPlaying(looping));

    device->stopEffect(looping);
    EXPECT_FALSE(device->isEffectPlaying(looping));
    EXPECT_TRUE(device->isEffectPlaying(once));
    // Stopping an effect twice, or an id that was not handed out here, must neither disturb the
    // other effect nor log a line.
    device->stopEffect(looping);
    device->stopEffect(12345);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MixerDevice, ChannelsGrowWhenAllAreBusy) {
    // A set drops duplicates, so a size of 40 proves that the ids all differ.
    std::set<unsigned> ids;
    for (int i = 0; i < 40; ++i) {
        ids.insert(device->playEffect(tone, true));
    }
    EXPECT_EQ(ids.size(), 40u);
    // Loops do not end by themselves, so 40 of them at once need at least 40 channels.
    EXPECT_GE(device->channelCount(), 40);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(),
                            [&](unsigned id) { return device->isEffectPlaying(id); }));
}

TEST_F(MixerDevice, PauseAndResumeEffectsAndMusic) {
    const unsigned hum = device->playEffect(tone, true);
    device->pauseAllEffects();
    // Asks SDL_mixer itself: with -1 it returns the number of paused channels.
    EXPECT_TRUE(Mix_Paused(-1) > 0);
    device->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(device->isEffectPlaying(hum));

    device->playMusic(tone, true);
    EXPECT_TRUE(device->isMusicPlaying());
    device->pauseMusic();
    EXPECT_TRUE(device->isMusicPaused());
    device->resumeMusic();
    EXPECT_FALSE(device->isMusicPaused());
    device->stopMusic();
    EXPECT_FALSE(device->isMusicPlaying());
}

TEST_F(MixerDevice, TheMixSetsEveryChannelAndTheMusic) {
    device->setMix({1, 0.4f});
    EXPECT_EQ(device->effectVolume(0), MIX_MAX_VOLUME);
    // 0.4 of the maximum of 128 is 51.2, kept as the whole number 51.
    EXPECT_EQ(device->musicVolume(), 51);

    // Set before the channels grow and before music plays, so both must take on a mix they were
    // not there for: 0.5 of 128 is 64 and 0.25 of 128 is 32.
    device->setMix({0.5f, 0.25f});
    for (int i = 0; i < 40; ++i) {
        device->playEffect(tone, true);
    }
    ASSERT_GE(device->channelCount(), 40);
    EXPECT_EQ(device->effectVolume(0), 64);
    EXPECT_EQ(device->effectVolume(device->channelCount() - 1), 64) << "a grown channel";
    device->playMusic(tone, true);
    EXPECT_EQ(device->musicVolume(), 32);
}

TEST_F(MixerDevice, MissingFileLogsOnceAndStaysSilent) {
    const std::string missing = (folder / "missing.wav").string();
    const unsigned first = device->playEffect(missing, false);
    const unsigned second = device->playEffect(missing, true);
    device->preloadEffect(missing);
    device->playMusic(missing, true);
    device->playMusic(missing, true);
    // Even a file that cannot be loaded yields a fresh id, so callers can keep and stop it like
    // others.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(device->isEffectPlaying(first));
    EXPECT_FALSE(device->isMusicPlaying());
    // Five requests, as effect, preload and music, leave one line: a failure is reported once for
    // a path, whichever call meets it.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(missing), std::string::npos);
}

TEST_F(MixerDevice, CallsAfterShutdownAreSilent) {
    device->shutdown();
    EXPECT_NE(device->playEffect(tone, false), 0u);
    device->playMusic(tone, true);
    device->pauseAllEffects();
    EXPECT_FALSE(device->isMusicPlaying());
}

// The mixer loads an effect on first use, so one played while the background queue is still far
// from it sounds at once.
TEST_F(MixerDevice, InTheBackgroundAnEffectPlayedAheadOfItsPreloadSoundsAtOnce) {
    std::vector<std::string> effects;
    for (int i = 0; i < 60; ++i) {
        effects.push_back((folder / ("tone" + std::to_string(i) + ".wav")).string());
        writeToneWav(effects.back(), 2);
    }
    // Taken before the opener moves the device out of the fixture. It stays usable as long as
    // `background`, the new owner, lives.
    SdlMixerAudioDevice* mixer = device.get();
    BackgroundAudioDevice background(
        [this] { return std::unique_ptr<AudioDevice>(std::move(device)); });
    for (const std::string& effect : effects) {
        background.preloadEffect(effect);
    }
    // The last of 60 queued effects is asked for first. Both effects loop, so they still sound
    // when the queue is done, however long that takes.
    const unsigned last = background.playEffect(effects.back(), true);
    const unsigned first = background.playEffect(effects.front(), true);
    background.waitForPreloads();
    EXPECT_TRUE(mixer->isEffectPlaying(last));
    EXPECT_TRUE(mixer->isEffectPlaying(first));
    EXPECT_TRUE(logLines.empty());
}
