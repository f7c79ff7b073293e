/*
 * Forwards audio calls to JavaScript functions, passing paths as C strings and pausing or resuming
 * through one function with a 1 or 0. The state kept on this side is the counter that numbers
 * effects. open() has to succeed before a device exists, and destruction closes the audio again.
 */
#include "WebAudioDevice.h"

#include "Platform.h"

// Defined in WebAudioDevice.js; after the close every call is silent.
extern "C" {
int tumbletop_audio_open();
void tumbletop_audio_decode(const char* path);
void tumbletop_audio_play_effect(unsigned id, const char* path, int loop);
void tumbletop_audio_stop_effect(unsigned id);
void tumbletop_audio_pause_effects(int paused);
void tumbletop_audio_play_music(const char* path, int loop);
void tumbletop_audio_stop_music();
void tumbletop_audio_pause_music(int paused);
void tumbletop_audio_set_mix(double effects, double music);
void tumbletop_audio_close();
}

namespace engine {

std::unique_ptr<WebAudioDevice> WebAudioDevice::open() {
    if (!tumbletop_audio_open()) {
        Platform::log(LogPriority::Error, "engine",
                      "no sound output: the browser has no Web Audio");
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor, hence the plain `new`.
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice());
}

WebAudioDevice::~WebAudioDevice() {
    // Runs even after an explicit shutdown(), so tumbletop_audio_close() can be called twice for
    // one device.
    shutdown();
}

void WebAudioDevice::preloadEffect(const std::string& path) {
    tumbletop_audio_decode(path.c_str());
}

unsigned WebAudioDevice::playEffect(const std::string& path, bool loop) {
    // The id is chosen here, not by the JavaScript side, which is told it so that stopEffect() can
    // name the same sound later. The first effect gets 1, and a path played twice gets two ids.
    const unsigned id = nextId_++;
    tumbletop_audio_play_effect(id, path.c_str(), loop);
    return id;
}

void WebAudioDevice::stopEffect(unsigned id) {
    tumbletop_audio_stop_effect(id);
}

void WebAudioDevice::pauseAllEffects() {
    tumbletop_audio_pause_effects(1);
}

void WebAudioDevice::resumeAllEffects() {
    tumbletop_audio_pause_effects(0);
}

void WebAudioDevice::playMusic(const std::string& path, bool loop) {
    tumbletop_audio_play_music(path.c_str(), loop);
}

void WebAudioDevice::stopMusic() {
    tumbletop_audio_stop_music();
}

void WebAudioDevice::pauseMusic() {
    tumbletop_audio_pause_music(1);
}

void WebAudioDevice::resumeMusic() {
    tumbletop_audio_pause_music(0);
}

void WebAudioDevice::shutdown() {
    tumbletop_audio_close();
}

void WebAudioDevice::setMix(const AudioMix& mix) {
    tumbletop_audio_set_mix(mix.effects, mix.music);
}

} // namespace engine
