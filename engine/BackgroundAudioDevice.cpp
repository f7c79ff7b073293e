/*
 * Runs a worker thread that opens the real device and then feeds it queued preloads one by one,
 * while the game's calls reach the same device from their own thread. One mutex guards the device,
 * the queue and the mix, and one condition variable announces changes to them. Game calls go
 * through a Turn, which makes the worker hold back; those that need the device also wait for it to
 * be open.
 */
#include "BackgroundAudioDevice.h"

#include <SDL.h>

namespace engine {

// worker_ is the last member declared, so the thread starts when the members it uses are built.
BackgroundAudioDevice::BackgroundAudioDevice(Opener open)
    : open_(std::move(open)), worker_([this] { work(); }) {}

BackgroundAudioDevice::~BackgroundAudioDevice() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        preloads_.clear();
    }
    changed_.notify_all();
    // The worker may still be opening the device or loading an effect; the members must outlive
    // that.
    worker_.join();
}

void BackgroundAudioDevice::work() {
    openDevice();
    while (preloadNext()) {
    }
    // SDL frees what it keeps per thread (its last error, say) by itself only on its own threads.
    SDL_TLSCleanup();
}

void BackgroundAudioDevice::openDevice() {
    // Opened without the lock, so that preloads can queue and the mix can change meanwhile.
    std::unique_ptr<AudioDevice> device = open_();
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
    if (device_) {
        device_->setMix(mix_);
    }
    // Set even when there is no device, or callers waiting for the opening would never go on.
    opened_ = true;
    changed_.notify_all();
}

BackgroundAudioDevice::Turn::Turn(BackgroundAudioDevice& owner)
    : owner_(owner), lock_(owner.mutex_, std::defer_lock) {
    // Counted before locking, so that the worker, finding the lock free between two preloads, sees
    // the caller and waits.
    ++owner_.callersWaiting_;
    lock_.lock();
    --owner_.callersWaiting_;
}

BackgroundAudioDevice::Turn::~Turn() {
    lock_.unlock();
    owner_.changed_.notify_all();
}

// One queued effect handed to the device, the lock held so that no other call reaches it
// meanwhile; false once the device is stopping.
bool BackgroundAudioDevice::preloadNext() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock,
                  [this] { return stopping_ || (!preloads_.empty() && callersWaiting_ == 0); });
    if (stopping_) {
        return false;
    }
    const std::string path = std::move(preloads_.front());
    preloads_.pop_front();
    if (device_) {
        device_->preloadEffect(path);
    }
    // Wakes waitForPreloads, which looks for an empty queue.
    changed_.notify_all();
    return true;
}

template <typename Work> void BackgroundAudioDevice::inTurn(bool afterOpening, Work work) {
    Turn turn(*this);
    if (afterOpening) {
        // The wait gives up the lock, which openDevice needs to finish.
        changed_.wait(turn.lock(), [this] { return opened_; });
    }
    work();
}

template <typename Call> void BackgroundAudioDevice::withOpenDevice(Call call) {
    inTurn(true, [&] {
        if (device_) {
            call(*device_);
        }
    });
}

void BackgroundAudioDevice::preloadEffect(const std::string& path) {
    inTurn(false, [&] { preloads_.push_back(path); });
}

unsigned BackgroundAudioDevice::playEffect(const std::string& path, bool loop) {
    unsigned id = 0;
    inTurn(true, [&] { id = device_ ? device_->playEffect(path, loop) : nextSilentId_++; });
    return id;
}

void BackgroundAudioDevice::stopEffect(unsigned id) {
    withOpenDevice([id](AudioDevice& d) { d.stopEffect(id); });
}
void BackgroundAudioDevice::pauseAllEffects() {
    withOpenDevice([](AudioDevice& d) { d.pauseAllEffects(); });
}

void BackgroundAudioDevice::resumeAllEffects() {
    withOpenDevice([](AudioDevice& d) { d.resumeAllEffects(); });
}

void BackgroundAudioDevice::playMusic(const std::string& path, bool loop) {
    withOpenDevice([&](AudioDevice& d) { d.playMusic(path, loop); });
}

void BackgroundAudioDevice::stopMusic() {
    withOpenDevice([](AudioDevice& d) { d.stopMusic(); });
}

void BackgroundAudioDevice::pauseMusic() {
    withOpenDevice([](AudioDevice& d) { d.pauseMusic(); });
}

void BackgroundAudioDevice::resumeMusic() {
    withOpenDevice([](AudioDevice& d) { d.resumeMusic(); });
}

// The effects not yet preloaded are dropped; the device shuts down once the one in hand is in.
void BackgroundAudioDevice::shutdown() {
    inTurn(true, [this] {
        preloads_.clear();
        if (device_) {
            device_->shutdown();
        }
    });
}

void BackgroundAudioDevice::setMix(const AudioMix& mix) {
    inTurn(false, [&] {
        mix_ = mix;
        if (device_) {
            device_->setMix(mix_);
        }
    });
}

void BackgroundAudioDevice::waitForPreloads() {
    Turn turn(*this);
    // This caller no longer counts as waiting, so the worker can go on emptying the queue during
    // the wait.
    changed_.wait(turn.lock(), [this] { return opened_ && preloads_.empty(); });
}

} // namespace engine
