/*
 * Keeps a list of moving sprites: spawn adds one, step moves them all by one frame, and removeIf
 * takes out those its caller's test picks. Nothing expires by itself; step only counts each
 * particle's age, which such a test can read.
 */
#include "minigames/ParticleList.h"

#include "common/Helpers.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

ParticleList::Particle& ParticleList::spawn(engine::Node* parent, const char* frame,
                                            engine::Point position, engine::Point velocity, int z,
                                            float spin, engine::Point anchor) {
    Particle particle;
    particle.sprite = addSprite(parent, frame, position, z, anchor);
    particle.position = position;
    particle.velocity = velocity;
    particle.spin = spin;
    place(particle);
    particles_.push_back(particle);
    // Refers to the entry inside the list, so use it at once: a later spawn or removal may move
    // it.
    return particles_.back();
}

void ParticleList::step(float gravity) {
    for (Particle& particle : particles_) {
        // With gravity 0.5 and upward speed 4, falling first moves the particle 3.5 this frame;
        // the other order moves it 4.
        if (motion_ == Motion::FallThenMove) {
            particle.velocity.y -= gravity;
            particle.position += particle.velocity;
        } else {
            particle.position += particle.velocity;
            particle.velocity.y -= gravity;
        }
        if (particle.spin != 0) {
            particle.sprite->setRotation(particle.sprite->rotation() + particle.spin);
        }
        place(particle);
        ++particle.age;
    }
}

void ParticleList::removeIf(const std::function<bool(const Particle&)>& expired) {
    // Partitioning keeps the expired entries intact behind the survivors, so their sprites can
    // still be detached before the erase.
    auto gone = std::stable_partition(particles_.begin(), particles_.end(),
                                      [&](const Particle& p) { return !expired(p); });
    for (auto it = gone; it != particles_.end(); ++it) {
        it->sprite->removeFromParent(true);
    }
    particles_.erase(gone, particles_.end());
}

void ParticleList::clear() {
    removeIf([](const Particle&) { return true; });
}

void ParticleList::place(const Particle& particle) const {
    engine::Point at = particle.position;
    if (snapToPixels_) {
        // Only the drawn position is rounded; the particle keeps its fraction, so slow movement
        // still adds up.
        at = {std::floor(at.x), std::floor(at.y)};
    }
    particle.sprite->setPosition(at);
}
