/*
 * Plays effects and music through SDL_mixer, with paths as the keys to decoded sounds. open()
 * brings up SDL audio, then the mixer, and undoes both on failure; shutdown() takes them down in
 * reverse, after which the remaining calls find open_ false or an empty map and leave the mixer
 * alone. playEffect() gets a chunk from the cache, finds it a channel and records the pair in two
 * tables, one by id and one by channel, which must change together. Music has a single slot,
 * replaced when another path is played.
 */
#include "SdlMixerAudioDevice.h"

#include "Platform.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Sample frames mixed at a time: 1024 at 44,100 Hz is about 23 ms, at 22,050 Hz about 46 ms.
constexpr int CHUNK_SIZE = 1024;
constexpr int OUTPUT_CHANNELS = 1;

// Gains outside 0 to 1 are clamped, then rounded to the nearest mixer step: with a maximum of 128,
// 0.7 gives 89.6 and so 90.
int mixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void logMixerFailure(const std::string& what) {
    Platform::log(LogPriority::Error, "engine", what + ": " + Mix_GetError());
}

// The effects are 22,050 Hz; the music may be richer, so the output asks
// for 44,100 Hz first and takes the effects' rate when that is refused. Every
// sound is mono, so the output is too: stereo would double the memory each
// decoded effect takes and add nothing.
bool openOutput() {
    for (int frequency : {44100, 22050}) {
        if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, CHUNK_SIZE) == 0) {
            return true;
        }
    }
    return false;
}

// The mixer converts an effect to the output's rate in a buffer sized for the
// conversion's worst case, several times the samples, and keeps all of it.
void keepOnlyTheSamples(Mix_Chunk& chunk) {
    // The mixer frees this buffer with SDL's allocator, so it must be resized by the same one. If
    // the resize fails the old buffer is still valid and stays in place.
    if (void* fitted = SDL_realloc(chunk.abuf, chunk.alen)) {
        chunk.abuf = static_cast<Uint8*>(fitted);
    }
}

} // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::open() {
    // Audio that was already running belongs to someone else, so it is left running both on
    // failure below and in shutdown().
    const bool ownsAudioSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsAudioSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Platform::log(LogPriority::Error, "engine",
                      std::string("no sound output: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (!openOutput()) {
        logMixerFailure("no sound output");
        Mix_Quit();
        if (ownsAudioSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return nullptr;
    }
    return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(ownsAudioSubsystem));
}

// Asking for -1 channels only returns the current count, which is why the output must be open
// before this runs. Id 0 marks a channel without an effect.
SdlMixerAudioDevice::SdlMixerAudioDevice(bool ownsAudioSubsystem)
    : ownsAudioSubsystem_(ownsAudioSubsystem),
      effectOnChannel_(static_cast<size_t>(Mix_AllocateChannels(-1)), 0) {}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    shutdown();
}

// Decodes ahead of time, so that the first playEffect() of this path finds the chunk in the cache.
void SdlMixerAudioDevice::preloadEffect(const std::string& path) {
    if (open_) {
        effect(path);
    }
}

// An id is handed out even when nothing plays. It is then in neither table, so stopEffect()
// ignores it and isEffectPlaying() answers false.
unsigned SdlMixerAudioDevice::playEffect(const std::string& path, bool loop) {
    const unsigned id = nextId_++;
    Mix_Chunk* chunk = open_ ? effect(path) : nullptr;
    if (!chunk) {
        return id;
    }
    // For effects the count is of repeats, so 0 plays once and -1 repeats without end.
    const int channel = playOnFreeChannel(chunk, loop ? -1 : 0);
    if (channel < 0) {
        logMixerFailure("cannot play '" + path + "'");
        return id;
    }
    // A finished effect's channel is taken over; its id no longer reaches it.
    channelOfEffect_.erase(effectOnChannel_[static_cast<size_t>(channel)]);
    effectOnChannel_[static_cast<size_t>(channel)] = id;
    channelOfEffect_[id] = channel;
    return id;
}

// Needs no check of open_: shutdown() empties the map, so no id is found afterwards.
void SdlMixerAudioDevice::stopEffect(unsigned id) {
    const auto found = channelOfEffect_.find(id);
    if (found == channelOfEffect_.end()) {
        return;
    }
    Mix_HaltChannel(found->second);
    effectOnChannel_[static_cast<size_t>(found->second)] = 0;
    channelOfEffect_.erase(found);
}

void SdlMixerAudioDevice::pauseAllEffects() {
    if (open_) {
        Mix_Pause(-1);
    }
}

void SdlMixerAudioDevice::resumeAllEffects() {
    if (open_) {
        Mix_Resume(-1);
    }
}

void SdlMixerAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!open_ || !loadMusic(path)) {
        return;
    }
    // For music the count is of plays, not repeats, so once is 1 here where an effect takes 0.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logMixerFailure("cannot play music '" + path + "'");
    }
    Mix_VolumeMusic(mixerVolume(mix_.music));
}

void SdlMixerAudioDevice::stopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

void SdlMixerAudioDevice::pauseMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void SdlMixerAudioDevice::resumeMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

// Runs once, whether called directly or by the destructor. Playback stops before the chunks and
// music are freed, since the mixer reads from them while they sound, and both are freed before the
// mixer closes.
void SdlMixerAudioDevice::shutdown() {
    if (!open_) {
        return;
    }
    open_ = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    effects_.clear();
    channelOfEffect_.clear();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudioDevice::setMix(const AudioMix& mix) {
    // Kept even when closed; while open, the new levels reach sounds already playing.
    mix_ = mix;
    if (open_) {
        applyEffectVolume();
        Mix_VolumeMusic(mixerVolume(mix_.music));
    }
}

void SdlMixerAudioDevice::applyEffectVolume() {
    // Channel -1 means every channel that exists now, so channels added later need another call.
    Mix_Volume(-1, mixerVolume(mix_.effects));
}

int SdlMixerAudioDevice::effectVolume(int channel) const {
    // A volume of -1 asks for the current value without changing it.
    return open_ ? Mix_Volume(channel, -1) : 0;
}

int SdlMixerAudioDevice::musicVolume() const {
    return open_ ? Mix_VolumeMusic(-1) : 0;
}

// A finished effect stays in the map until its channel is reused, so the mixer has the last word.
// Reuse erases the old id, which therefore cannot report the newer sound as its own.
bool SdlMixerAudioDevice::isEffectPlaying(unsigned id) const {
    const auto found = channelOfEffect_.find(id);
    return open_ && found != channelOfEffect_.end() && Mix_Playing(found->second) != 0;
}

bool SdlMixerAudioDevice::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

bool SdlMixerAudioDevice::isMusicPaused() const {
    return open_ && Mix_PausedMusic() != 0;
}

int SdlMixerAudioDevice::channelCount() const {
    return static_cast<int>(effectOnChannel_.size());
}

// The cache owns the chunks and drops none before shutdown(), so a returned pointer holds until
// then.
Mix_Chunk* SdlMixerAudioDevice::effect(const std::string& path) {
    const auto found = effects_.find(path);
    if (found != effects_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk) {
        keepOnlyTheSamples(*chunk);
    } else {
        reportOnce(path, "sound");
    }
    effects_[path] = chunk;
    return chunk;
}

// Every channel busy (or paused) means more sounds at once than ever before:
// the mixer gets twice as many channels.
int SdlMixerAudioDevice::playOnFreeChannel(Mix_Chunk* chunk, int loops) {
    const int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel >= 0) {
        return channel;
    }
    // 8 channels become 16, then 32; the lower bound of 8 covers a count of zero, which doubling
    // would never raise.
    const int grown = Mix_AllocateChannels(std::max(8, channelCount() * 2));
    // The table must grow with the mixer, because playEffect() indexes it with the channel
    // returned below.
    effectOnChannel_.resize(static_cast<size_t>(grown), 0);
    // New channels start at full volume.
    applyEffectVolume();
    return Mix_PlayChannel(-1, chunk, loops);
}

bool SdlMixerAudioDevice::loadMusic(const std::string& path) {
    // The path outlives shutdown() but the music does not, so both are tested.
    if (music_ && musicPath_ == path) {
        return true;
    }
    // Failed effects are in this set too, so a path reported as either kind is not tried as music.
    if (reported_.contains(path)) {
        return false;
    }
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        reportOnce(path, "music");
        return false;
    }
    // The old track goes only once the new one has loaded; a failed load leaves it playing.
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = loaded;
    musicPath_ = path;
    return true;
}

void SdlMixerAudioDevice::reportOnce(const std::string& path, const char* what) {
    // The insertion succeeds only the first time a path is seen, which limits the log to one line
    // per path.
    if (reported_.insert(path).second) {
        Platform::log(LogPriority::Warning, "engine",
                      std::string("cannot load ") + what + " '" + path + "': " + Mix_GetError());
    }
}

} // namespace engine
