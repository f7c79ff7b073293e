#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A man frozen in a block of ice, and above him a spiked mine hanging from a
// chain. Dragging sideways swings the mine; let go and it swings on by
// itself. Reaching the ice fast enough smashes it, and the man jumps free
// and cheers for the win. Half the time the whole scene is mirrored.
//
// Angles are degrees: 0 hangs straight down, positive swings toward the ice.
class MinigameIceCave : public Minigame {
public:
    static constexpr int CHAIN_LINKS = 13;
    static constexpr int ICE_PIECES = 9;

    static engine::RefPtr<MinigameIceCave> make();

    void setup() override;
    void advance() override;
    void moveTarget(int target, int x, int y) override;

    // Shatters the ice and frees the man; nothing once it is smashed.
    void smashIce();

    bool mirrored = false;
    // Holds the whole scene; flipped left to right when mirrored.
    engine::Node* stage = nullptr;
    // Null once smashed.
    engine::Sprite* iceBlock = nullptr;
    engine::Sprite* guySprite = nullptr;
    // From the pivot down.
    std::array<engine::Sprite*, CHAIN_LINKS> chainLinks{};
    engine::Sprite* mine = nullptr;
    // The flying pieces of the smashed ice; each is null before the smash and once it is gone.
    std::array<engine::Sprite*, ICE_PIECES> icePieces{};
    float swingAngle = 0;
    // Degrees per frame.
    float swingSpeed = 0;
    // Lags behind the swing and bends the chain.
    float chainBend = 0;
    float chainBendSpeed = 0;
    bool smashed = false;
    int framesSinceSmash = 0;
    // Pixels per frame, up.
    float guySpeed = 0;
    bool guyLanded = false;
    int framesSinceLanding = 0;

private:
    void addChain();
    void bendChain();
    void swingFreely();
    void stopAtTheIce();
    void placeChainAndMine();
    void flyIcePieces();
    void jumpGuy();
    void animateGuy();
};
