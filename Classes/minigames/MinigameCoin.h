#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A gold coin on the top of three stepped rock ledges under the sea. Tilting
// the phone rolls it along its ledge; off a ledge's open end it drops to the
// next one, and dropping off the third wins. Touching the box only shows the
// tilt hint.
class MinigameCoin : public Minigame {
public:
    static constexpr int LEDGES = 3;

    static engine::RefPtr<MinigameCoin> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    // Holds the scene; rises a little as the coin comes down.
    engine::Node* world = nullptr;
    // Where the coin stops on each level, in path units of 15 pixels (-1, 0 or 1).
    std::array<int, LEDGES + 1> path{};
    // Ledge i carries the coin from level i down to level i + 1.
    std::array<engine::Sprite*, LEDGES> ledgeSprites{};
    engine::Sprite* coinFace = nullptr;
    // Turned as the coin rolls.
    engine::Sprite* coinRim = nullptr;
    // How far the coin has come down, in levels of 35 pixels.
    float depth = 0;
    // In path units.
    float coinX = 0;
    // The level the coin is on or dropping to, 0 to 3.
    int level = 0;
    bool landed = true;
    // Levels per frame.
    float fallSpeed = 0;
    // Path units per frame.
    float rollSpeed = 0;

private:
    void drawPath();
    void addLedge(int index, bool decorateLeft, bool decorateRight);
    void addSilhouette(const char* frame, engine::Point position, engine::Point anchor);
    void drop();
    void roll();
    // Stops the coin at `end` of its ledge: off it if that is the open end, against the wall if
    // not.
    void reachEnd(int end);
    void placeCoin();
};
