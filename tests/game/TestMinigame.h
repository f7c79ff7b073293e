#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <functional>
#include <optional>
#include <vector>

// A minigame for the framework's tests, outside the catalogue: its script
// fields say what it does on which frame, and it counts what it was asked.
class TestMinigame : public Minigame {
public:
    struct TargetCall {
        int target;
        int x;
        int y;
        bool operator==(const TargetCall&) const = default;
    };

    static engine::RefPtr<TestMinigame> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    // Script, read in setup() and advance().
    bool succeedsInSetup = false;
    bool offersHeart = false;
    bool drawsItselfOffscreen = false;
    ClickTarget firstTarget = FULL_CLICK_TARGET;
    int endingOnFrame = -1;
    int terminateOnFrame = -1;
    // Sets succeeded to this value on every advance after it finished.
    std::optional<bool> verdictAfterFinish;
    // Ends at once on a finger, with the given verdict.
    std::optional<bool> terminateOnHoldWith;
    std::function<void(TestMinigame&)> onAdvance;

    // What it was asked.
    int add1UpCalls = 0;
    int setupCalls = 0;
    int advanceCalls = 0;
    std::vector<int> framesAdvanced;
    std::vector<TargetCall> holds;
    std::vector<TargetCall> moves;
    std::vector<int> releases;
};
