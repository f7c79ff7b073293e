#pragma once

#include "engine/Node.h"

class MinigameZombies;

// The saucer's green ray, a solid quadrilateral from under the saucer down
// to the ground at the finger's x. Drawn by hand because no sprite can
// stretch into that shape.
class ZombiesUfoRay : public engine::Node {
public:
    static engine::RefPtr<ZombiesUfoRay> create(MinigameZombies* owner);

    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;

    // Not owned: the minigame owns the ray.
    MinigameZombies* minigame = nullptr;

private:
    explicit ZombiesUfoRay(MinigameZombies* owner) : minigame(owner) {}
};
