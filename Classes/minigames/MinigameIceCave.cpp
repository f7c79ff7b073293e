#include "minigames/MinigameIceCave.h"

#include "common/Helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float PI = 3.14159265f;
constexpr float DEGREES_TO_RADIANS = PI / 180;

// The ice block, the frozen man and the pieces all stand with their bottom-left corner here.
constexpr engine::Point ICE_AT{51, 22};
constexpr int GUY_Z = 1;
constexpr int ODD_LINK_Z = 2;
constexpr int EVEN_LINK_Z = 3;
constexpr int MINE_Z = 2;

// The chain hangs from here; the mine's centre swings at this distance.
constexpr engine::Point PIVOT{43, 83};
constexpr float MINE_REACH = 50;
// Along the chain, from the pivot: the first link, then the gap after each
// face-on (even) link and each edge-on (odd) one.
constexpr float FIRST_LINK_REACH = 3;
constexpr float AFTER_EVEN_LINK = 3;
constexpr float AFTER_ODD_LINK = 4;

constexpr float DRAG_DEGREES_PER_PIXEL = 2;
constexpr float HIGHEST_SWING = 90;
constexpr float SWING_DAMPING = 0.9f;
constexpr float SWING_PULL = 0.03f;
// The mine stops at the end of its swing and comes back at a fifth of its speed.
constexpr float SWING_BOUNCE = -0.2f;
// Degrees per frame the mine needs to hit the ice with to smash it.
constexpr float SMASHING_SPEED = 5;

constexpr float BEND_DAMPING = 0.9f;
constexpr float BEND_PULL = 0.05f;
constexpr float MOST_BEND = 5;
constexpr float BEND_BOUNCE = -0.5f;
// Pixels sideways at the middle of the chain for each degree the bend lags the swing.
constexpr float BEND_PIXELS_PER_DEGREE = 0.5f;

// The pieces fly apart this far, easing out, over 20 frames; each blinks
// from frame 13 and is gone on frame 20, shifted by its own delay.
constexpr std::array<engine::Point, MinigameIceCave::ICE_PIECES> PIECE_THROWS{
    {{-5, 5}, {2, 8}, {4, 6}, {-7, 1}, {-6, -1}, {-4, -5}, {-1, -6}, {4, -3}, {6, -3}}};
constexpr float PIECES_FLY_FRAMES = 20;
constexpr int PIECE_BLINKS_FROM = 13;
constexpr int PIECE_GONE_AT = 20;

constexpr float GUY_JUMP = 5;
constexpr float GUY_GRAVITY = 0.5f;
constexpr float GUY_FLOOR = 17;
// Poses of the freed man: in the air, landed, standing up, then cheering with
// one fist up and with both in turn.
constexpr int IN_THE_AIR = 0;
constexpr int LANDED = 1;
constexpr int STANDING_UP = 2;
constexpr int CHEERING = 3;
constexpr int LANDED_FRAMES = 10;
constexpr int STANDING_UP_UNTIL = 13;
constexpr int CHEER_BEAT = 6;
// He has cheered long enough once he has stood this many frames.
constexpr int FRAMES_BEFORE_ENDING = 20;

std::string linkFrame(int link) {
    if (link == 0) {
        return "icecave_chainlink1";
    }
    return link % 2 == 1 ? "icecave_chainlink3" : "icecave_chainlink2";
}

int freedPose(int framesSinceLanding) {
    if (framesSinceLanding <= LANDED_FRAMES) {
        return LANDED;
    }
    if (framesSinceLanding <= STANDING_UP_UNTIL) {
        return STANDING_UP;
    }
    return CHEERING + (framesSinceLanding - STANDING_UP_UNTIL) % (2 * CHEER_BEAT) / CHEER_BEAT;
}

// A few frames earlier or later than the others, the same every time.
int pieceDelay(int piece) {
    return static_cast<int>(6 * std::sin(2.0f * static_cast<float>(piece)));
}
} // namespace

engine::RefPtr<MinigameIceCave> MinigameIceCave::make() {
    return makeMinigame<MinigameIceCave>();
}

void MinigameIceCave::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    drawsOffscreen = true;

    mirrored = randomInt(2) == 1;
    stage = addStage(this, mirrored);

    addSprite(stage, "icecave_bg", {0, 0});
    iceBlock = addSprite(stage, "icecave_ice", ICE_AT);
    guySprite = addSprite(stage, "icecave_guyfrozen", ICE_AT, GUY_Z);
    addChain();
    makeAnimation("icecave_guyfree", 1, 5, "icecave_guyfree");

    swingAngle = 0;
    swingSpeed = 0;
    chainBend = 0;
    chainBendSpeed = 0;
    smashed = false;
    guyLanded = false;
    framesSinceSmash = 0;
    framesSinceLanding = 0;
    // Hung from the pivot from the first picture on.
    placeChainAndMine();
}

void MinigameIceCave::advance() {
    bendChain();
    if (!targets[0].held) {
        swingFreely();
    }
    placeChainAndMine();
    if (!smashed) {
        return;
    }
    ++framesSinceSmash;
    flyIcePieces();
    jumpGuy();
    animateGuy();
}

// The finger drives the pendulum directly, so a flick leaves it with speed.
void MinigameIceCave::moveTarget(int /*target*/, int /*x*/, int /*y*/) {
    int dx = mirrored ? -targets[0].dx : targets[0].dx;
    float farthest = smashed ? HIGHEST_SWING : 0;
    float angle = limitf(swingAngle + DRAG_DEGREES_PER_PIXEL * static_cast<float>(dx),
                         -HIGHEST_SWING, farthest);
    swingSpeed = angle - swingAngle;
    swingAngle = angle;
}

void MinigameIceCave::smashIce() {
    if (smashed) {
        return;
    }
    smashed = true;
    playSfx("icecave_smash", false);
    iceBlock->removeFromParent();
    iceBlock = nullptr;
    for (int k = 0; k < ICE_PIECES; ++k) {
        std::string frame = "icecave_icepiece" + toString<int>(k + 1);
        icePieces[static_cast<size_t>(k)] = addSprite(stage, frame.c_str(), ICE_AT);
    }
    guySpeed = GUY_JUMP;
    succeeded = true;
}

// The links hang from the pivot: link 0 is the shackle, the odd ones are seen
// edge-on and the even ones face-on, in front of them.
void MinigameIceCave::addChain() {
    for (int i = 0; i < CHAIN_LINKS; ++i) {
        bool odd = i % 2 == 1;
        engine::Point anchor = odd ? engine::Point{0.5f, 0.6f} : engine::Point{0.5f, 0.5f};
        chainLinks[static_cast<size_t>(i)] =
            addSprite(stage, linkFrame(i).c_str(), PIVOT, odd ? ODD_LINK_Z : EVEN_LINK_Z, anchor);
    }
    mine = addSprite(stage, "icecave_mine", PIVOT, MINE_Z, {0.5f, 0.5f});
}

// A spring that trails the swing, kept within a few degrees of it.
void MinigameIceCave::bendChain() {
    chainBendSpeed = chainBendSpeed * BEND_DAMPING + (swingAngle - chainBend) * BEND_PULL;
    chainBend += chainBendSpeed;
    if (chainBend < swingAngle - MOST_BEND) {
        chainBend = swingAngle - MOST_BEND;
        if (chainBendSpeed < 0) {
            chainBendSpeed *= BEND_BOUNCE;
        }
    } else if (chainBend > swingAngle + MOST_BEND) {
        chainBend = swingAngle + MOST_BEND;
        if (chainBendSpeed > 0) {
            chainBendSpeed *= BEND_BOUNCE;
        }
    }
}

// Until it is smashed the ice stops the swing at 0; hitting it fast enough
// smashes it, and the mine bounces back either way.
void MinigameIceCave::swingFreely() {
    swingSpeed = swingSpeed * SWING_DAMPING - SWING_PULL * swingAngle;
    swingAngle += swingSpeed;
    if (swingAngle < -HIGHEST_SWING) {
        swingAngle = -HIGHEST_SWING;
        if (swingSpeed < 0) {
            swingSpeed *= SWING_BOUNCE;
        }
    }
    bool iceInTheWay = !smashed;
    float farthest = iceInTheWay ? 0 : HIGHEST_SWING;
    if (swingAngle > farthest) {
        swingAngle = farthest;
        if (iceInTheWay && swingSpeed > SMASHING_SPEED) {
            smashIce();
        }
        if (swingSpeed > 0) {
            swingSpeed *= SWING_BOUNCE;
        }
    }
}

// The mine at the end of the swing; the links along it, pushed sideways most
// at the middle of the chain by the bend.
void MinigameIceCave::placeChainAndMine() {
    float radians = swingAngle * DEGREES_TO_RADIANS;
    engine::Point down{std::sin(radians), -std::cos(radians)};
    engine::Point across{down.y, -down.x};
    mine->setPosition(PIVOT + down * MINE_REACH);
    float bend = (chainBend - swingAngle) * BEND_PIXELS_PER_DEGREE;
    float reach = FIRST_LINK_REACH;
    for (int i = 0; i < CHAIN_LINKS; ++i) {
        engine::Sprite* link = chainLinks[static_cast<size_t>(i)];
        float sway = bend * std::sin(static_cast<float>(i) * PI / CHAIN_LINKS);
        link->setPosition(PIVOT + down * reach + across * sway);
        if (i % 2 == 0) {
            link->setRotation(-swingAngle);
            reach += AFTER_EVEN_LINK;
        } else {
            reach += AFTER_ODD_LINK;
        }
    }
}

// The pieces stop once they have flown apart, rather than drifting back as
// the easing curve would carry on.
void MinigameIceCave::flyIcePieces() {
    float flown = std::min(static_cast<float>(framesSinceSmash) / PIECES_FLY_FRAMES, 1.0f);
    float spread = 1 - square(1 - flown);
    for (int k = 0; k < ICE_PIECES; ++k) {
        engine::Sprite*& piece = icePieces[static_cast<size_t>(k)];
        if (!piece) {
            continue;
        }
        piece->setPosition(ICE_AT + PIECE_THROWS[static_cast<size_t>(k)] * spread);
        int age = framesSinceSmash - pieceDelay(k);
        if (age >= PIECE_GONE_AT) {
            piece->removeFromParent();
            piece = nullptr;
        } else if (age >= PIECE_BLINKS_FROM) {
            piece->setVisible(framesSinceSmash % 2 == 1);
        }
    }
}

void MinigameIceCave::jumpGuy() {
    guySpeed -= GUY_GRAVITY;
    float y = guySprite->position().y + guySpeed;
    if (y < GUY_FLOOR) {
        y = GUY_FLOOR;
        guySpeed = 0;
        guyLanded = true;
    }
    guySprite->setPosition(guySprite->position().x, y);
}

void MinigameIceCave::animateGuy() {
    if (!guyLanded) {
        animateSprite(guySprite, "icecave_guyfree", IN_THE_AIR);
        return;
    }
    ++framesSinceLanding;
    animateSprite(guySprite, "icecave_guyfree", freedPose(framesSinceLanding));
    if (framesSinceLanding > FRAMES_BEFORE_ENDING) {
        ending = true;
    }
}
