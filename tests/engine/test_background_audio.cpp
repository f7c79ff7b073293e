/*
 * Checks how the background device hides the opening of the real one from its callers. A held
 * opener blocks on a promise, so a test can line calls up before a device exists and afterwards
 * read from the recorder what arrived and in which order. Calls that wait for the device are made
 * while a second thread releases the opening. Other tests cover an opener that yields no device
 * and a background device destroyed before its opening ends.
 */
#include "engine/BackgroundAudioDevice.h"
#include "engine/RecordingAudioDevice.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

using Kind = RecordingAudioDevice::Kind;

namespace {

// A recording device that opens only when the test lets it; `recorder` may be read once a call
// through the background device has returned, and while that device lives.
class HeldOpening {
public:
    using Maker = std::function<std::unique_ptr<RecordingAudioDevice>()>;
    // The returned function refers to this object, so the tests declare it ahead of the background
    // device, which is then destroyed first.
    BackgroundAudioDevice::Opener opener(Maker make = std::make_unique<RecordingAudioDevice>) {
        return [this, make] {
            // A promise gives out its future only once, so each HeldOpening serves a single
            // opening.
            release_.get_future().wait();
            auto device = make();
            // A borrowed pointer: ownership passes to the background device with the return.
            recorder = device.get();
            return device;
        };
    }
    void open() { release_.set_value(); }
    // Opens from another thread a little later, while this one waits in a call.
    std::thread openSoon() {
        return std::thread([this] {
            // The pause gives the caller time to be waiting already when the opening is released.
            // The thread that is returned must be joined.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            open();
        });
    }

    RecordingAudioDevice* recorder = nullptr;

private:
    std::promise<void> release_;
};

// Keeps the order of the calls and their duplicates, so a test can compare whole sequences.
std::vector<std::string> pathsOf(const RecordingAudioDevice& device, Kind kind) {
    std::vector<std::string> paths;
    for (const auto& call : device.calls()) {
        if (call.kind == kind) {
            paths.push_back(call.path);
        }
    }
    return paths;
}

// Counts the effects handed to it into a number that outlives it.
class PreloadCounter : public RecordingAudioDevice {
public:
    explicit PreloadCounter(int& preloads) : preloads_(preloads) {}
    void preloadEffect(const std::string&) override { ++preloads_; }

private:
    int& preloads_;
};

} // namespace

TEST(BackgroundAudioDevice, PreloadsQueueWhileOpeningAndReachTheDeviceInOrderWithTheMix) {
    HeldOpening opening;
    BackgroundAudioDevice device(opening.opener());
    // None of these waits for the device.
    device.preloadEffect("a.wav");
    device.setMix({0.5f, 0.25f});
    device.preloadEffect("b.wav");
    // The same path again: the queue must pass it on rather than drop it as a duplicate.
    device.preloadEffect("a.wav");
    opening.open();
    device.waitForPreloads();

    ASSERT_NE(opening.recorder, nullptr);
    EXPECT_EQ(pathsOf(*opening.recorder, Kind::PreloadEffect),
              (std::vector<std::string>{"a.wav", "b.wav", "a.wav"}));
    EXPECT_EQ(opening.recorder->mix(), (AudioMix{0.5f, 0.25f}));
    device.setMix({1, 1});
    // Checked with no wait in between: once the device is open, a new mix has reached it when the
    // call returns.
    EXPECT_EQ(opening.recorder->mix(), (AudioMix{1, 1}));
}

TEST(BackgroundAudioDevice, ASoundAskedForBeforeTheDeviceOpensPlaysOnceItDoes) {
    HeldOpening opening;
    BackgroundAudioDevice device(opening.opener());
    for (int i = 0; i < 50; ++i) {
        device.preloadEffect("effect" + std::to_string(i) + ".wav");
    }
    std::thread opener = opening.openSoon();
    // Waits for the device, so the release has to come from the other thread; a release further
    // down in this one would not be reached.
    const unsigned id = device.playEffect("effect49.wav", true);
    opener.join();
    device.waitForPreloads();

    ASSERT_NE(opening.recorder, nullptr);
    // The id handed to the caller must be one the device itself knows, or the stop below would
    // miss.
    EXPECT_TRUE(opening.recorder->isPlaying(id));
    EXPECT_EQ(opening.recorder->soundingEffects(), (std::vector<std::string>{"effect49.wav"}));
    device.stopEffect(id);
    EXPECT_FALSE(opening.recorder->isPlaying(id));
}

TEST(BackgroundAudioDevice, CallsAfterTheOpeningGoStraightToTheDeviceInTheirOrder) {
    HeldOpening opening;
    BackgroundAudioDevice device(opening.opener());
    std::thread opener = opening.openSoon();
    device.playMusic("tune.ogg", true);
    opener.join();
    device.pauseMusic();
    device.pauseAllEffects();
    device.resumeAllEffects();
    device.resumeMusic();
    device.stopMusic();
    device.shutdown();

    // The recorder is read after the shutdown, so the background device must keep its device until
    // it is destroyed itself.
    std::vector<Kind> kinds;
    for (const auto& call : opening.recorder->calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PlayMusic, Kind::PauseMusic, Kind::PauseAllEffects,
                                        Kind::ResumeAllEffects, Kind::ResumeMusic, Kind::StopMusic,
                                        Kind::Shutdown}));
}

TEST(BackgroundAudioDevice, WithoutASoundOutputEverythingIsSilentAndIdsStillCount) {
    // An empty pointer stands for a machine where no output could be opened. The waits must still
    // end, and non-zero, distinct ids must still come back.
    BackgroundAudioDevice device([] { return std::unique_ptr<AudioDevice>(); });
    device.preloadEffect("a.wav");
    device.setMix({0.5f, 0.5f});
    const unsigned first = device.playEffect("a.wav", false);
    const unsigned second = device.playEffect("a.wav", true);
    device.stopEffect(first);
    device.playMusic("tune.ogg", true);
    device.waitForPreloads();
    device.shutdown();
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

TEST(BackgroundAudioDevice, GoingAwayWhileOpeningDropsTheQueuedPreloads) {
    int preloads = 0;
    HeldOpening opening;
    // Declared outside the block so that it can be joined after the background device is gone.
    std::thread opener;
    {
        BackgroundAudioDevice device(
            opening.opener([&] { return std::make_unique<PreloadCounter>(preloads); }));
        for (int i = 0; i < 1000; ++i) {
            device.preloadEffect("effect" + std::to_string(i) + ".wav");
        }
        // The block ends while the opening is most likely still held, so the destructor meets 1000
        // queued preloads; the device that then opens must receive none.
        opener = opening.openSoon();
    }
    opener.join();
    EXPECT_EQ(preloads, 0);
}
