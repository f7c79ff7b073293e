/*
 * Checks the running scene after a frame and puts the first broken rule into words. The mode is
 * looked up in the scene, then its minigames' transforms, the looping sounds and the hand-over to
 * the results are tested in that order. Loop ids and the count of frames since the end carry over
 * between calls, so one object has to follow one run frame by frame.
 */
#include "SoakInvariants.h"

#include "engine/Director.h"
#include "engine/RecordingAudioDevice.h"
#include "minigames/Minigame.h"
#include "play/MultiGame.h"
#include "screens/GameFinished.h"

#include <cmath>

namespace {

// Looks at the scene's direct children only and returns the first that is a Layer or derives from
// it, so a SoloMultiGame is found as a MultiGame. A null scene gives null.
template <typename Layer> Layer* childOfType(engine::Scene* scene) {
    if (!scene) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<Layer*>(child.get())) {
            return layer;
        }
    }
    return nullptr;
}

bool isFinite(const engine::Node& node) {
    return std::isfinite(node.position().x) && std::isfinite(node.position().y) &&
           std::isfinite(node.scaleX()) && std::isfinite(node.scaleY()) &&
           std::isfinite(node.rotation());
}

// The first node of the subtree with a NaN or infinite transform, or null.
const engine::Node* brokenNode(const engine::Node& node) {
    // The parent is tested before its children, so the node returned is the outermost broken one
    // on its branch.
    if (!isFinite(node)) {
        return &node;
    }
    for (const auto& child : node.children()) {
        if (const engine::Node* broken = brokenNode(*child)) {
            return broken;
        }
    }
    return nullptr;
}

// A loop has an owner only while a minigame in some box both flags it as playing and holds its id.
// With no mode on screen nothing owns a loop, so one still sounding there is a failure.
bool ownsLoop(const MultiGame* mode, unsigned id) {
    if (!mode) {
        return false;
    }
    for (const MultiGame::MinigameEntry& entry : mode->entries) {
        if (entry.minigame && entry.minigame->soundLoopPlaying &&
            entry.minigame->soundLoopId == id) {
            return true;
        }
    }
    return false;
}

} // namespace

MultiGame* runningMode(engine::Scene* scene) {
    return childOfType<MultiGame>(scene);
}

bool showsResults(engine::Scene* scene) {
    return childOfType<GameFinished>(scene) != nullptr;
}

std::string SoakInvariants::check(bool playing) {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) {
        return "no scene is running";
    }
    MultiGame* mode = runningMode(scene);
    std::string problem = mode ? checkSprites(*mode) : "";
    // A problem found earlier skips the later checks and their bookkeeping; playSoakCase stops at
    // the first failure, so no later frame relies on it.
    if (problem.empty()) {
        problem = checkLoops(mode);
    }
    if (problem.empty()) {
        problem = checkResultsFollow(mode, playing);
    }
    return problem;
}

std::string SoakInvariants::checkSprites(const MultiGame& mode) const {
    for (size_t box = 0; box < mode.entries.size(); ++box) {
        const Minigame* minigame = mode.entries[box].minigame;
        if (!minigame) {
            continue;
        }
        if (const engine::Node* broken = brokenNode(*minigame)) {
            return "a node of the minigame in box " + std::to_string(box) +
                   " is at a position that is not a number (" +
                   std::to_string(broken->position().x) + ", " +
                   std::to_string(broken->position().y) + ")";
        }
    }
    return "";
}

// The device is asked once a frame for the loops started since, so its
// record of calls never grows past one frame's worth.
std::string SoakInvariants::checkLoops(const MultiGame* mode) {
    // The ids must be gathered before clearCalls, which would otherwise discard loops not yet
    // noted.
    for (const auto& call : audio_.calls()) {
        if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect && call.loop) {
            loopIds_.insert(call.id);
        }
    }
    audio_.clearCalls();
    // Stopped loops are dropped before ownership is tested, so one that ended together with its
    // minigame is not reported.
    std::erase_if(loopIds_, [this](unsigned id) { return !audio_.isPlaying(id); });
    for (unsigned id : loopIds_) {
        if (!ownsLoop(mode, id)) {
            return "a looping effect (id " + std::to_string(id) +
                   ") sounds with no minigame playing it";
        }
    }
    return "";
}

// Frames in the background, before play has started (the banner, "tap to
// start") or with the pause menu open do not count: the game stands still
// then, even when it was ended.
std::string SoakInvariants::checkResultsFollow(MultiGame* mode, bool playing) {
    if (!mode || !mode->gameOver) {
        // Forgetting the mode here makes the count start from zero for the next one that ends,
        // even if it is created at the same address.
        endedMode_ = nullptr;
        return "";
    }
    if (endedMode_ != mode) {
        endedMode_ = mode;
        framesSinceEnded_ = 0;
    }
    bool running = playing && mode->started && !mode->stageHeader && !mode->isPaused();
    // The increment stands last, so a frame that does not count holds the number where it is
    // without resetting it. With a limit of 150, the 151st counted frame is the first to be
    // reported.
    if (running && !engine::Director::shared().isInTransition() &&
        ++framesSinceEnded_ > RESULTS_WITHIN_FRAMES) {
        return "the game ended " + std::to_string(RESULTS_WITHIN_FRAMES) +
               " frames ago and the results screen has not followed";
    }
    return "";
}
