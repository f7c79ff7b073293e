#include "minigames/MinigamePinball.h"

#include "common/Helpers.h"

#include <cmath>

namespace {
using engine::Point;

// Frames 1 to 19 the ball rests in the lane, then it is shot up it.
constexpr int LAUNCH_FRAME = 20;
constexpr int LAST_SHOT_FRAME = 25;
constexpr float SHOT_RISE = 6;
// Two frames gliding out of the lane top at three substeps' speed, no collisions yet.
constexpr int LAST_GLIDE_FRAME = 27;
constexpr int SUBSTEPS = 3;
constexpr Point BALL_START{70, 51};
constexpr float START_SPEED_X = -1;
constexpr float START_SPEED_Y = 0.7f;
constexpr float START_SPEED_SPREAD = 0.2f;

// The gate at the lane top opens as the ball comes up and closes behind it.
constexpr int GATE_OPEN_FRAME = 24;
constexpr int GATE_HALF_SHUT_FRAME = 36;
constexpr int GATE_SHUT_FRAME = 38;

constexpr float GRAVITY = 0.012f;
// Tilt leans gravity only past a dead zone, and at most this far.
constexpr float TILT_DEAD_ZONE = 15;
constexpr float MOST_LEAN = 15;
constexpr float DEGREES = 3.14159265f / 180;

// The ball's centre keeps inside these, bounced off the sides, stopped by the ceiling.
constexpr float LEFT_SIDE = 6;
constexpr float RIGHT_SIDE = 71;
constexpr float CEILING = 183;
constexpr float SIDE_BOUNCE = 0.4f;
constexpr float WALL_BOUNCE = 0.4f;
constexpr float MOST_GLIDE = 4;

constexpr int FULLY_UP = 100;
constexpr int FLIPPER_SPEED = 10;
constexpr int ANGLE_PER_FLIPPER_FRAME = 50;
constexpr int KICK_COOLDOWN = 10;
struct Kick {
    float rise;
    // The kick sends the ball this way across, keeping half of its own speed.
    float across;
};
constexpr std::array<Kick, MinigamePinball::FLIPPERS> KICKS{
    {{2.5f, 0.3f}, {2.5f, -0.3f}, {2, 0.3f}}};

struct FlipperPlace {
    Point pivot;
    Point tipDown;
    Point tipUp;
    Point sprite;
    bool mirrored;
};
constexpr std::array<FlipperPlace, MinigamePinball::FLIPPERS> FLIPPER_PLACES{{
    {{19, 16}, {34, 11}, {31, 23}, {16, 11}, false},
    {{58, 37}, {43, 32}, {46, 44}, {61, 32}, true},
    {{14, 98}, {29, 93}, {26, 105}, {11, 93}, false},
}};

constexpr std::array<Point, MinigamePinball::BUMPERS> BUMPER_CENTRES{
    {{59.5f, 134.5f}, {17.5f, 172.5f}}};
constexpr float BUMPER_PUSH = 1;
constexpr int BUMPER_FLASH_FRAMES = 5;

constexpr std::array<Point, MinigamePinball::ARROWS> ARROW_PLACES{{{31, 41}, {21, 53}, {31, 65}}};
// Which arrows are lit, one bit per arrow, each pattern for 5 frames.
constexpr std::array<int, 19> ARROW_PATTERNS{0, 1, 3, 7, 6, 4, 0, 1, 3, 6,
                                             4, 0, 1, 2, 4, 0, 7, 0, 7};
constexpr int ARROW_PATTERN_FRAMES = 5;

constexpr int ROW_LIGHTS = 4;
constexpr std::array<Point, MinigamePinball::LIGHTS> LIGHT_PLACES{{
    {43, 132},
    {36, 132},
    {29, 132},
    {22, 132},
    {28, 170},
    {35, 170},
    {42, 170},
    {49, 170},
    {31, 143},
}};
constexpr int BIG_LIGHT = 8;
// "pinball_light" frames: off then lit, for the lower row, the upper row and the big light.
constexpr int LOWER_LIGHT_OFF = 0;
constexpr int UPPER_LIGHT_OFF = 2;
constexpr int BIG_LIGHT_OFF = 4;
// A row is complete once its counter passes this; the big light then blinks this long.
constexpr int ROW_COMPLETE = 7;
constexpr int BONUS_BLINK_FRAMES = 20;
constexpr int IDLE_BLINK_PERIOD = 16;

// The table does not scroll while the ball is below this, and is fully scrolled this much higher.
constexpr float SCROLL_START = 40;
constexpr float SCROLL_SPAN = 100;
constexpr float SCROLL_DEPTH = 101;

// A drained ball has fallen this far below the table; once this far the minigame ends.
constexpr float DRAINED = -5;
constexpr float GONE = -90;

Point flipperTip(int flipper, int angle) {
    const FlipperPlace& place = FLIPPER_PLACES[flipper];
    // The tip glides smoothly with the angle, so the division is a real one.
    return place.tipDown + (place.tipUp - place.tipDown) * (static_cast<float>(angle) / FULLY_UP);
}

// The point of `outline` nearest to `p` closer than the ball's radius, the first of equal ones.
bool nearestPoint(const MinigamePinball::Polygon& outline, Point p, Point& nearest) {
    float best = square(MinigamePinball::BALL_RADIUS);
    bool found = false;
    size_t edges = outline.size() == 2 ? 1 : outline.size();
    for (size_t i = 0; i < edges; ++i) {
        Point a = outline[i];
        Point edge = outline[(i + 1) % outline.size()] - a;
        float s = limitf(edge.dot(p - a) / edge.lengthSquared(), 0, 1);
        Point q = a + edge * s;
        if ((p - q).lengthSquared() < best) {
            best = (p - q).lengthSquared();
            nearest = q;
            found = true;
        }
    }
    return found;
}

// Pushes the ball out along a surface's normal: its speed into the surface
// bounces back at 0.4, its speed along it is capped.
void bounce(Point normal, Point& velocity) {
    Point tangent{normal.y, -normal.x};
    float along = normal.dot(velocity);
    if (along < 0) {
        along = -WALL_BOUNCE * along;
    }
    float glide = limitf(velocity.dot(tangent), -MOST_GLIDE, MOST_GLIDE);
    velocity = normal * along + tangent * glide;
}
} // namespace

engine::RefPtr<MinigamePinball> MinigamePinball::make() {
    return makeMinigame<MinigamePinball>();
}

std::vector<MinigamePinball::Polygon> MinigamePinball::tableOutlines() {
    std::vector<Polygon> outlines;
    for (int flipper = 0; flipper < FLIPPERS; ++flipper) {
        outlines.push_back({FLIPPER_PLACES[flipper].pivot, flipperTip(flipper, 0)});
    }
    outlines.push_back({{0, 0}, {18, 0}, {18, 18}, {0, 36}});
    outlines.push_back({{0, 55}, {17, 72}, {0, 88}});
    outlines.push_back({{0, 89}, {13, 100}, {0, 114}});
    outlines.push_back({{77, 0}, {77, 48}, {59, 43}, {59, 0}});
    outlines.push_back({{77, 96}, {77, 112}, {69, 104}});
    // The launch lane: the ball is shot up inside it, then kept out of it.
    outlines.push_back({{77, 43}, {77, 90}, {64, 77}, {64, 43}});
    return outlines;
}

void MinigamePinball::setup() {
    drawsOffscreen = true;
    targets[0] = FULL_CLICK_TARGET;
    succeeded = true;
    leftFlipperAngle = 0;
    rightFlipperAngle = 0;
    kickCooldown = 0;

    engine::RefPtr<engine::Node> table = engine::Node::create();
    addChild(table, -1);
    playfield = table.get();
    addSprite(playfield, "pinball_bg", {0, 0});
    for (int i = 0; i < ARROWS; ++i) {
        arrowSprites[i] = addSprite(playfield, "pinball_arrow1", ARROW_PLACES[i]);
    }
    for (int i = 0; i < LIGHTS; ++i) {
        lightSprites[i] = addSprite(playfield, "pinball_light1", LIGHT_PLACES[i]);
    }
    lowerRowCounter = 0;
    upperRowCounter = 0;
    bonusCounter = 0;
    ballSprite = addSprite(playfield, "pinball_ball", BALL_START, 0, {0.5f, 0.5f});
    for (int i = 0; i < FLIPPERS; ++i) {
        flipperSprites[i] = addSprite(playfield, "pinball_flipper1", FLIPPER_PLACES[i].sprite);
        flipperSprites[i]->setScaleX(FLIPPER_PLACES[i].mirrored ? -1 : 1);
    }
    for (int i = 0; i < BUMPERS; ++i) {
        bumperSprites[i] =
            addSprite(playfield, "pinball_bumper1", BUMPER_CENTRES[i], 0, {0.5f, 0.5f});
    }
    bumperFlash = {};
    entrySprite = addSprite(playfield, "pinball_entry1", {63, 77});

    ballPosition = BALL_START;
    float speedX = randomFloat(-START_SPEED_SPREAD, START_SPEED_SPREAD) + START_SPEED_X;
    float speedY = randomFloat(-START_SPEED_SPREAD, START_SPEED_SPREAD) + START_SPEED_Y;
    ballVelocity = {speedX, speedY};
    polygons = tableOutlines();

    makeAnimation("pinball_flipper", 1, 3, "pinball_flipper");
    makeAnimation("pinball_entry", 1, 3, "pinball_entry");
    makeAnimation("pinball_bumper", 1, 4, "pinball_bumper");
    makeAnimation("pinball_arrow", 1, 2, "pinball_arrow");
    makeAnimation("pinball_light", 1, 6, "pinball_light");
}

void MinigamePinball::advance() {
    moveBall();
    openGate();
    ballSprite->setPosition(std::floor(ballPosition.x) + 0.5f, std::floor(ballPosition.y) + 0.5f);
    scrollToBall();
    flashBumpers();
    blinkArrows();
    countLights();
    showLights();
    playFlipSound();
}

void MinigamePinball::substep() {
    moveFlippers();
    if (kickCooldown > 0) {
        --kickCooldown;
    }
    fall();
    Point p = ballPosition + ballVelocity;
    keepInsideTable(p);
    for (int i = 0; i < static_cast<int>(polygons.size()); ++i) {
        collide(i, p);
    }
    ballPosition = p;
    bounceOffBumpers();
    drain();
}

void MinigamePinball::moveBall() {
    if (frameCount < LAUNCH_FRAME) {
        ballPosition = BALL_START;
    } else if (frameCount <= LAST_SHOT_FRAME) {
        launchBall();
    } else if (frameCount <= LAST_GLIDE_FRAME) {
        ballPosition += ballVelocity * SUBSTEPS;
    } else {
        for (int i = 0; i < SUBSTEPS; ++i) {
            substep();
        }
    }
}

void MinigamePinball::launchBall() {
    if (frameCount == LAUNCH_FRAME) {
        playSfx("pinball_launch", false);
    }
    ballPosition.y += SHOT_RISE;
}

void MinigamePinball::openGate() {
    if (frameCount == GATE_OPEN_FRAME) {
        animateSprite(entrySprite, "pinball_entry", 2);
    } else if (frameCount == GATE_HALF_SHUT_FRAME) {
        animateSprite(entrySprite, "pinball_entry", 1);
    } else if (frameCount == GATE_SHUT_FRAME) {
        animateSprite(entrySprite, "pinball_entry", 0);
    }
}

void MinigamePinball::scrollToBall() {
    float depth = limitf((ballSprite->position().y - SCROLL_START) / SCROLL_SPAN, 0, 1);
    playfield->setPosition(0, -SCROLL_DEPTH * depth);
}

void MinigamePinball::flashBumpers() {
    for (int k = 0; k < BUMPERS; ++k) {
        if (bumperFlash[k] > 0) {
            --bumperFlash[k];
        }
        animateSprite(bumperSprites[k], "pinball_bumper", 2 * k + (bumperFlash[k] > 0 ? 1 : 0));
    }
}

void MinigamePinball::blinkArrows() {
    int pattern =
        ARROW_PATTERNS[frameCount / ARROW_PATTERN_FRAMES % static_cast<int>(ARROW_PATTERNS.size())];
    for (int i = 0; i < ARROWS; ++i) {
        animateSprite(arrowSprites[i], "pinball_arrow", (pattern >> i) & 1);
    }
}

void MinigamePinball::countLights() {
    for (int* counter : {&lowerRowCounter, &upperRowCounter, &bonusCounter}) {
        if (*counter > 0) {
            ++*counter;
        }
    }
    if (lowerRowCounter > ROW_COMPLETE && upperRowCounter > ROW_COMPLETE && bonusCounter == 0) {
        bonusCounter = 1;
        playSfx("pinball_exclamation", false);
    }
}

void MinigamePinball::showLights() {
    bool idleLit = frameCount % IDLE_BLINK_PERIOD >= IDLE_BLINK_PERIOD / 2;
    for (int i = 0; i < 2 * ROW_LIGHTS; ++i) {
        int inRow = i % ROW_LIGHTS;
        int counter = i < ROW_LIGHTS ? lowerRowCounter : upperRowCounter;
        bool lit = counter > 0 ? counter / 2 >= inRow : inRow == 0 && idleLit;
        int off = i < ROW_LIGHTS ? LOWER_LIGHT_OFF : UPPER_LIGHT_OFF;
        animateSprite(lightSprites[i], "pinball_light", off + (lit ? 1 : 0));
    }
    bool bigLit = bonusCounter % 2 == 1 || bonusCounter > BONUS_BLINK_FRAMES;
    animateSprite(lightSprites[BIG_LIGHT], "pinball_light", BIG_LIGHT_OFF + (bigLit ? 1 : 0));
}

void MinigamePinball::playFlipSound() {
    bool held = targets[0].held;
    if (held && !wasHeld) {
        playSfx("pinball_flip", false);
    }
    wasHeld = held;
}

void MinigamePinball::moveFlippers() {
    int target = targets[0].held ? FULLY_UP : 0;
    leftFlipperAngle = slide(leftFlipperAngle, target, FLIPPER_SPEED);
    rightFlipperAngle = slide(rightFlipperAngle, target, FLIPPER_SPEED);
    for (int i = 0; i < FLIPPERS; ++i) {
        int angle = flipperAngle(i);
        polygons[i][1] = flipperTip(i, angle);
        animateSprite(flipperSprites[i], "pinball_flipper",
                      limit(angle / ANGLE_PER_FLIPPER_FRAME, 0, 2));
    }
}

void MinigamePinball::fall() {
    float lean = limitf(slidef(tilt, 0, TILT_DEAD_ZONE), -MOST_LEAN, MOST_LEAN) * DEGREES;
    ballVelocity -= Point{GRAVITY * std::sin(lean), GRAVITY * std::cos(lean)};
}

void MinigamePinball::keepInsideTable(Point& p) {
    if (p.x < LEFT_SIDE) {
        p.x = LEFT_SIDE;
        if (ballVelocity.x < 0) {
            ballVelocity.x *= -SIDE_BOUNCE;
        }
    }
    if (p.x > RIGHT_SIDE) {
        p.x = RIGHT_SIDE;
        if (ballVelocity.x > 0) {
            ballVelocity.x *= -SIDE_BOUNCE;
        }
    }
    if (p.y > CEILING) {
        p.y = CEILING;
        ballVelocity.y = std::fmin(ballVelocity.y, 0);
    }
}

void MinigamePinball::collide(int polygon, Point& p) {
    Point q;
    if (!nearestPoint(polygons[polygon], p, q)) {
        return;
    }
    float distance = (p - q).length();
    // A ball exactly on the outline has no normal to be pushed along; the
    // next substep, moved on, resolves it.
    if (distance == 0) {
        return;
    }
    Point normal = (p - q) / distance;
    p = q + normal * BALL_RADIUS;
    bounce(normal, ballVelocity);
    kick(polygon);
}

void MinigamePinball::kick(int polygon) {
    if (kickCooldown > 0 || polygon >= FLIPPERS) {
        return;
    }
    int angle = flipperAngle(polygon);
    if (angle <= 0 || angle >= FULLY_UP) {
        return;
    }
    ballVelocity.y = KICKS[polygon].rise;
    ballVelocity.x = 0.5f * ballVelocity.x + KICKS[polygon].across;
    kickCooldown = KICK_COOLDOWN;
}

void MinigamePinball::bounceOffBumpers() {
    for (int k = 0; k < BUMPERS; ++k) {
        Point centre = bumperSprites[k]->position();
        Point away = ballPosition - centre;
        // A ball on the very centre has no way out; it moves on first.
        if (away.lengthSquared() > square(BUMPER_REACH) || away.lengthSquared() == 0) {
            continue;
        }
        Point normal = away / away.length();
        ballPosition = centre + normal * BUMPER_REACH;
        ballVelocity = normal * BUMPER_PUSH;
        bumperFlash[k] = BUMPER_FLASH_FRAMES;
        int& rowCounter = k == 0 ? lowerRowCounter : upperRowCounter;
        if (rowCounter == 0) {
            rowCounter = 1;
        }
        playSfx("pinball_sequence", false);
    }
}

void MinigamePinball::drain() {
    if (ballPosition.y < DRAINED && ballVelocity.y < 0) {
        succeeded = false;
    }
    if (ballPosition.y < GONE && !finished) {
        ending = true;
        terminate();
    }
}

int MinigamePinball::flipperAngle(int flipper) const {
    return flipper == RIGHT_FLIPPER ? rightFlipperAngle : leftFlipperAngle;
}
