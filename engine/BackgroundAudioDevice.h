#pragma once

#include "Audio.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// A sound device opened, and its effects preloaded, on a thread of its own, so
// that neither holds up the first frame. Preloads queue up and load in order
// in the background; every other call waits until the device is open and then
// goes straight to it, so a sound plays at the moment it is asked for, its
// effect loaded then by the device itself if the queue has not reached it. The
// mix is kept until the device opens. The device is only ever called by one
// thread at a time, and the game's calls go ahead of the next preload. When
// opening gives no device, everything stays silent.
class BackgroundAudioDevice : public AudioDevice {
public:
    using Opener = std::function<std::unique_ptr<AudioDevice>()>;
    explicit BackgroundAudioDevice(Opener open);
    ~BackgroundAudioDevice() override;
    BackgroundAudioDevice(const BackgroundAudioDevice&) = delete;
    BackgroundAudioDevice& operator=(const BackgroundAudioDevice&) = delete;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void shutdown() override;
    void setMix(const AudioMix& mix) override;

    // Waits until the device is open and every preload queued so far has been handed to it.
    void waitForPreloads();

private:
    // One call from the game, the lock held: the preloading steps aside for it.
    class Turn {
    public:
        explicit Turn(BackgroundAudioDevice& owner);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        std::unique_lock<std::mutex>& lock() { return lock_; }

    private:
        BackgroundAudioDevice& owner_;
        std::unique_lock<std::mutex> lock_;
    };

    void work();
    void openDevice();
    bool preloadNext();
    // Runs `work` in a turn of its own, once the device has opened (or turned out missing) if
    // `afterOpening`.
    template <typename Work> void inTurn(bool afterOpening, Work work);
    // Runs `call` on the opened device, if there is one, in a turn of its own.
    template <typename Call> void withOpenDevice(Call call);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<AudioDevice> device_;
    bool opened_ = false;
    bool stopping_ = false;
    // Game calls waiting for the lock; the preloading waits while there are any.
    std::atomic<int> callersWaiting_ = 0;
    std::deque<std::string> preloads_;
    AudioMix mix_;
    unsigned nextSilentId_ = 1;
    Opener open_;
    std::thread worker_;
};

} // namespace engine
