/*
 * Plays a memory game from one clock, frameCount: two or three quarters are sounded and lit in
 * turn, then the shading lifts and taps count. Each call of advance moves the scenery and
 * particles first, then plays any sound that is due and sets the overlay of every quarter. A tap
 * is judged in holdTarget, which only records the outcome in sequencePosition, wrongQuarter and
 * the flash arrays; shadeQuarter turns that into shading when advance next runs. Input, brightness
 * and shading all take showingEnds as their boundary, so they change over together.
 */
#include "minigames/MinigameSimon.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
struct Quarter {
    ClickTarget target;
    engine::Color3B colour;
    int z;
    const char* sound;
};

// The index here is the quarter's number in targets, overlayLayers, the flash arrays and the drawn
// sequence, so the order must match in all of them. The z values let an upper quarter cover
// scenery that crosses its edge: the upper left one, at 4, hides the bridge (z 3) where it reaches
// left of x 39.
constexpr std::array<Quarter, MinigameSimon::QUARTERS> QUARTER_TABLE = {{
    {{.left = 0, .right = 39, .bottom = 0, .top = 45}, {39, 230, 137}, 0, "simon_three"},
    {{.left = 39, .right = 77, .bottom = 0, .top = 45}, {39, 93, 230}, 0, "simon_four"},
    {{.left = 0, .right = 39, .bottom = 45, .top = 90}, {235, 53, 40}, 4, "simon_one"},
    {{.left = 39, .right = 77, .bottom = 45, .top = 90}, {214, 230, 39}, 2, "simon_two"},
}};
constexpr float QUARTER_WIDTH = 38;
constexpr float QUARTER_HEIGHT = 45;
// Above the scenery and particles, so that an overlay darkens a whole quarter, yet below the
// frame.
constexpr int OVERLAY_Z = 9;
constexpr int FRAME_Z = 10;
constexpr int SCENE_Z = 1;
// The volcano stands in front of its rising lava; the train in front of its smoke.
constexpr int VOLCANO_Z = 5;
constexpr int TRAIN_Z = 3;

// The last cloud starts at y 60, behind the upper right quarter (z 2 against SCENE_Z), and sinks
// from there.
constexpr std::array<engine::Point, 4> CLOUD_POSITIONS = {{{53, 15}, {61, 29}, {36, 41}, {48, 60}}};
constexpr std::array<int, 6> BIRD_FLAPS = {0, 0, 1, 2, 2, 1};

// Each quarter of the sequence sounds this many frames after the one before.
constexpr int SOUND_SPACING = 20;
// Longer than SOUND_SPACING, so one quarter is still fading during the first nine frames of the
// next one's light. It is shorter than INPUT_DELAY, so the last light is out before input opens.
constexpr int LIGHT_FRAMES = 29;
// Input opens this long after the last sound, as the shading starts to lift.
constexpr int INPUT_DELAY = 35;
constexpr int UNSHADE_FRAMES = 20;
constexpr uint8_t SHADE_OPACITY = 232;
constexpr uint8_t FLASH_OPACITY = 192;
constexpr uint8_t BLACKOUT_OPACITY = 255;
constexpr int FLASH_FRAMES = 10;

constexpr engine::Point LAVA_SOURCE{17, 62};
constexpr int LAVA_BEHIND_Z = 4;
// Equal to VOLCANO_Z, so a falling drop shows in front by being ordered after the volcano, not by
// a higher z.
constexpr int LAVA_IN_FRONT_Z = 5;
constexpr float LAVA_FLOOR = 45;
constexpr int LAVA_PICTURES = 5;
constexpr engine::Point SMOKE_SOURCE{52, 66};
constexpr int SMOKE_Z = 2;
constexpr int SMOKE_PICTURES = 7;
constexpr engine::Point BUBBLE_SOURCE{23, 25};
constexpr int BUBBLE_Z = 0;
constexpr float BUBBLE_TOP = 40;

// Two ages to a picture: anything below 2 gives picture 0, age 9 gives 4, the last, and age 10
// gives 5, which marks the drop as finished.
int lavaPicture(const ParticleList::Particle& drop) {
    return std::max(drop.age / 2, 0);
}

// Four ages to a picture: age 27 gives 6, the last, and age 28 gives 7, which removes the puff.
int smokePicture(const ParticleList::Particle& puff) {
    return std::max(puff.age / 4, 0);
}
} // namespace

engine::RefPtr<MinigameSimon> MinigameSimon::make() {
    return makeMinigame<MinigameSimon>();
}

void MinigameSimon::setup() {
    succeeded = false;
    failed = false;
    addQuarters();
    addScenes();
    makeAnimation("simon_water", 1, 6, "simon_water");
    makeAnimation("simon_train", 1, 3, "simon_train");
    makeAnimation("simon_bird", 1, 3, "simon_bird");
    makeAnimation("simon_lava", 1, LAVA_PICTURES, "simon_lava");
    makeAnimation("simon_smoke", 1, SMOKE_PICTURES, "simon_smoke");
    makeAnimation("simon_bubble", 1, 2, "simon_bubble");
    // The countdown runs before the test, so zero here releases a bubble on the first frame.
    bubbleTimer = 0;
    chooseSequence();
    sequencePosition = 0;
    flashing.fill(false);
    wrongQuarter = -1;
}

void MinigameSimon::advance() {
    advanceAnimation();
    advanceVolcanoParticles();
    advanceTrainParticles();
    advanceWhaleParticles();
    advanceSequenceDisplay();
}

// Taps are ignored until the showing ends, and again after a win or a mistake. A sequence of two
// accepts them from frame 75, one of three from frame 95. The position test also keeps the lookup
// below inside the drawn part of the sequence.
void MinigameSimon::holdTarget(int target, int, int) {
    if (sequencePosition >= sequenceLength || frameCount <= showingEnds() || failed) {
        return;
    }
    int expected = sequence[static_cast<size_t>(sequencePosition)];
    if (target == expected) {
        playSfx(QUARTER_TABLE[static_cast<size_t>(target)].sound, false);
        // Stops the previous quarter's flicker, which may still be running, so that only the
        // latest tap flashes.
        flashing.fill(false);
        startFlash(target);
        ++sequencePosition;
        if (sequencePosition == sequenceLength) {
            succeeded = true;
            ending = true;
        }
        return;
    }
    playSfx(QUARTER_TABLE[static_cast<size_t>(expected)].sound, false);
    playSfx(QUARTER_TABLE[static_cast<size_t>(target)].sound, false);
    // Holds the quarter that was due, not the one tapped: the tapped one is blacked out with the
    // rest while the due one flickers.
    wrongQuarter = expected;
    startFlash(expected);
    succeeded = false;
    ending = true;
    failed = true;
}

void MinigameSimon::addQuarters() {
    for (size_t i = 0; i < QUARTERS; ++i) {
        const Quarter& quarter = QUARTER_TABLE[i];
        targets[i] = quarter.target;
        engine::Point corner{static_cast<float>(quarter.target.left),
                             static_cast<float>(quarter.target.bottom)};
        engine::RefPtr<engine::LayerColor> colour =
            engine::LayerColor::create({quarter.colour.r, quarter.colour.g, quarter.colour.b, 255},
                                       QUARTER_WIDTH, QUARTER_HEIGHT);
        colour->setPosition(corner);
        addChild(colour, quarter.z);
        // The child list keeps the layer alive once this pointer goes; overlayLayers only refers
        // to it. It stays hidden until shadeQuarter first sets it.
        engine::RefPtr<engine::LayerColor> overlay =
            engine::LayerColor::create({0, 0, 0, 0}, QUARTER_WIDTH, QUARTER_HEIGHT);
        overlay->setPosition(corner);
        overlay->setVisible(false);
        addChild(overlay, OVERLAY_Z);
        overlayLayers[i] = overlay.get();
    }
}

// The whale, bird and bridge keep these positions only until advanceAnimation sets them from
// frameCount, but the clouds are moved relative to where they start here.
void MinigameSimon::addScenes() {
    addSprite(this, "simon_frame", {0, 0}, FRAME_Z);
    whaleSprite = addSprite(this, "simon_whale", {36, 13}, SCENE_Z, {1, 0});
    waterSprite = addSprite(this, "simon_water1", {0, 42}, SCENE_Z, {0, 1});
    for (size_t i = 0; i < cloudSprites.size(); ++i) {
        std::string frame = "simon_cloud" + toString<int>(static_cast<int>(i % 3) + 1);
        cloudSprites[i] = addSprite(this, frame.c_str(), CLOUD_POSITIONS[i], SCENE_Z);
    }
    birdSprite = addSprite(this, "simon_bird1", {63, 30}, SCENE_Z);
    volcanoSprite = addSprite(this, "simon_volcano", {0, 47}, VOLCANO_Z);
    bridgeSprite = addSprite(this, "simon_bridge", {38, 47}, TRAIN_Z);
    trainSprite = addSprite(this, "simon_train1", {49, 55}, TRAIN_Z);
}

// Drawn without replacement, so no quarter comes twice.
void MinigameSimon::chooseSequence() {
    // Two or three, which must not exceed MAX_SEQUENCE, the size of the array.
    sequenceLength = randomInt(2) + 2;
    std::vector<int> unused = {0, 1, 2, 3};
    for (int i = 0; i < sequenceLength; ++i) {
        auto k = static_cast<std::ptrdiff_t>(randomInt(static_cast<int>(unused.size())));
        sequence[static_cast<size_t>(i)] = unused[static_cast<size_t>(k)];
        unused.erase(unused.begin() + k);
    }
}

void MinigameSimon::advanceAnimation() {
    int f = frameCount;
    animateSprite(waterSprite, "simon_water", (f / 3) % 6);
    animateSprite(trainSprite, "simon_train", (f / 3) % 3);
    // Slides from x 26 to 37 and jumps back every 12 frames, while the train keeps its place.
    bridgeSprite->setPosition(static_cast<float>(f % 12 + 26), 47);
    float angle = 0.1f * static_cast<float>(f);
    whaleSprite->setPosition(std::round(std::sin(angle)) + 37, std::round(std::cos(angle)) + 11);
    animateSprite(birdSprite, "simon_bird", BIRD_FLAPS[static_cast<size_t>((f / 4) % 6)]);
    birdSprite->setPosition(static_cast<float>(f / 10 + 43), static_cast<float>(f / 30 + 22));
    if (f % 10 == 0) {
        for (engine::Sprite* cloud : cloudSprites) {
            cloud->setPosition(cloud->position().x, cloud->position().y - 1);
        }
    }
}

// The eruption swells and ebbs; rising drops pass behind the volcano and
// falling ones in front of it.
void MinigameSimon::advanceVolcanoParticles() {
    // Swings between 0.4 and 1 about every 157 frames, so the two attempts yield from 0.8 to 2
    // drops a frame on average.
    float k = std::sin(0.04f * static_cast<float>(frameCount)) * 0.3f + 0.7f;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (randomFloat(0, 1) < k) {
            engine::Point velocity{randomFloat(-1, 1), randomFloat(3, 4)};
            Particle& drop =
                lavaParticles.spawn(this, "simon_lava1", LAVA_SOURCE, velocity, LAVA_BEHIND_Z);
            drop.age = randomInt(5) - 8;
        }
    }
    lavaParticles.step(lerp(0.5f, 0.3f, k));
    // Removing comes before drawing, so the picture number used below stays within 0 to 4.
    lavaParticles.removeIf([](const Particle& drop) {
        return drop.position.y < LAVA_FLOOR || lavaPicture(drop) >= LAVA_PICTURES;
    });
    // Newest first, so drops that turn in the same frame keep their drawing order.
    for (auto drop = lavaParticles.particles().rbegin(); drop != lavaParticles.particles().rend();
         ++drop) {
        if (drop->velocity.y < 0 && drop->sprite->zOrder() == LAVA_BEHIND_Z) {
            drop->sprite->setZOrder(LAVA_IN_FRONT_Z);
        }
        animateSprite(drop->sprite, "simon_lava", lavaPicture(*drop));
    }
}

// The engine puffs for most of each second and pauses briefly.
void MinigameSimon::advanceTrainParticles() {
    // Puffs are possible on 27 of every 30 frames, at one chance in three, so about nine appear in
    // that time.
    if (randomInt(3) == 0 && frameCount % 30 <= 26) {
        engine::Point velocity{randomFloat(0.2f, 0.4f), randomFloat(0.5f, 0.75f)};
        Particle& puff =
            smokeParticles.spawn(this, "simon_smoke1", SMOKE_SOURCE, velocity, SMOKE_Z);
        puff.age = randomInt(5) - 8;
    }
    smokeParticles.step();
    smokeParticles.removeIf(
        [](const Particle& puff) { return smokePicture(puff) >= SMOKE_PICTURES; });
    for (Particle& puff : smokeParticles) {
        animateSprite(puff.sprite, "simon_smoke", smokePicture(puff));
    }
}

void MinigameSimon::advanceWhaleParticles() {
    if (--bubbleTimer <= 0) {
        // The next bubble follows 10 to 12 frames later.
        bubbleTimer = randomInt(3) + 10;
        const char* frame = randomFloat(0, 1) > 0.5f ? "simon_bubble1" : "simon_bubble2";
        bubbleParticles.spawn(this, frame, BUBBLE_SOURCE, {randomFloat(-0.1f, 0.1f), 0.5f},
                              BUBBLE_Z);
    }
    bubbleParticles.step();
    bubbleParticles.removeIf([](const Particle& bubble) { return bubble.position.y > BUBBLE_TOP; });
}

void MinigameSimon::advanceSequenceDisplay() {
    // The index of the latest sound due, held within the sequence. Sounds fall on frames 20, 40
    // and 60; with a sequence of two, frame 60 is held at index 1, whose own frame was 40, so
    // nothing plays.
    int shown =
        std::min(std::max(0, (frameCount - SOUND_SPACING) / SOUND_SPACING), sequenceLength - 1);
    if (frameCount == SOUND_SPACING * (shown + 1)) {
        int quarter = sequence[static_cast<size_t>(shown)];
        playSfx(QUARTER_TABLE[static_cast<size_t>(quarter)].sound, false);
    }
    for (int quarter = 0; quarter < QUARTERS; ++quarter) {
        shadeQuarter(quarter);
    }
}

// A wrong tap blacks out all but the quarter that was due; a tapped
// quarter flickers; otherwise the sequence display decides.
void MinigameSimon::shadeQuarter(int quarter) {
    size_t i = static_cast<size_t>(quarter);
    engine::LayerColor* overlay = overlayLayers[i];
    if (wrongQuarter != -1 && wrongQuarter != quarter) {
        overlay->setOpacity(BLACKOUT_OPACITY);
        overlay->setVisible(true);
        return;
    }
    // The overlay shows on even counts only, giving five dark blinks in ten frames. Afterwards the
    // flag stays set, but the counter lets the quarter pass on to the tests below.
    if (flashing[i] && flashCounters[i] < FLASH_FRAMES) {
        ++flashCounters[i];
        overlay->setOpacity(FLASH_OPACITY);
        overlay->setVisible(flashCounters[i] % 2 == 0);
        return;
    }
    if (frameCount > showingEnds() + UNSHADE_FRAMES) {
        overlay->setVisible(false);
        return;
    }
    // An unlit quarter gets the full 232, a half-lit one 116.
    overlay->setOpacity(static_cast<uint8_t>(SHADE_OPACITY - SHADE_OPACITY * brightness(quarter)));
    overlay->setVisible(true);
}

// A quarter flares on the frame after its sound and fades over 29 frames;
// once input opens, every quarter brightens together.
float MinigameSimon::brightness(int quarter) const {
    int f = frameCount;
    // Runs from 0 on the first frame of input to 19/20 on the twentieth, after which shadeQuarter
    // hides the overlay.
    if (f > showingEnds()) {
        return inOut(static_cast<float>(f - showingEnds() - 1) / UNSHADE_FRAMES);
    }
    float lit = 0;
    // No quarter comes twice, so at most one entry can set the light.
    for (int j = 0; j < sequenceLength; ++j) {
        int soundFrame = SOUND_SPACING * (j + 1);
        if (sequence[static_cast<size_t>(j)] != quarter || f <= soundFrame ||
            f > soundFrame + LIGHT_FRAMES) {
            continue;
        }
        if (f == soundFrame + 1) {
            lit = 0.5f;
        } else if (f == soundFrame + 2) {
            lit = 0.9f;
        } else {
            // Three frames after the sound this is 1 - 0.01 = 0.99; after 29 frames it is down to
            // about 0.07.
            lit = 1 - square(static_cast<float>(f - soundFrame) / 30);
        }
    }
    return lit;
}

// One less than the first frame of input: three sounds give 60 + 35 - 1 = 94.
int MinigameSimon::showingEnds() const {
    return SOUND_SPACING * sequenceLength + INPUT_DELAY - 1;
}

// The counter must restart here, since setup clears only the flags.
void MinigameSimon::startFlash(int quarter) {
    flashing[static_cast<size_t>(quarter)] = true;
    flashCounters[static_cast<size_t>(quarter)] = 0;
}
