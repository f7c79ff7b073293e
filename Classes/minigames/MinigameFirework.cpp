/*
 * Runs a swipe-to-launch rocket as a small timeline driven by one frame counter. The touch
 * handlers add up vertical finger movement until it is enough to launch, which settles the win and
 * starts the counter. From then on the frame step moves through climb, bang and burst, and the
 * ending follows once the sparks have had time to fade. Sparks live in four groups that are
 * stepped every frame after the launch logic, so a spark moves in the same frame it is spawned.
 */
#include "minigames/MinigameFirework.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>

namespace {
// An upward swipe longer than this lights the rocket.
constexpr int LAUNCH_SWIPE = 25;

constexpr engine::Point ROCKET_START{12, 4};
constexpr int ROCKET_Z = 3;
// Rocket pictures: standing, flying, bursting.
constexpr int ROCKET_FLYING = 1;
constexpr int ROCKET_BURSTING = 2;

// Frames counted from the launch.
constexpr int CLIMB_FRAMES = 19;
constexpr int BANG_FRAME = 20;
constexpr int BURST_FRAME = 21;
// The ending is set on frame 41. A highlight spawned on frame 21 at age -5 has passed the last
// spark age by then, so the burst is not cut short.
constexpr int LAST_FRAME_BEFORE_ENDING = 40;

constexpr float CLIMB_STEP = 6;
// Above this height the rocket stays in the picture and the sky scrolls past it instead.
constexpr float ROCKET_CEILING = 50;

// Trail sparks pour out of the rocket's nozzle, behind its body.
constexpr engine::Point NOZZLE{3, 10};
constexpr int TRAIL_SPARKS_PER_FRAME = 10;
constexpr int TRAIL_DARK_SPARKS_PER_FRAME = 8;
constexpr float TRAIL_SIDEWAYS = 0.5f;
constexpr float TRAIL_FASTEST_FALL = -5;
constexpr int TRAIL_AGE_SPREAD = 3;

constexpr engine::Point BURST_CENTRE{3, 13};
constexpr int BURST_RAYS = 12;
constexpr float BURST_FIRST_DEGREES = 10;
constexpr float BURST_DEGREES_APART = 30;
constexpr float BURST_SPEED = 2.5f;
constexpr float BURST_DAMPING = 0.9f;
// Each ray: one fast highlight that shows late, and dark sparks scattered about it.
constexpr float HIGHLIGHT_SPEEDUP = 1.5f;
// A negative age holds the spark on its first picture, because advanceSparks clamps the picture
// index to 0, and it lengthens the spark's life by the same number of frames.
constexpr int HIGHLIGHT_AGE = -5;
constexpr int DARK_SPARKS_PER_RAY = 3;
constexpr float BURST_SCATTER = 0.3f;
constexpr float RADIANS_PER_DEGREE = 3.14159265f / 180;

// A spark shows each picture for 3 frames and is gone once older than 14.
constexpr int SPARK_PICTURE_FRAMES = 3;
constexpr int SPARK_LAST_AGE = 14;
constexpr int SPARK_PICTURES = 5;
constexpr int DARK_Z = 1;
constexpr int LIGHT_Z = 2;

// Inside the sky, above the box until the sky has scrolled down.
constexpr engine::Point HEART_START{60, 110};
constexpr float HEART_RIGHTMOST = 67;
constexpr int HEART_DRIFT_FRAMES = 3;
constexpr float HEART_HEIGHT = 100;
constexpr float HEART_BOB = 3;
// Radians per frame.
constexpr float HEART_BOB_RATE = 0.1f;

// The first frame's name is the animation's name plus "1", so it has to match the numbered
// pictures that setup registers with makeAnimation.
MinigameFirework::SparkGroup sparkGroup(const std::string& animation, int z, float damping,
                                        int mostAlive) {
    MinigameFirework::SparkGroup group{animation, animation + "1", z, damping};
    // Every spark is spawned without the list growing under it.
    group.sparks.particles().reserve(static_cast<size_t>(mostAlive));
    return group;
}
} // namespace

engine::RefPtr<MinigameFirework> MinigameFirework::make() {
    return makeMinigame<MinigameFirework>();
}

bool MinigameFirework::add1Up() {
    oneUpSprite = addSprite(this, "firework_1up", HEART_START);
    return true;
}

void MinigameFirework::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    launched = false;

    addSprite(this, "firework_bg1", {0, 0});
    sky = addSprite(this, "firework_bg2", {0, 0});
    if (oneUpSprite) {
        // The local reference keeps the heart alive while it has no parent. As a child of the sky
        // it scrolls down with it during the climb.
        engine::RefPtr<engine::Sprite> heart(oneUpSprite);
        heart->removeFromParent(false);
        sky->addChild(heart);
    }
    rocket = addSprite(this, "firework_firework1", ROCKET_START, ROCKET_Z);

    makeAnimation("firework_firework", 1, 3, "firework_firework");
    makeAnimation("firework_particle_light", 1, SPARK_PICTURES, "firework_particle_light");
    makeAnimation("firework_particle_dark", 1, SPARK_PICTURES, "firework_particle_dark");
    // Ages 0 to 14 make 15 frames, so the dark trail needs room for 8 x 15 = 120 sparks and the
    // light trail for 2 x 15 = 30. The burst happens once, so its groups need only 12 and 36.
    constexpr int SPARK_LIFE = SPARK_LAST_AGE + 1;
    trailDark =
        sparkGroup("firework_particle_dark", DARK_Z, 1, TRAIL_DARK_SPARKS_PER_FRAME * SPARK_LIFE);
    trailLight = sparkGroup("firework_particle_light", LIGHT_Z, 1,
                            (TRAIL_SPARKS_PER_FRAME - TRAIL_DARK_SPARKS_PER_FRAME) * SPARK_LIFE);
    burstLight = sparkGroup("firework_particle_light", LIGHT_Z, BURST_DAMPING, BURST_RAYS);
    burstDark = sparkGroup("firework_particle_dark", DARK_Z, BURST_DAMPING,
                           BURST_RAYS * DARK_SPARKS_PER_RAY);
}

void MinigameFirework::advance() {
    if (launched) {
        // Incrementing first makes the first launch frame number 1, so the climb gets exactly 19
        // steps.
        advanceLaunch(++framesSinceLaunch);
    }
    for (SparkGroup* group : sparkGroups()) {
        advanceSparks(*group);
    }
}

// Each new touch starts a new swipe.
void MinigameFirework::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    swipeTotal = 0;
}

void MinigameFirework::moveTarget(int /*target*/, int /*x*/, int /*y*/) {
    // Moves of 10, 10, -4 and 10 add up to 26 and launch the rocket; a total of exactly 25 does
    // not. The launched check stops a longer swipe from restarting the counter.
    swipeTotal += targets[0].dy;
    if (swipeTotal > LAUNCH_SWIPE && !launched) {
        launch();
    }
}

size_t MinigameFirework::sparkCount() const {
    return trailDark.sparks.size() + trailLight.sparks.size() + burstLight.sparks.size() +
           burstDark.sparks.size();
}

std::array<MinigameFirework::SparkGroup*, 4> MinigameFirework::sparkGroups() {
    return {&trailDark, &trailLight, &burstLight, &burstDark};
}

void MinigameFirework::launch() {
    launched = true;
    animateSprite(rocket, "firework_firework", ROCKET_FLYING);
    succeeded = true;
    framesSinceLaunch = 0;
    playSfx("firework_whizz", false);
}

void MinigameFirework::advanceLaunch(int n) {
    if (n <= CLIMB_FRAMES) {
        climb();
    } else if (n == BANG_FRAME) {
        bang();
    } else if (n == BURST_FRAME) {
        burst();
    }
    if (n > LAST_FRAME_BEFORE_ENDING) {
        ending = true;
    }
    floatHeart(n);
}

void MinigameFirework::climb() {
    // From y 4 the rocket rises 6 a frame and reaches 52 after 8 frames. The other 11 climbing
    // frames lower the sky by 66 pixels instead.
    if (rocket->position().y > ROCKET_CEILING) {
        sky->setPosition(sky->position() - engine::Point{0, CLIMB_STEP});
    } else {
        rocket->setPosition(rocket->position() + engine::Point{0, CLIMB_STEP});
    }
    // Taken after the move, so the sparks start at the rocket's new place.
    engine::Point nozzle = rocket->position() + NOZZLE;
    for (int i = 0; i < TRAIL_SPARKS_PER_FRAME; ++i) {
        float sideways = randomFloat(-TRAIL_SIDEWAYS, TRAIL_SIDEWAYS);
        float down = randomFloat(TRAIL_FASTEST_FALL, 0);
        // The first 8 sparks of each frame are dark and the last 2 light.
        SparkGroup& group = i < TRAIL_DARK_SPARKS_PER_FRAME ? trailDark : trailLight;
        spawnSpark(group, nozzle, {sideways, down}, randomInt(TRAIL_AGE_SPREAD));
    }
}

void MinigameFirework::bang() {
    animateSprite(rocket, "firework_firework", ROCKET_BURSTING);
    playSfx("firework_bang", false);
}

void MinigameFirework::burst() {
    rocket->setVisible(false);
    engine::Point centre = rocket->position() + BURST_CENTRE;
    for (int ray = 0; ray < BURST_RAYS; ++ray) {
        // Twelve rays 30 degrees apart fill the circle, from 10 to 340 degrees.
        float degrees = BURST_FIRST_DEGREES + static_cast<float>(ray) * BURST_DEGREES_APART;
        float radians = degrees * RADIANS_PER_DEGREE;
        engine::Point velocity{BURST_SPEED * std::cos(radians), BURST_SPEED * std::sin(radians)};
        spawnSpark(burstLight, centre, velocity * HIGHLIGHT_SPEEDUP, HIGHLIGHT_AGE);
        for (int i = 0; i < DARK_SPARKS_PER_RAY; ++i) {
            float scatterX = randomFloat(-BURST_SCATTER, BURST_SCATTER);
            float scatterY = randomFloat(-BURST_SCATTER, BURST_SCATTER);
            spawnSpark(burstDark, centre, velocity + engine::Point{scatterX, scatterY}, 0);
        }
    }
}

// The heart drifts left a pixel every three frames, bobbing, in the part of
// the sky that has scrolled into the box.
void MinigameFirework::floatHeart(int n) {
    if (!oneUpSprite) {
        return;
    }
    // The integer division comes before the cast so that the heart moves in whole pixels: frame 41
    // gives a drift of 13 and an x of 54.
    auto drift = static_cast<float>(n / HEART_DRIFT_FRAMES);
    float bob = HEART_BOB * std::sin(HEART_BOB_RATE * static_cast<float>(n));
    oneUpSprite->setPosition(HEART_RIGHTMOST - drift, bob + HEART_HEIGHT);
}

void MinigameFirework::spawnSpark(SparkGroup& group, engine::Point at, engine::Point velocity,
                                  int age) {
    FireworkSpark& spark =
        group.sparks.spawn(this, group.firstFrame.c_str(), at, velocity, group.z);
    spark.age = age;
}

void MinigameFirework::advanceSparks(SparkGroup& group) {
    for (FireworkSpark& spark : group.sparks) {
        spark.velocity = spark.velocity * group.damping;
    }
    group.sparks.step();
    // Old sparks must go before the pictures are chosen: age 14 gives index 4, the last of five,
    // while age 15 would give 5.
    group.sparks.removeIf([](const FireworkSpark& spark) { return spark.age > SPARK_LAST_AGE; });
    for (FireworkSpark& spark : group.sparks) {
        animateSprite(spark.sprite, group.animation, std::max(spark.age / SPARK_PICTURE_FRAMES, 0));
    }
}
