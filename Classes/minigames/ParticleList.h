#pragma once

#include "engine/Geometry.h"

#include <functional>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Short-lived sprites a minigame throws about: sparks, drops, dirt, smoke.
// Each particle's sprite is a child of the node it was spawned into; the
// list moves them and removes them (with clean-up) when they expire.
class ParticleList {
public:
    struct Particle {
        engine::Sprite* sprite = nullptr;
        // Exact; the sprite stands here, or at its floor when the list snaps to pixels.
        engine::Point position;
        // Pixels per game frame.
        engine::Point velocity;
        // Degrees clockwise per game frame.
        float spin = 0;
        // Game frames since it was spawned (may start negative to stagger a group).
        int age = 0;
    };

    // Which comes first in a frame: gravity changing the velocity, or the
    // move by the velocity. A minigame keeps the order its throws were tuned with.
    enum class Motion { FallThenMove, MoveThenFall };

    // With `snapToPixels` the sprites stand on whole pixels, as pixel art should
    // when it moves slowly.
    explicit ParticleList(bool snapToPixels = false, Motion motion = Motion::FallThenMove)
        : snapToPixels_(snapToPixels), motion_(motion) {}

    // A sprite of the cached frame, anchored at its centre unless told, added to `parent` at `z`.
    Particle& spawn(engine::Node* parent, const char* frame, engine::Point position,
                    engine::Point velocity, int z = 0, float spin = 0,
                    engine::Point anchor = {0.5f, 0.5f});
    // One game frame for every particle: gravity pulls the velocity down
    // (y up) and the position moves by it, in the list's order; the sprite
    // turns by its spin and follows, and the age grows by one.
    void step(float gravity = 0);
    // Removes, with its sprite, every particle for which `expired` is true.
    void removeIf(const std::function<bool(const Particle&)>& expired);
    // Removes every particle and its sprite.
    void clear();

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    auto begin() { return particles_.begin(); }
    auto end() { return particles_.end(); }
    auto begin() const { return particles_.begin(); }
    auto end() const { return particles_.end(); }
    size_t size() const { return particles_.size(); }
    bool empty() const { return particles_.empty(); }

private:
    void place(const Particle& particle) const;

    std::vector<Particle> particles_;
    bool snapToPixels_;
    Motion motion_;
};
