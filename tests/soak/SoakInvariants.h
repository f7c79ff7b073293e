#pragma once

#include <set>
#include <string>

class MultiGame;

namespace engine {
class RecordingAudioDevice;
class Scene;
} // namespace engine

// What must hold after every display frame of a soak, whatever the input:
// a scene is running, no minigame sprite has lost its position to NaN, no
// looping effect sounds without the minigame that started it, and a mode
// that has ended hands over to its results within a bounded number of
// frames. check() returns the first broken rule, or an empty string.
class SoakInvariants {
public:
    static constexpr int RESULTS_WITHIN_FRAMES = 150;

    explicit SoakInvariants(engine::RecordingAudioDevice& audio) : audio_(audio) {}

    // `playing` is false while the game is in the background (no frame runs).
    std::string check(bool playing);

private:
    std::string checkSprites(const MultiGame& mode) const;
    std::string checkLoops(const MultiGame* mode);
    std::string checkResultsFollow(MultiGame* mode, bool playing);

    engine::RecordingAudioDevice& audio_;
    std::set<unsigned> loopIds_;
    const MultiGame* endedMode_ = nullptr;
    int framesSinceEnded_ = 0;
};

// The play mode the running scene holds, or null.
MultiGame* runningMode(engine::Scene* scene);
// Whether the running scene shows the results screen.
bool showsResults(engine::Scene* scene);
