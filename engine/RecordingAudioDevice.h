#pragma once

#include "Audio.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// A sound device that plays nothing and remembers everything, so tests and
// the headless runner can ask what was played and what is sounding now. An
// effect played once counts as sounding until it is stopped: the recorder
// has no clock to end it.
class RecordingAudioDevice : public AudioDevice {
public:
    enum class Kind {
        PreloadEffect,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        Shutdown,
    };
    // `id` is the effect's id for PlayEffect and StopEffect, else 0.
    struct Call {
        Kind kind;
        std::string path;
        bool loop;
        unsigned id;
        bool operator==(const Call&) const = default;
    };
    enum class MusicState { Stopped, Playing, Paused };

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

    const std::vector<Call>& calls() const { return calls_; }
    // Forgets the calls made so far; what is sounding stays.
    void clearCalls() { calls_.clear(); }

    // Started and not stopped (paused effects included).
    bool isPlaying(unsigned id) const;
    bool isLooping(unsigned id) const;
    bool isPaused(unsigned id) const;
    // Paths of the effects started and not stopped, in the order they started.
    std::vector<std::string> soundingEffects() const;
    // How often an effect was started since the last clearCalls; `name` is a full path or a bare
    // sound name ("pop" matches ".../pop.wav").
    int timesPlayed(const std::string& name) const;

    // The levels last set (kept apart from calls(), which lists what was played); a new
    // device plays everything as the files are.
    const AudioMix& mix() const { return mix_; }
    MusicState musicState() const { return musicState_; }
    const std::string& musicPath() const { return musicPath_; }
    bool isMusicLooping() const { return musicLoop_; }

private:
    struct Effect {
        std::string path;
        bool loop;
        bool paused;
    };
    void record(Kind kind, const std::string& path = {}, bool loop = false, unsigned id = 0);

    std::vector<Call> calls_;
    std::map<unsigned, Effect> sounding_;
    unsigned nextId_ = 1;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;
    bool musicLoop_ = false;
    AudioMix mix_;
};

} // namespace engine
