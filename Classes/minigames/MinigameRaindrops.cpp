#include "minigames/MinigameRaindrops.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr engine::Point CUP_START{30, 5};
constexpr int CUP_HALF_WIDTH = 13;
constexpr int CUP_LEFTMOST = 0;
constexpr int CUP_RIGHTMOST = 51;
// The finger holds the cup a little left of its middle.
constexpr int FINGER_IN_CUP = 12;
constexpr engine::Point CUP_BACK_AT{2, 2};
constexpr engine::Point WATER_AT{4, 3};
constexpr float WATER_WIDTH = 18;
constexpr engine::Color4B WATER_COLOUR{41, 77, 148, 255};
constexpr int START_WATER_LEVEL = 3;
constexpr int WATER_PER_DROP = 4;
constexpr int FULLEST_WATER_LEVEL = 26;
// The dotted line: water above it wins.
constexpr int WINNING_WATER_LEVEL = 16;
// The water's top in box pixels is the level plus this.
constexpr int WATER_TOP_ABOVE_LEVEL = 8;
constexpr int WATER_FRAMES = 5;
constexpr int FRAMES_PER_WATER_FRAME = 3;

constexpr int DROP_INTERVAL = 9;
constexpr int DROP_FRAMES = 6;
// A drop's sprite stands this far left of the drop's centre.
constexpr int DROP_CENTRE = 8;
constexpr float DROP_START_Y = 88;
constexpr float FALL_SPEED = 4;
// Gone after the last picture of its splash has shown for two frames.
constexpr int LAST_SPLASH_FRAME = 11;
// While the cup is this empty, new drops keep clear of it.
constexpr int SHY_WATER_LEVEL = 12;
constexpr int SHY_DISTANCE = 11;
constexpr int SHY_REDRAWS = 10;

// The rim's top, and how far from the cup's centre a drop goes in, hits
// the rim, and slides down the outside.
constexpr float RIM_HEIGHT = 38;
constexpr int MOUTH_REACH = 9;
constexpr int RIM_REACH = 14;
constexpr int INSIDE_REACH = 8;
constexpr int OUTSIDE_GAP = 15;
} // namespace

engine::RefPtr<MinigameRaindrops> MinigameRaindrops::make() {
    return makeMinigame<MinigameRaindrops>();
}

void MinigameRaindrops::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;

    addSprite(this, "raindrops_bg", {0, 0});
    engine::RefPtr<engine::Node> cupNode = engine::Node::create();
    cupNode->setPosition(CUP_START);
    addChild(cupNode);
    cup = cupNode.get();
    addSprite(cup, "raindrops_cup1", {0, 0}, 1);
    addSprite(cup, "raindrops_cup2", CUP_BACK_AT, -1);
    waterSurfaceSprite = addSprite(cup, "raindrops_water1", WATER_AT);
    engine::RefPtr<engine::LayerColor> water =
        engine::LayerColor::create(WATER_COLOUR, WATER_WIDTH, 0);
    water->setPosition(WATER_AT);
    cup->addChild(water);
    waterLayer = water.get();

    makeAnimation("raindrops_water", 1, WATER_FRAMES, "raindrops_water");
    makeAnimation("raindrops_drop", 1, DROP_FRAMES, "raindrops_drop");
    waterLevel = START_WATER_LEVEL;
    // The water shows the level it holds from the start, so that the first
    // drop lands on its surface rather than above it.
    showWater();
}

void MinigameRaindrops::advance() {
    animateSprite(waterSurfaceSprite, "raindrops_water",
                  frameCount / FRAMES_PER_WATER_FRAME % WATER_FRAMES);
    if (targets[0].held) {
        followFinger();
    }
    if (frameCount % DROP_INTERVAL == 0) {
        addDrop(newDropX());
    }
    for (auto i = drops.size(); i-- > 0;) {
        if (drops[i].splashing) {
            advanceSplash(i);
        } else {
            fall(drops[i]);
        }
    }
}

MinigameRaindrops::Raindrop& MinigameRaindrops::addDrop(int x) {
    Raindrop drop;
    drop.sprite =
        addSprite(this, "raindrops_drop1", {static_cast<float>(x - DROP_CENTRE), DROP_START_Y});
    drops.push_back(drop);
    return drops.back();
}

int MinigameRaindrops::cupCentre() const {
    return static_cast<int>(cup->position().x) + CUP_HALF_WIDTH;
}

void MinigameRaindrops::followFinger() {
    int left = limit(targets[0].lastX - FINGER_IN_CUP, CUP_LEFTMOST, CUP_RIGHTMOST);
    cup->setPosition(static_cast<float>(left), CUP_START.y);
}

int MinigameRaindrops::newDropX() const {
    int x = randomInt(ScreenSizing::BOX_WIDTH);
    for (int redraw = 0; redraw < SHY_REDRAWS && waterLevel <= SHY_WATER_LEVEL &&
                         std::abs(x - cupCentre()) <= SHY_DISTANCE;
         ++redraw) {
        x = randomInt(ScreenSizing::BOX_WIDTH);
    }
    return x;
}

void MinigameRaindrops::advanceSplash(size_t index) {
    Raindrop& drop = drops[index];
    ++drop.splashFrames;
    if (drop.splashFrames > LAST_SPLASH_FRAME) {
        drop.sprite->removeFromParent(true);
        drops.erase(drops.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        animateSprite(drop.sprite, "raindrops_drop", drop.splashFrames / 2);
    }
}

void MinigameRaindrops::fall(Raindrop& drop) {
    engine::Point p = drop.sprite->position();
    p.y -= FALL_SPEED;
    int gap = static_cast<int>(p.x) + DROP_CENTRE - cupCentre();
    if (p.y <= RIM_HEIGHT && RIM_HEIGHT < p.y + FALL_SPEED) {
        crossRim(drop, gap);
    } else if (drop.caught) {
        p.x = spriteXAtGap(limit(gap, -INSIDE_REACH, INSIDE_REACH));
        auto waterTop = static_cast<float>(waterLevel + WATER_TOP_ABOVE_LEVEL);
        if (p.y < waterTop) {
            p.y = waterTop;
            pourIntoCup(drop);
        }
    } else if (p.y < RIM_HEIGHT && std::abs(gap) <= RIM_REACH) {
        p.x = spriteXAtGap(gap > 0 ? OUTSIDE_GAP : -OUTSIDE_GAP);
    }
    drop.sprite->setPosition(p);
}

// Where a drop's sprite stands for the drop to be `gap` pixels right of the cup's centre.
float MinigameRaindrops::spriteXAtGap(int gap) const {
    return static_cast<float>(cupCentre() + gap - DROP_CENTRE);
}

void MinigameRaindrops::crossRim(Raindrop& drop, int gap) {
    if (std::abs(gap) <= MOUTH_REACH) {
        drop.caught = true;
    } else if (std::abs(gap) <= RIM_REACH) {
        drop.splashing = true;
        playSfx("raindrops_edge", false);
    }
}

void MinigameRaindrops::pourIntoCup(Raindrop& drop) {
    drop.splashing = true;
    playSfx("raindrops_splash", false);
    waterLevel = std::min(waterLevel + WATER_PER_DROP, FULLEST_WATER_LEVEL);
    if (waterLevel > WINNING_WATER_LEVEL) {
        ending = true;
        succeeded = true;
    }
    showWater();
}

void MinigameRaindrops::showWater() {
    waterLayer->setHeight(static_cast<float>(waterLevel));
    waterSurfaceSprite->setPosition(WATER_AT.x, WATER_AT.y + static_cast<float>(waterLevel));
}
