#pragma once

#include <memory>
#include <string>

namespace engine {

// The loudness of the two buses as gains from 0 (silent) to 1 (as the files are).
struct AudioMix {
    float effects = 1;
    float music = 1;
    bool operator==(const AudioMix&) const = default;

    // Effects at full level and the music 8 dB under them, so that a cue always cuts
    // through the tune.
    static constexpr float MUSIC_UNDER_EFFECTS_DB = 8;
    static AudioMix standard();
    static float gainOfDecibels(float decibels);
};

// The sound device under Audio: SDL_mixer, or a recorder for tests and the
// headless runner. Paths are full file paths.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    // Returns a non-zero id; the device tells ids apart for as long as it lives.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void shutdown() = 0;
    // Sets both buses' levels; applies to what is sounding and to everything played later.
    virtual void setMix(const AudioMix& mix) = 0;
};

// Effects and background music by file name in the resource folder. A file
// that is missing or does not decode gives one log line and stays silent.
class Audio {
public:
    static Audio& shared();
    // Replaces the device and gives it the current mix; without one every call is silent
    // (ids still count up).
    void setDevice(std::unique_ptr<AudioDevice> device);
    void setMix(const AudioMix& mix);
    const AudioMix& mix() const { return mix_; }
    AudioDevice* device() const { return device_.get(); }

    void preloadEffect(const std::string& fileName);
    unsigned playEffect(const std::string& fileName, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void playBackgroundMusic(const std::string& fileName, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void end();

private:
    std::unique_ptr<AudioDevice> device_;
    AudioMix mix_ = AudioMix::standard();
    unsigned nextSilentId_ = 1;
};

} // namespace engine
