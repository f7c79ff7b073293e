/*
 * Turns playback calls into entries in a log and updates a small model of what would be sounding.
 * Effects live in a map by id, and those that do not loop are also queued by age, so code that
 * ends an effect must update both. State queries read the model, so trimming or clearing the log
 * does not change their answers. Start counts are kept apart from the log: trimming leaves them,
 * clearing resets them.
 */
#include "RecordingAudioDevice.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

bool namesSound(const std::string& path, const std::string& name) {
    // The stem drops folder and extension: "fx/pop.wav" is found by "pop" or by "fx/pop.wav", but
    // not by "pop.wav".
    return path == name || std::filesystem::path(path).stem() == name;
}

} // namespace

void RecordingAudioDevice::preloadEffect(const std::string& path) {
    record(Kind::PreloadEffect, path);
}

unsigned RecordingAudioDevice::playEffect(const std::string& path, bool loop) {
    // Ids grow from 1 and shutdown does not restart them, so the map's key order is also the start
    // order that soundingEffects() returns.
    const unsigned id = nextId_++;
    record(Kind::PlayEffect, path, loop, id);
    ++timesPlayed_[path];
    sounding_[id] = {path, loop, false};
    if (!loop) {
        oneShots_.push_back(id);
        // Runs after the new id is queued: with 32 already there, the 33rd start ends the first.
        // Loops are not queued and so never end this way.
        endOldestOneShots();
    }
    return id;
}

void RecordingAudioDevice::stopEffect(unsigned id) {
    record(Kind::StopEffect, {}, false, id);
    // An id that is unknown or has already ended changes nothing here, though the call is still
    // logged.
    sounding_.erase(id);
    std::erase(oneShots_, id);
}

void RecordingAudioDevice::endOldestOneShots() {
    while (oneShots_.size() > ONE_SHOTS_SOUNDING) {
        sounding_.erase(oneShots_.front());
        oneShots_.pop_front();
    }
}

void RecordingAudioDevice::pauseAllEffects() {
    record(Kind::PauseAllEffects);
    for (auto& [id, effect] : sounding_) {
        effect.paused = true;
    }
}

void RecordingAudioDevice::resumeAllEffects() {
    record(Kind::ResumeAllEffects);
    for (auto& [id, effect] : sounding_) {
        effect.paused = false;
    }
}

void RecordingAudioDevice::playMusic(const std::string& path, bool loop) {
    record(Kind::PlayMusic, path, loop);
    musicState_ = MusicState::Playing;
    musicPath_ = path;
    musicLoop_ = loop;
}

void RecordingAudioDevice::stopMusic() {
    record(Kind::StopMusic);
    musicState_ = MusicState::Stopped;
}

void RecordingAudioDevice::pauseMusic() {
    record(Kind::PauseMusic);
    // Only playing music can pause, so a later resume cannot start music that was stopped.
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
}

void RecordingAudioDevice::resumeMusic() {
    record(Kind::ResumeMusic);
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
}

void RecordingAudioDevice::shutdown() {
    record(Kind::Shutdown);
    sounding_.clear();
    oneShots_.clear();
    musicState_ = MusicState::Stopped;
}

void RecordingAudioDevice::setMix(const AudioMix& mix) {
    mix_ = mix;
}

bool RecordingAudioDevice::isPlaying(unsigned id) const {
    return sounding_.contains(id);
}

bool RecordingAudioDevice::isLooping(unsigned id) const {
    const auto found = sounding_.find(id);
    return found != sounding_.end() && found->second.loop;
}

bool RecordingAudioDevice::isPaused(unsigned id) const {
    const auto found = sounding_.find(id);
    return found != sounding_.end() && found->second.paused;
}

std::vector<std::string> RecordingAudioDevice::soundingEffects() const {
    std::vector<std::string> paths;
    for (const auto& [id, effect] : sounding_) {
        paths.push_back(effect.path);
    }
    return paths;
}

int RecordingAudioDevice::timesPlayed(const std::string& name) const {
    int times = 0;
    for (const auto& [path, count] : timesPlayed_) {
        // Different paths may share a stem, so their counts add up: "a/pop.wav" twice and
        // "b/pop.ogg" three times give 5 for "pop".
        times += namesSound(path, name) ? count : 0;
    }
    return times;
}

void RecordingAudioDevice::clearCalls() {
    calls_.clear();
    timesPlayed_.clear();
}

void RecordingAudioDevice::record(Kind kind, const std::string& path, bool loop, unsigned id) {
    // At 8192 entries the oldest 4096 go in one block, which spares moving the whole list on each
    // call.
    if (calls_.size() == 2 * CALLS_KEPT) {
        calls_.erase(calls_.begin(), calls_.begin() + CALLS_KEPT);
    }
    calls_.push_back({kind, path, loop, id});
}

} // namespace engine
