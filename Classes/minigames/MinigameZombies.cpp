/*
 * Moves the saucer, the zombies and an optional heart once a frame, with the bobbing, swaying and
 * walking pictures timed by the shared frameCount. Each frame first assumes the win, and a zombie
 * not yet dead withdraws it, so no count of survivors is kept. A zombie walks left, gathers lit
 * frames while the held finger is near its x, then plays its death animation and loses its sprite.
 * The ray node is only shown or hidden here; the hit test reads the finger's x directly.
 */
#include "minigames/MinigameZombies.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
constexpr engine::Point UFO_POSITION{16, 62};
constexpr float UFO_BOB_HEIGHT = 2;
constexpr float UFO_BOB_SPEED = 0.2f;
constexpr float GROUND_Y = 14;

constexpr float FIRST_ZOMBIE_X = 60;
constexpr float ZOMBIE_SPACING = 30;
constexpr int ZOMBIE_X_SPREAD = 10;
constexpr float ZOMBIE_SPEED = 0.7f;
constexpr int WALKING_SPRITE_OFFSET = 15;
// The death frames are wider, so they sit further left to stay over the same feet.
constexpr int DYING_SPRITE_OFFSET = 18;
// Either side of the finger, in whole pixels.
constexpr float RAY_REACH = 15;
constexpr int LIT_FRAMES_TO_KILL = 6;
constexpr int DEATH_ANIMATION_FRAMES = 8;

constexpr float HEART_TOP = 90;
constexpr float HEART_SWAY = 3;
constexpr float HEART_SWAY_SPEED = 0.1f;
constexpr int HEART_SINK_FRAMES_PER_PIXEL = 5;
// The heart shows only once it has drifted this far down into the box.
constexpr float HEART_VISIBLE_BELOW = 80;

// Drops the fraction toward zero, so 1.9 becomes 1 and -1.9 becomes -1. Sprites land on whole
// pixels while the values behind them keep their fractions.
float truncated(float value) {
    return static_cast<float>(static_cast<int>(value));
}
} // namespace

engine::RefPtr<MinigameZombies> MinigameZombies::make() {
    return makeMinigame<MinigameZombies>();
}

bool MinigameZombies::add1Up() {
    oneUpSprite = addSprite(this, "zombies_1up", {10, HEART_TOP});
    // Only the centre of the sway is chosen here; advanceHeart sets the sprite's real position
    // each frame.
    oneUpX = randomInt(2) == 0 ? 10 : 20;
    return true;
}

void MinigameZombies::setup() {
    targets[0] = FULL_CLICK_TARGET;
    drawsOffscreen = true;

    addSprite(this, "zombies_bg", {0, 0}, -1);
    // Added before the saucer, so that the saucer covers the top of the ray.
    engine::RefPtr<ZombiesUfoRay> newRay = ZombiesUfoRay::create(this);
    addChild(newRay);
    ray = newRay.get();
    ufoSprite = addSprite(this, "zombies_ufo0", UFO_POSITION);

    makeAnimation("zombies_ufo", 0, 0, "zombies_ufo_inactive");
    makeAnimation("zombies_ufo", 1, 6, "zombies_ufo_active");
    makeAnimation("zombies_zombie_normal", 1, 6, "zombies_zombie_normal");
    makeAnimation("zombies_zombie_lit", 1, 6, "zombies_zombie_lit");
    makeAnimation("zombies_zombie_death", 1, 4, "zombies_zombie_death");

    for (size_t i = 0; i < zombies.size(); ++i) {
        Zombie& zombie = zombies[i];
        // The spread adds 0 to 9, so the first zombie starts at 60 to 69 and the last at 150 to
        // 159. As the spread is smaller than the spacing, neighbours start at least 21 pixels
        // apart and stay in order.
        zombie.x = static_cast<float>(randomInt(ZOMBIE_X_SPREAD)) + FIRST_ZOMBIE_X +
                   ZOMBIE_SPACING * static_cast<float>(i);
        zombie.sprite = addSprite(this, "zombies_zombie_normal1", {zombie.x, GROUND_Y});
        zombie.dead = false;
        zombie.deathFrames = 0;
        zombie.litFrames = 0;
    }
}

void MinigameZombies::advance() {
    advanceUfo();
    // Any zombie still walking takes these back.
    ending = true;
    // A zombie killed in this frame has already withdrawn the win, so it comes one frame after the
    // last kill, without waiting for the death animation.
    succeeded = true;
    for (Zombie& zombie : zombies) {
        if (zombie.dead) {
            advanceDeadZombie(zombie);
        } else {
            advanceLivingZombie(zombie);
        }
    }
    advanceHeart();
}

void MinigameZombies::advanceUfo() {
    auto f = static_cast<float>(frameCount);
    ufoSprite->setPosition(UFO_POSITION.x, truncated(UFO_BOB_HEIGHT * std::sin(UFO_BOB_SPEED * f)) +
                                               UFO_POSITION.y);
    if (targets[0].held) {
        // Six pictures of two frames each, repeating every 12 frames.
        animateSprite(ufoSprite, "zombies_ufo_active", frameCount / 2 % 6);
        ray->setVisible(true);
        startSoundLoop("zombies_ray");
    } else {
        animateSprite(ufoSprite, "zombies_ufo_inactive", 0);
        ray->setVisible(false);
        stopSoundLoop("");
    }
}

void MinigameZombies::advanceDeadZombie(Zombie& zombie) {
    // The sprite goes on the call after the eighth death frame; the null check lets later frames
    // pass through harmlessly.
    if (zombie.deathFrames >= DEATH_ANIMATION_FRAMES) {
        if (zombie.sprite) {
            zombie.sprite->removeFromParent(true);
            zombie.sprite = nullptr;
        }
        return;
    }
    zombie.sprite->setPosition(truncated(zombie.x) - DYING_SPRITE_OFFSET, GROUND_Y);
    // Death frames 0 to 7 halve to pictures 0 to 3, the four pictures of the animation.
    animateSprite(zombie.sprite, "zombies_zombie_death", zombie.deathFrames / 2);
    ++zombie.deathFrames;
}

void MinigameZombies::advanceLivingZombie(Zombie& zombie) {
    ending = false;
    succeeded = false;
    zombie.x -= ZOMBIE_SPEED;
    zombie.sprite->setPosition(truncated(zombie.x) - WALKING_SPRITE_OFFSET, GROUND_Y);
    const ClickTarget& finger = targets[0];
    // Exactly 15 pixels away is already outside the ray.
    bool lit = finger.held && std::fabs(zombie.x - static_cast<float>(finger.lastX)) < RAY_REACH;
    if (!lit) {
        animateSprite(zombie.sprite, "zombies_zombie_normal", frameCount / 6 % 6);
        return;
    }
    // Uses the same picture number as the normal walk, so stepping in or out of the ray does not
    // break the stride.
    animateSprite(zombie.sprite, "zombies_zombie_lit", frameCount / 6 % 6);
    // The seventh lit frame kills. The count is not reset when the ray moves off, so short touches
    // add up.
    if (++zombie.litFrames > LIT_FRAMES_TO_KILL) {
        zombie.dead = true;
        playSfx("zombies_kill", false);
    }
}

void MinigameZombies::advanceHeart() {
    if (!oneUpSprite) {
        return;
    }
    auto f = static_cast<float>(frameCount);
    // Whole-number division sinks the heart one pixel every 5 frames: it first shows at frame 55,
    // when y is 79.
    float y = HEART_TOP - static_cast<float>(frameCount / HEART_SINK_FRAMES_PER_PIXEL);
    oneUpSprite->setPosition(oneUpX + HEART_SWAY * std::sin(HEART_SWAY_SPEED * f), y);
    oneUpSprite->setVisible(y < HEART_VISIBLE_BELOW);
}
