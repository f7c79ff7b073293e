/*
 * Gathers the small tools that the rest of the game shares: stepping and easing of numbers, random
 * draws, sound that obeys the saved settings, and shortcuts for building animations and sprites.
 * Most functions keep no state of their own; the exception is the frame counter, which
 * shouldSkipFrame() advances. The animation helpers look frames up by name in the sprite frame
 * cache, so the sheets must be loaded before they are called.
 */
#include "common/Helpers.h"

#include "common/SavedData.h"
#include "common/ScreenSizing.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {
constexpr const char* MUSIC_FILE = "music.ogg";
// This is 2^31, one more than the largest value lrand48() returns, so the fraction in
// randomFloat() stays below 1.
constexpr double RANDOM_RANGE = 2147483648.0;
constexpr int FRAMES_PER_SKIP = 6;

int megaglobalFrameNumber = 0;

// Returns one frame for each name, in the same order, so a position in the list is also the index
// that animateSprite() takes.
std::vector<engine::RefPtr<engine::SpriteFrame>>
framesNamed(const std::vector<std::string>& names) {
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        frames.emplace_back(engine::SpriteFrameCache::shared().requiredSpriteFrame(name));
    }
    return frames;
}

// The returned pointer does not own the animation: the cache's reference keeps it alive, so
// storing another animation under the same name can end its life.
engine::Animation* cache(engine::RefPtr<engine::Animation> animation, const std::string& name) {
    engine::AnimationCache::shared().addAnimation(animation, name);
    return animation.get();
}
} // namespace

// The step must not be negative, or the value moves away from the target. From 3 toward 10 by 4 it
// gives 7, then 10, and stays there.
int slide(int value, int target, int step) {
    if (value < target) {
        return value + step > target ? target : value + step;
    }
    return value - step < target ? target : value - step;
}

float slidef(float value, float target, float step) {
    if (value < target) {
        return value + step > target ? target : value + step;
    }
    return value - step < target ? target : value - step;
}

// The fraction is not clamped: lerp(10, 20, 1.5) gives 25.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

int limit(int x, int low, int high) {
    if (x < low) {
        return low;
    }
    return x < high ? x : high;
}

float limitf(float x, float low, float high) {
    if (x < low) {
        return low;
    }
    return x > high ? high : x;
}

float randomFloat(float a, float b) {
    double fraction = static_cast<double>(lrand48()) / RANDOM_RANGE;
    float value = static_cast<float>(a + (static_cast<double>(b) - a) * fraction);
    // The float conversion can round the largest draws up to b itself.
    if (a < b && value >= b) {
        // Takes the largest float below b. The test for a < b leaves equal bounds alone, where
        // this nudge would push the result out of the range.
        return std::nextafter(b, a);
    }
    return value;
}

// For n below 1 it returns before drawing, which avoids a division by zero and leaves the random
// stream where it was.
int randomInt(int n) {
    if (n < 1) {
        return 0;
    }
    return static_cast<int>(lrand48() % n);
}

float square(float x) {
    return x * x;
}

// The second half is the first one turned round, and they meet at 0.5: an input of 0.25 gives
// 0.125, and 0.75 gives 0.875.
float inOut(float t) {
    if (t < 0.5f) {
        return square(2 * t) * 0.5f;
    }
    return 1 - square(2 * (1 - t)) * 0.5f;
}

float game::roundf(float x) {
    return std::floor(x + 0.5f);
}

template <> std::string toString<int>(int value) {
    return std::to_string(value);
}

// std::to_string would turn the character into its number, "65" for 'A' in ASCII, so the string is
// built from the character itself.
template <> std::string toString<char>(char value) {
    return std::string(1, value);
}

void swapInt(int& a, int& b) {
    std::swap(a, b);
}

// Each call advances the counter, so it must be called just once per display frame; a second
// caller would bring the skipped frames closer together.
bool shouldSkipFrame() {
    ++megaglobalFrameNumber;
    return megaglobalFrameNumber % FRAMES_PER_SKIP == 0;
}

int getMegaglobalFrameNumber() {
    return megaglobalFrameNumber;
}

unsigned playSfx(const std::string& name, bool loop) {
    if (!SavedData::sharedSavedData().getSfxEnabled()) {
        return 0;
    }
    return engine::Audio::shared().playEffect(name + ".wav", loop);
}

void stopSfx(unsigned id) {
    engine::Audio::shared().stopEffect(id);
}

// Reads the stored setting, so SavedData::setMusicEnabled() changes its field before calling this.
void updateMusic() {
    if (SavedData::sharedSavedData().getMusicEnabled()) {
        engine::Audio::shared().playBackgroundMusic(MUSIC_FILE, true);
    } else {
        engine::Audio::shared().stopBackgroundMusic();
    }
}

// The last number is included, and a last below first gives an animation without frames.
engine::RefPtr<engine::Animation> createAnimation(const std::string& prefix, int first, int last,
                                                  const std::string&) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(prefix + toString<int>(i));
    }
    return engine::Animation::create(framesNamed(names), 0);
}

engine::RefPtr<engine::Animation> createSingleFrameAnimation(const std::string& frame,
                                                             const std::string&) {
    return engine::Animation::create(framesNamed({frame}), 0);
}

engine::Animation* makeAnimation(const std::string& prefix, int first, int last,
                                 const std::string& name) {
    return cache(createAnimation(prefix, first, last, name), name);
}

engine::Animation* makeSingleFrameAnimation(const std::string& frame, const std::string& name) {
    return cache(createSingleFrameAnimation(frame, name), name);
}

void animateSprite(engine::Sprite* sprite, const std::string& name, int index) {
    sprite->setDisplayFrame(engine::AnimationCache::shared().requiredFrame(name, index));
}

engine::Sprite* addSprite(engine::Node* parent, const char* frame, engine::Point position, int z,
                          engine::Point anchor) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    // The parent's reference keeps the sprite alive once the local one ends. A caller that takes
    // it off its parent must hold a reference of its own meanwhile.
    return sprite.get();
}

engine::Node* addStage(engine::Node* parent, bool mirrored) {
    engine::RefPtr<engine::Node> stage = engine::Node::create();
    if (mirrored) {
        stage->setScaleX(-1);
        // Flipping sends x to -x, and the shift by the box width brings it back into the box: x =
        // 10 shows at 77 - 10 = 67.
        stage->setPosition(ScreenSizing::BOX_WIDTH, 0);
    }
    parent->addChild(stage);
    return stage.get();
}
