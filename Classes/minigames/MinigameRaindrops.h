#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <vector>

// Rain falls from the top of the box; a finger held down slides a glass
// left and right under it. Every drop that falls into the glass raises its
// water by 4 pixels, and filled past the dotted line (four drops) it is
// won. Drops that hit the rim splash away; the time limit loses it.
class MinigameRaindrops : public Minigame {
public:
    struct Raindrop {
        // A child of the minigame; its x is the drop's centre less 8.
        engine::Sprite* sprite = nullptr;
        // Went in over the rim; it falls with the cup until it reaches the water.
        bool caught = false;
        bool splashing = false;
        int splashFrames = 0;
    };

    static engine::RefPtr<MinigameRaindrops> make();

    void setup() override;
    void advance() override;

    // A new drop at the top of the box, its centre at x.
    Raindrop& addDrop(int x);
    int cupCentre() const;

    // Its x is the cup's left edge.
    engine::Node* cup = nullptr;
    engine::Sprite* waterSurfaceSprite = nullptr;
    engine::LayerColor* waterLayer = nullptr;
    std::vector<Raindrop> drops;
    // Pixels of water in the cup.
    int waterLevel = 3;

private:
    void followFinger();
    int newDropX() const;
    void advanceSplash(size_t index);
    void fall(Raindrop& drop);
    float spriteXAtGap(int gap) const;
    void crossRim(Raindrop& drop, int gap);
    void pourIntoCup(Raindrop& drop);
    void showWater();
};
