#pragma once

#include "Audio.h"

#include <SDL_mixer.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Plays effects and music through SDL_mixer. Effects are decoded once per
// path; each playing effect takes a mixer channel, and the channel count grows
// when all are busy. A file that does not load is named in one log line and
// stays silent.
class SdlMixerAudioDevice : public AudioDevice {
public:
    // Null (and one log line) when the machine has no sound output.
    static std::unique_ptr<SdlMixerAudioDevice> open();
    ~SdlMixerAudioDevice() override;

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

    // True while the effect is sounding (paused included).
    bool isEffectPlaying(unsigned id) const;
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    int channelCount() const;
    // The mixer's own volumes, 0 to MIX_MAX_VOLUME: of one channel, and of the music.
    int effectVolume(int channel) const;
    int musicVolume() const;

private:
    explicit SdlMixerAudioDevice(bool ownsAudioSubsystem);
    Mix_Chunk* effect(const std::string& path);
    int playOnFreeChannel(Mix_Chunk* chunk, int loops);
    bool loadMusic(const std::string& path);
    void reportOnce(const std::string& path, const char* what);

    void applyEffectVolume();

    bool ownsAudioSubsystem_;
    AudioMix mix_;
    bool open_ = true;
    // Null for a file that did not load, so it is tried and reported once.
    std::map<std::string, Mix_Chunk*> effects_;
    std::unordered_map<unsigned, int> channelOfEffect_;
    std::vector<unsigned> effectOnChannel_;
    unsigned nextId_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::set<std::string> reported_;
};

} // namespace engine
