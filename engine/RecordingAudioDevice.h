#pragma once

#include "Audio.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A sound device that plays nothing and remembers what was played, so tests
// and the headless runner can ask what was played and what is sounding now.
// An effect played once counts as sounding until it is stopped, or until
// more than ONE_SHOTS_SOUNDING others have started after it (the recorder
// has no clock to end it; a mixer would have given its channel away). Its
// memory stays bounded however long it runs.
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr size_t ONE_SHOTS_SOUNDING = 32;
    // calls() holds at least this many of the latest calls.
    static constexpr size_t CALLS_KEPT = 4096;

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

    // The calls since clearCalls, the oldest forgotten past twice CALLS_KEPT.
    const std::vector<Call>& calls() const { return calls_; }
    // Forgets the calls made so far; what is sounding stays.
    void clearCalls();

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
    void endOldestOneShots();

    std::vector<Call> calls_;
    // Effect starts since clearCalls, by path.
    std::map<std::string, int> timesPlayed_;
    std::map<unsigned, Effect> sounding_;
    // The sounding effects played once, oldest first.
    std::deque<unsigned> oneShots_;
    unsigned nextId_ = 1;
    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;
    bool musicLoop_ = false;
    AudioMix mix_;
};

} // namespace engine
