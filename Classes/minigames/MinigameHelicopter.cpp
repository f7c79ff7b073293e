/*
 * Builds a random tunnel once, then moves the helicopter right through it by a pixel a frame while
 * the node holding both moves left as much, so the helicopter keeps its place across the screen.
 * The tunnel heights are shared: generateTunnel writes them, the tiles are laid from them and the
 * crash test interpolates between them. Each frame flies first, because the crash test, trail,
 * culling and heart pickup use the new position. After a crash only the blinking runs, until it
 * terminates the game.
 */
#include "minigames/MinigameHelicopter.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <string>
#include <utility>

namespace {
constexpr engine::Color4B ROCK_COLOUR{20, 107, 17, 255};

constexpr int START_CEILING = 74;
constexpr int START_FLOOR = 16;
constexpr int SLOPE = 4;
// Narrower than this the tunnel always opens up; up to the wide limit it
// opens up now and then.
constexpr int NARROW_GAP = 24;
constexpr int WIDE_GAP = 47;
constexpr int CEILING_LIMIT = 90;
constexpr int FLOOR_LIMIT = 0;
constexpr int HEART_COLUMN = 20;

constexpr engine::Point START_POSITION{20, 40};
// Sink speeds are positive downwards, so the flight opens with a climb of 1.4 pixels a frame.
constexpr float START_SINK_SPEED = -1.4f;
constexpr float STEADY_CLIMB_LIMIT = -1;
constexpr float CLIMB_LIMIT_EASING = 0.1f;
constexpr float LIFT = 0.07f;
constexpr float MAX_SINK_SPEED = 1;
// Given once per press, on top of LIFT for each held frame. It is worth more than eight frames of
// LIFT, so even a short tap shows.
constexpr float KICK = 0.6f;
// The helicopter may dip this far into the floor's slope without crashing.
constexpr float FLOOR_TOLERANCE = 3;

constexpr std::array<int, 8> ROTOR_FRAMES = {1, 2, 1, 3, 1, 4, 1, 5};
constexpr int ROTOR_STEPS_PER_FRAME = 3;
constexpr int TRAIL_PERIOD = 6;
constexpr float TRAIL_LEFT_MARGIN = -2;
constexpr float HEART_REACH_X = 7;
constexpr float HEART_REACH_Y = 5;

constexpr int BLINK_PERIOD = 4;
constexpr int CRASH_FRAMES = 40;
} // namespace

engine::RefPtr<MinigameHelicopter> MinigameHelicopter::make() {
    return makeMinigame<MinigameHelicopter>();
}

// Setup places the heart inside the tunnel.
bool MinigameHelicopter::add1Up() {
    oneUpSprite = addSprite(this, "heli_1up", {0, 0});
    oneUpByTouch = false;
    return true;
}

void MinigameHelicopter::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    crashFrames = 0;

    engine::RefPtr<engine::Node> scroller = engine::Node::create();
    addChild(scroller);
    scrollNode = scroller.get();
    addChild(
        engine::LayerColor::create(ROCK_COLOUR, ScreenSizing::BOX_WIDTH, ScreenSizing::BOX_HEIGHT),
        -1);

    Slopes slopes = generateTunnel();
    for (int i = 0; i < COLUMNS; ++i) {
        addColumn(i, slopes.ceilingUp[static_cast<size_t>(i)],
                  slopes.floorUp[static_cast<size_t>(i)]);
    }

    helicopter = addSprite(scrollNode, "heli_helicopter_frame1", START_POSITION, 2, {0.5f, 0.5f});
    helicopter->setBlendMode(engine::BlendMode::Additive);
    heliPosition = START_POSITION;
    sinkSpeed = START_SINK_SPEED;
    sinkSpeedFloor = START_SINK_SPEED;
    rotorCounter = 0;

    cover = addSprite(this, "heli_cover", {0, 0});
    cover->setFlipX(countdownOnLeft);
    cover->setVisible(false);
}

void MinigameHelicopter::advance() {
    if (!succeeded) {
        blink();
        return;
    }
    spinRotor();
    fly();
    if (touchesRock()) {
        succeeded = false;
        playSfx("helicopter_explode", false);
    }
    leaveTrail();
    cullTunnel();
    if (oneUpSprite) {
        engine::Point offset = helicopter->position() - oneUpSprite->position();
        if (std::fabs(offset.x) <= HEART_REACH_X && std::fabs(offset.y) <= HEART_REACH_Y) {
            oneUpCollected = true;
        }
    }
}

void MinigameHelicopter::holdTarget(int, int, int) {
    if (!succeeded) {
        return;
    }
    sinkSpeed -= KICK;
    startSoundLoop("helicopter_chopping");
    cover->setVisible(true);
}

// Does not check succeeded, so lifting the finger after a crash still ends the loop and hides the
// cover.
void MinigameHelicopter::releaseTarget(int) {
    stopSoundLoop("helicopter_chop_end");
    cover->setVisible(false);
}

// Each column continues the last one up or down by one slope; now and then
// a side turns, the tunnel opens up when it gets narrow, and neither side
// leaves the box.
MinigameHelicopter::Slopes MinigameHelicopter::generateTunnel() {
    Slopes slopes;
    bool ceilingUp = true;
    bool floorUp = false;
    ceilingHeights[0] = START_CEILING;
    floorHeights[0] = START_FLOOR;
    slopes.ceilingUp[0] = ceilingUp;
    slopes.floorUp[0] = floorUp;
    for (size_t i = 1; i < COLUMNS; ++i) {
        // Trial heights, with both sides going on as before; the real ones are worked out below
        // once the directions are settled.
        int ceiling = ceilingHeights[i - 1] + (ceilingUp ? SLOPE : -SLOPE);
        int floor = floorHeights[i - 1] + (floorUp ? SLOPE : -SLOPE);
        int turn = randomInt(4);
        if (turn == 0) {
            ceilingUp = !ceilingUp;
        } else if (turn == 1) {
            floorUp = !floorUp;
        }
        int gap = ceiling - floor;
        // Overrides the random turn. With the ceiling falling from 62 and the floor rising from
        // 32, the trial gives 58 and 36, a gap of 22, so the sides part to 66 and 28 instead. For
        // gaps from 24 to 47 this happens one time in three.
        if (gap < NARROW_GAP || (gap <= WIDE_GAP && randomInt(6) > 3)) {
            ceilingUp = true;
            floorUp = false;
        }
        // The limits come last so that they win over the widening. A ceiling rising from 86 has a
        // trial height of 90 and turns back to 82; a floor falling from 4 likewise returns to 8.
        if (ceiling >= CEILING_LIMIT) {
            ceilingUp = false;
        }
        if (floor <= FLOOR_LIMIT) {
            floorUp = true;
        }
        ceilingHeights[i] = ceilingHeights[i - 1] + (ceilingUp ? SLOPE : -SLOPE);
        floorHeights[i] = floorHeights[i - 1] + (floorUp ? SLOPE : -SLOPE);
        slopes.ceilingUp[i] = ceilingUp;
        slopes.floorUp[i] = floorUp;
    }
    return slopes;
}

// A ceiling tile, a floor tile (both the one sloped tile, flipped to fit)
// and the strip of open air between them.
void MinigameHelicopter::addColumn(int column, bool ceilingUp, bool floorUp) {
    auto i = static_cast<size_t>(column);
    auto left = static_cast<float>(column * COLUMN_WIDTH);
    auto right = left + COLUMN_WIDTH;
    auto ceiling = static_cast<float>(ceilingHeights[i]);
    auto floor = static_cast<float>(floorHeights[i]);
    // Both y values are the lower end of the column's slope. A mirrored tile grows left from its
    // anchor, so it is pinned at the right edge: in column 3, x 24 to 32, a ceiling rising to 78
    // is pinned at 32, 74.
    engine::Point ceilingAt =
        ceilingUp ? engine::Point{right, ceiling - SLOPE} : engine::Point{left, ceiling};
    engine::Point floorAt =
        floorUp ? engine::Point{left, floor - SLOPE} : engine::Point{right, floor};
    addTunnelSprite("heli_ground", {0, 1}, ceilingAt, ceilingUp ? -1 : 1, -1);
    addTunnelSprite("heli_ground", {0, 1}, floorAt, floorUp ? 1 : -1, 1);

    engine::SpriteFrame* air = engine::SpriteFrameCache::shared().spriteFrameByName("heli_bg");
    float airHeight = air ? air->rect().size.height : 1;
    addTunnelSprite("heli_bg", {0, 0}, {left, floorAt.y}, 1, (ceilingAt.y - floorAt.y) / airHeight);

    if (column == HEART_COLUMN && oneUpSprite) {
        // This reference holds the heart while it has no parent. Under scrollNode it scrolls with
        // the cave and shares the helicopter's coordinates, which the pickup test in advance
        // relies on.
        engine::RefPtr<engine::Sprite> heart(oneUpSprite);
        heart->removeFromParent(false);
        heart->setPosition(left, (ceilingAt.y + floorAt.y) / 2);
        scrollNode->addChild(heart, 1);
    }
}

void MinigameHelicopter::addTunnelSprite(const char* frame, engine::Point anchor,
                                         engine::Point position, float scaleX, float scaleY) {
    engine::Sprite* sprite = addSprite(scrollNode, frame, position, 0, anchor);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    tunnelSprites.push_back(sprite);
}

// The blade turns three times as fast while climbing.
void MinigameHelicopter::spinRotor() {
    rotorCounter += targets[0].held ? ROTOR_STEPS_PER_FRAME : 1;
    // Counts 3 to 5 give entry 1, 6 to 8 entry 2, and so on round the table, so a held finger
    // moves on one entry every frame.
    int frame = ROTOR_FRAMES[static_cast<size_t>(rotorCounter / ROTOR_STEPS_PER_FRAME) %
                             ROTOR_FRAMES.size()];
    engine::SpriteFrame* picture = engine::SpriteFrameCache::shared().requiredSpriteFrame(
        "heli_helicopter_frame" + std::to_string(frame));
    if (picture) {
        helicopter->setTextureRect(picture->rect());
    }
}

// The climb may start steep but soon settles to a gentler limit.
void MinigameHelicopter::fly() {
    sinkSpeedFloor = slidef(sinkSpeedFloor, STEADY_CLIMB_LIMIT, CLIMB_LIMIT_EASING);
    sinkSpeed += targets[0].held ? -LIFT : LIFT;
    sinkSpeed = limitf(sinkSpeed, sinkSpeedFloor, MAX_SINK_SPEED);
    heliPosition.x += 1;
    heliPosition.y -= sinkSpeed;
    // Only the drawn position is rounded; heliPosition keeps its fraction, or rounding would
    // distort slow climbs and dips.
    helicopter->setPosition(std::floor(heliPosition.x), std::floor(heliPosition.y));
    scrollNode->setPosition(scrollNode->position() + engine::Point{-1, 0});
}

// Heights belong to right edges, so the left edge of column t is entry t - 1: x = 20 gives 2.5,
// halfway between entries 1 and 2. Column 0 has no entry to its left and the last column is left
// out too, so neither can cause a crash.
bool MinigameHelicopter::touchesRock() const {
    float column = heliPosition.x / COLUMN_WIDTH;
    int t = static_cast<int>(column);
    if (t < 1 || t > COLUMNS - 2) {
        return false;
    }
    auto i = static_cast<size_t>(t);
    float f = column - static_cast<float>(t);
    float ceiling =
        lerp(static_cast<float>(ceilingHeights[i - 1]), static_cast<float>(ceilingHeights[i]), f);
    float floor =
        lerp(static_cast<float>(floorHeights[i - 1]), static_cast<float>(floorHeights[i]), f);
    return heliPosition.y > ceiling || heliPosition.y < floor - FLOOR_TOLERANCE;
}

void MinigameHelicopter::leaveTrail() {
    if (frameCount % TRAIL_PERIOD != 0) {
        return;
    }
    engine::Point at(helicopter->position().x, std::floor(heliPosition.y));
    trailDots.push_back(addSprite(scrollNode, "heli_dot", at, 1, {0.5f, 0.5f}));
}

// Only the columns inside the box are drawn.
void MinigameHelicopter::cullTunnel() {
    float scroll = scrollNode->position().x;
    // The box as seen from inside scrollNode: with a scroll of -30 its left edge lies at 30.
    float windowLeft = -scroll;
    float windowRight = ScreenSizing::BOX_WIDTH - scroll;
    for (engine::Sprite* sprite : tunnelSprites) {
        float width = sprite->contentSize().width * sprite->scaleX();
        float start = sprite->position().x - sprite->anchorPoint().x * width;
        // A mirrored tile has a negative width, so its end falls left of its start until the two
        // are swapped.
        float end = start + width;
        if (end < start) {
            std::swap(start, end);
        }
        sprite->setVisible(end >= windowLeft && start <= windowRight);
    }
    for (engine::Sprite* dot : trailDots) {
        if (dot->position().x + scroll < TRAIL_LEFT_MARGIN) {
            dot->setVisible(false);
        }
    }
}

void MinigameHelicopter::blink() {
    // Hidden for two frames, then shown for two; the 41st call ends the game.
    helicopter->setVisible(crashFrames % BLINK_PERIOD >= BLINK_PERIOD / 2);
    ++crashFrames;
    if (crashFrames > CRASH_FRAMES) {
        terminate();
    }
}
