/*
 * Sets a rising sea against a finger holding an umbrella. In each frame advance asks
 * streamIsBlocked, then either blockStream cuts the stream short or letWaterRise lifts waterLevel.
 * The level never goes down, so once drown has run it runs in each later frame, and the win
 * granted in setup stays lost. The umbrella and the splash drops advance either way, while bubbles
 * move only from within drown.
 */
#include "minigames/MinigameIsland.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr float START_WATER_LEVEL = 20;
constexpr float WATER_RISE = 0.3f;
// From 20, at 0.3 a frame, about a hundred unblocked frames bring the sea past this.
constexpr float DROWNING_LEVEL = 50;
constexpr float STREAM_X = 13;
// The surface strip splashes up this far where the stream falls into it.
constexpr float STREAM_ABOVE_SURFACE = 9;
constexpr int WATER_SOUND_FIRST_FRAME = 4;
// The body of the sea lets the drowning man and his bubbles show through.
constexpr uint8_t SEA_OPACITY = 180;

// The umbrella catches the stream only inside this band, and no lower than
// this far under the surface.
constexpr int STREAM_BAND_LEFT = 2;
constexpr int STREAM_BAND_RIGHT = 32;
constexpr float UMBRELLA_DEPTH = 20;
constexpr int STREAM_MIDDLE = 17;
// The canopy is flat this far either side of its middle, then slopes down by a pixel a pixel.
constexpr int CANOPY_FLAT_HALF_WIDTH = 9;
constexpr int CANOPY_TOP = 28;
constexpr float UMBRELLA_ABOVE_FINGER = 18;
// Opened halfway at once, then fully; folded up frame by frame.
constexpr int UMBRELLA_PRESSED_FRAME = 3;
constexpr int UMBRELLA_LAST_FRAME = 5;

constexpr float DROP_X = 16;
constexpr float DROP_LIFT = 2;
constexpr float DROP_GRAVITY = 0.2f;
constexpr int DROP_FRAMES = 6;
constexpr float TWO_PI = 6.2831855f;

constexpr engine::Point GUY_START{48, 45};
constexpr float DROWNING_GUY_X = 46;
// The man floats up while he is deeper than this under the surface.
constexpr float GUY_FLOAT_DEPTH = 8;
constexpr float GUY_FLOAT_SPEED = 0.15f;
constexpr int BUBBLE_INTERVAL = 12;
// Bubbles rise only from a man at least this far under.
constexpr float BUBBLE_DEPTH = 10;
constexpr engine::Point BUBBLE_FROM_GUY{5, 10};

float frameHeight(const engine::Sprite* sprite) {
    return sprite->contentSize().height;
}
} // namespace

engine::RefPtr<MinigameIsland> MinigameIsland::make() {
    return makeMinigame<MinigameIsland>();
}

void MinigameIsland::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;

    addSprite(this, "island_bg", {0, 0}, 0);
    guySprite = addSprite(this, "island_guy1", GUY_START, 0);
    engine::Animation* drowning = makeAnimation("island_guy", 2, 4, "island_guy_drowning");
    std::vector<engine::RefPtr<engine::SpriteFrame>> waving = drowning->frames();
    // The pictures run 2, 3, 4 and then 3 again, so the movement swings back instead of jumping.
    // The % 4 in drown counts on these four entries.
    waving.push_back(waving[1]);
    engine::AnimationCache::shared().addAnimation(
        engine::Animation::create(waving, drowning->delayPerFrame()).get(), "island_guy_drowning");
    guyY = GUY_START.y;

    umbrellaSprite = addSprite(this, "island_umbrella1", {0, 0}, 0, {0.5f, 0.5f});
    makeAnimation("island_umbrella", 1, UMBRELLA_LAST_FRAME, "island_umbrella");
    // One past the last picture, so the first frame without a finger takes the hiding branch of
    // advanceUmbrella.
    umbrellaFrame = UMBRELLA_LAST_FRAME + 1;
    waterLevel = START_WATER_LEVEL;

    // The sea and the stream cover everything else that is in the water.
    waterFillSprite = addSprite(this, "island_water8", {0, 0}, 1);
    waterFillSprite->setScaleX(ScreenSizing::BOX_WIDTH / waterFillSprite->contentSize().width);
    waterFillSprite->setScaleY(waterLevel / frameHeight(waterFillSprite));
    waterFillSprite->setOpacity(SEA_OPACITY);
    waterSurfaceSprite = addSprite(this, "island_water1", {0, waterLevel}, 1);
    makeAnimation("island_water", 1, 6, "island_water_flowing");
    makeAnimation("island_water_stopped", 1, 6, "island_water_stopped");
    streamSprite =
        addSprite(this, "island_stream", {STREAM_X, waterLevel + STREAM_ABOVE_SURFACE}, 1);
    // Stretched to the height of the box, so the stream still reaches the top wherever its lower
    // end is put.
    streamSprite->setScaleY(ScreenSizing::BOX_HEIGHT / frameHeight(streamSprite));

    makeAnimation("island_particle", 1, DROP_FRAMES, "island_particle");
}

void MinigameIsland::advance() {
    if (streamIsBlocked()) {
        blockStream();
    } else {
        letWaterRise();
    }
    advanceUmbrella();
    advanceDrops();
    if (waterLevel > DROWNING_LEVEL) {
        drown();
    }
}

// Both edges are excluded, so x from 3 to 31 counts. The lowest useful height rises with the sea:
// above 0 at level 20, above 30 at level 50. The umbrella's picture plays no part, so even a
// half-open one stops the water.
bool MinigameIsland::streamIsBlocked() const {
    const ClickTarget& finger = targets[0];
    bool inTheBand = finger.lastX > STREAM_BAND_LEFT && finger.lastX < STREAM_BAND_RIGHT;
    bool aboveTheSea = static_cast<float>(finger.lastY) > waterLevel - UMBRELLA_DEPTH;
    return finger.held && inTheBand && aboveTheSea;
}

void MinigameIsland::blockStream() {
    const ClickTarget& finger = targets[0];
    int offCentre = std::abs(finger.lastX - STREAM_MIDDLE);
    // Within 9 pixels of the middle the stream ends 28 above the finger. At x = 31 the finger is
    // 14 off centre, which gives 28 + 9 - 14 = 23, the least the band allows.
    int gap = CANOPY_TOP;
    if (offCentre > CANOPY_FLAT_HALF_WIDTH) {
        gap = CANOPY_TOP + CANOPY_FLAT_HALF_WIDTH - offCentre;
    }
    animateSprite(waterSurfaceSprite, "island_water_stopped", frameCount / 2 % 6);
    auto streamEnd = static_cast<float>(finger.lastY + gap);
    streamSprite->setPosition(STREAM_X, streamEnd);
    stopSoundLoop("island_interrupt");
    addSplashDrop({DROP_X, streamEnd});
    addSplashDrop({DROP_X, streamEnd});
}

void MinigameIsland::addSplashDrop(engine::Point at) {
    // The random direction has length 1 and the lift adds 2, so a drop starts upward at 1 to 3
    // pixels a frame.
    float angle = randomFloat(0, TWO_PI);
    particles.spawn(this, "island_particle1", at, {std::cos(angle), std::sin(angle) + DROP_LIFT});
}

void MinigameIsland::letWaterRise() {
    waterLevel += WATER_RISE;
    // Only the drawing uses whole pixels; waterLevel keeps its fraction, or a rise of 0.3 would be
    // lost each time. 20.3, 20.6 and 20.9 draw at 20, and 21.2 at 21.
    auto level = static_cast<float>(static_cast<int>(waterLevel));
    waterSurfaceSprite->setPosition(0, level);
    streamSprite->setPosition(STREAM_X, level + STREAM_ABOVE_SURFACE);
    waterFillSprite->setScaleY(level / frameHeight(waterFillSprite));
    animateSprite(waterSurfaceSprite, "island_water_flowing", frameCount / 2 % 6);
    if (frameCount >= WATER_SOUND_FIRST_FRAME) {
        startSoundLoop("island_waterflow");
    }
}

void MinigameIsland::advanceUmbrella() {
    const ClickTarget& finger = targets[0];
    if (finger.held) {
        umbrellaSprite->setVisible(true);
        umbrellaSprite->setPosition(static_cast<float>(finger.lastX),
                                    static_cast<float>(finger.lastY) + UMBRELLA_ABOVE_FINGER);
        // From 6 a press gives 3, then 2, then 1, where it stays. Letting go shows 2 to 5 and
        // hides at 6. The counter runs on while hidden, and the upper limit brings it back to 3.
        umbrellaFrame = limit(umbrellaFrame - 1, 1, UMBRELLA_PRESSED_FRAME);
    } else if (++umbrellaFrame > UMBRELLA_LAST_FRAME) {
        umbrellaSprite->setVisible(false);
        return;
    }
    animateSprite(umbrellaSprite, "island_umbrella", umbrellaFrame - 1);
}

void MinigameIsland::advanceDrops() {
    particles.step(DROP_GRAVITY);
    // Drops go at age 12, before the loop below, so the picture index there stays at 5 or less.
    particles.removeIf([](const Particle& drop) { return drop.age / 2 >= DROP_FRAMES; });
    for (Particle& drop : particles) {
        animateSprite(drop.sprite, "island_particle", drop.age / 2);
    }
}

void MinigameIsland::drown() {
    animateSprite(guySprite, "island_guy_drowning", frameCount / 4 % 4);
    // He starts at 45, so he stays put until the sea reaches 53. He then rises at half its speed
    // and falls behind; blocking the stream lets him catch up.
    if (guyY <= waterLevel - GUY_FLOAT_DEPTH) {
        guyY += GUY_FLOAT_SPEED;
    }
    guySprite->setPosition(DROWNING_GUY_X, static_cast<float>(static_cast<int>(guyY)));
    succeeded = false;
    // Bubbles start 10 above him, so this depth makes a new one begin below the surface.
    if (frameCount % BUBBLE_INTERVAL == 0 && guyY < waterLevel - BUBBLE_DEPTH) {
        bubbles.push_back(addSprite(this, "island_bubble", guySprite->position() + BUBBLE_FROM_GUY,
                                    0, {0.5f, 0.5f}));
    }
    advanceBubbles();
}

void MinigameIsland::advanceBubbles() {
    // Backwards, so erasing leaves the indices still to visit unchanged. Bubbles climb 1 a frame
    // against the sea's 0.3, so they do reach the surface.
    for (auto i = bubbles.size(); i-- > 0;) {
        engine::Sprite* bubble = bubbles[i];
        auto wobble = static_cast<float>(randomInt(3) - 1);
        bubble->setPosition(bubble->position() + engine::Point{wobble, 1});
        if (bubble->position().y > waterLevel) {
            bubble->removeFromParent(true);
            bubbles.erase(bubbles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
