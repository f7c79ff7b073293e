/*
 * Puts one catalogue minigame in the driver, then answers questions about it from the recording
 * device's call log and the shared sheet caches. The driver is empty until startIndex() has run,
 * so start() has to come before any stepping.
 */
#include "MinigameTest.h"

#include "minigames/MinigameCatalogue.h"

#include <filesystem>

namespace {
std::string soundName(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}
} // namespace

// ASSERT_NE can only stand in a function returning void, so this check can't move into start(),
// which returns a reference.
void MinigameTest::startIndex(int index, bool countdownOnLeft, bool offerHeart) {
    engine::RefPtr<Minigame> minigame = minigameByIndex(index);
    ASSERT_NE(minigame, nullptr) << "catalogue row " << index << " is not written";
    driver.emplace(minigame, countdownOnLeft, offerHeart);
}

std::vector<std::string> MinigameTest::soundsPlayed() {
    std::vector<std::string> names;
    for (const engine::RecordingAudioDevice::Call& call : env.audio().calls()) {
        if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect) {
            names.push_back(soundName(call.path));
        }
    }
    return names;
}

// The log gives the starts and the device gives each id's present state, so one sound looping
// under two ids is listed twice.
std::vector<std::string> MinigameTest::loopsSounding() {
    std::vector<std::string> loops;
    for (const engine::RecordingAudioDevice::Call& call : env.audio().calls()) {
        if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect &&
            env.audio().isPlaying(call.id) && env.audio().isLooping(call.id)) {
            loops.push_back(soundName(call.path));
        }
    }
    return loops;
}

const std::set<std::string>& MinigameTest::missingFrames() {
    return engine::SpriteFrameCache::shared().missingFrameNames();
}

const std::set<std::string>& MinigameTest::missingAnimations() {
    return engine::AnimationCache::shared().missingAnimationNames();
}

engine::SpriteFrame* MinigameTest::frame(const std::string& name) {
    return engine::SpriteFrameCache::shared().spriteFrameByName(name);
}
