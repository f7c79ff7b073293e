/*
 * Passes the game's sound calls on to whichever device is set, turning file names into resource
 * paths on the way. The mix is kept here as well as handed to the device, so a device set later
 * starts at the current levels. With no device, calls make no sound, but playing an effect still
 * hands out an id.
 */
#include "Audio.h"

#include "Platform.h"

#include <cmath>

namespace engine {

namespace {

// Without a device every call is silent.
template <typename Call> void withDevice(const std::unique_ptr<AudioDevice>& device, Call call) {
    if (device) {
        call(*device);
    }
}

} // namespace

AudioMix AudioMix::standard() {
    return {1, gainOfDecibels(-MUSIC_UNDER_EFFECTS_DB)};
}

float AudioMix::gainOfDecibels(float decibels) {
    // Amplitude, not power, hence the 20: -8 dB gives 10^-0.4, about 0.4, and 0 dB gives 1.
    return std::pow(10.0f, decibels / 20);
}

Audio& Audio::shared() {
    static Audio audio;
    return audio;
}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = std::move(device);
    withDevice(device_, [&](AudioDevice& d) { d.setMix(mix_); });
}

void Audio::setMix(const AudioMix& mix) {
    // Stored whether or not there is a device, so a mix set before one arrives is not lost.
    mix_ = mix;
    withDevice(device_, [&](AudioDevice& d) { d.setMix(mix_); });
}

void Audio::preloadEffect(const std::string& fileName) {
    withDevice(device_, [&](AudioDevice& d) { d.preloadEffect(Platform::resourcePath(fileName)); });
}

unsigned Audio::playEffect(const std::string& fileName, bool loop) {
    if (!device_) {
        return nextSilentId_++;
    }
    return device_->playEffect(Platform::resourcePath(fileName), loop);
}

void Audio::stopEffect(unsigned id) {
    withDevice(device_, [id](AudioDevice& d) { d.stopEffect(id); });
}

void Audio::pauseAllEffects() {
    withDevice(device_, [](AudioDevice& d) { d.pauseAllEffects(); });
}

void Audio::resumeAllEffects() {
    withDevice(device_, [](AudioDevice& d) { d.resumeAllEffects(); });
}

void Audio::playBackgroundMusic(const std::string& fileName, bool loop) {
    withDevice(device_,
               [&](AudioDevice& d) { d.playMusic(Platform::resourcePath(fileName), loop); });
}

void Audio::stopBackgroundMusic() {
    withDevice(device_, [](AudioDevice& d) { d.stopMusic(); });
}

void Audio::pauseBackgroundMusic() {
    withDevice(device_, [](AudioDevice& d) { d.pauseMusic(); });
}

void Audio::resumeBackgroundMusic() {
    withDevice(device_, [](AudioDevice& d) { d.resumeMusic(); });
}

void Audio::end() {
    // The device is shut down but stays owned here until another replaces it.
    withDevice(device_, [](AudioDevice& d) { d.shutdown(); });
}

} // namespace engine
