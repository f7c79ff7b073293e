#pragma once

#include "Audio.h"

#include <memory>

namespace engine {

// Plays effects and music through the browser's Web Audio (WebAudioDevice.js).
// Every file is decoded once, when first preloaded or played; a looping
// effect loops its decoded buffer, so it is seamless. Effects and music have
// a context each, so that either pauses on its own and picks up where it
// stopped. Browsers start sound only after the player's first touch or key,
// which the page's listeners wait for.
class WebAudioDevice : public AudioDevice {
public:
    // Null (and one log line) when the browser has no Web Audio.
    static std::unique_ptr<WebAudioDevice> open();
    ~WebAudioDevice() override;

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

private:
    WebAudioDevice() = default;

    unsigned nextId_ = 1;
};

} // namespace engine
