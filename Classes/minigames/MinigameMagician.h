#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// The shell game: a ring drops onto the felt, three cups come down over it,
// the magician swaps two of them twice, and the player taps the cup that
// hides the ring. The places on the table are 0, 1, 2 from left to right.
class MinigameMagician : public Minigame {
public:
    static constexpr int PLACES = 3;
    // swapProgress at rest: no shuffle running.
    static constexpr int SHUFFLE_DONE = 100;

    static engine::RefPtr<MinigameMagician> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    engine::Sprite* ring = nullptr;
    // Entry i is always the cup standing at place i when the cups are at rest.
    std::array<engine::Sprite*, PLACES> cups{};
    engine::Sprite* caption = nullptr;
    int ringPlace = 0;
    // Pixels per frame, up positive.
    float ringSpeed = 0;
    int swapA = 0;
    int swapB = 1;
    int swapProgress = SHUFFLE_DONE;
    bool answered = false;
    int chosenPlace = -1;

private:
    void dropRing();
    void lowerCups();
    float cupTargetHeight(int place) const;
    void startShuffle();
    void advanceShuffle();
    void offerChoice();
};
