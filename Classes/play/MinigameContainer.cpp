/*
 * Runs one box of a play layer through a minigame's stay: static, flicker, play, result, and
 * static again. The owner places or clears the minigame with setMinigame, and each call of advance
 * moves the transition on by one step, chosen from whether a minigame is present, finished and
 * successful. flickerLevel and the flicker sprite's opacity carry the transition between calls, so
 * the way out starts from where the way in stopped. Results go back to the owner once per
 * minigame, guarded by flags that setMinigame resets. A minigame is drawn either directly, clipped
 * to the box, or through a kept texture.
 */
#include "play/MinigameContainer.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "minigames/Minigame.h"
#include "play/MultiGame.h"
#include "presentation/GrainyTexture.h"
#include "presentation/LifeLostAnimation.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int WIDTH = ScreenSizing::BOX_WIDTH;
constexpr int HEIGHT = ScreenSizing::BOX_HEIGHT;
constexpr const char* FLICKER_ANIMATION = "tvflicker";

constexpr int STATIC_Z = 0;
constexpr int MINIGAME_Z = 1;
constexpr int INSTRUCTIONS_Z = 1;
constexpr int CORNER_BOX_Z = 2;
constexpr int COUNTDOWN_Z = 3;
constexpr int LIFE_LOST_Z = 4;
constexpr int FLICKER_Z = 5;

constexpr float CORNER_BOX_WIDTH = 15;
constexpr float CORNER_BOX_HEIGHT = 13;
constexpr float CORNER_BOX_RIGHT_X = 62;
constexpr float COUNTDOWN_OFFSET_X = 8;
constexpr float COUNTDOWN_Y = -2;
constexpr int FRAMES_PER_COUNTDOWN_DIGIT = 30;

constexpr int FLICKER_FADE_STEP = 100;
constexpr int CARD_FADE_STEP = 64;
constexpr int CARD_DIM_TARGET = 96;
constexpr int CARD_DIM_STEP = 16;
constexpr int ARROWS_SHOWN_AFTER = 6;
constexpr float ARROWS_LEFT_X = 64;
constexpr float CARD_RIGHT_X = 13;
constexpr int STATIC_FADE_OUT_STEP = 32;
constexpr int STATIC_UNDER_CARD = 192;
constexpr int STATIC_STEP = 16;

bool randomHalf() {
    return lrand48() % 2 == 1;
}

uint8_t toByte(int value) {
    return static_cast<uint8_t>(value);
}

template <typename T>
T* addOwnedChild(engine::Node* parent, const engine::RefPtr<T>& child, int z) {
    // The parent holds the reference from here on, so the returned pointer is good only until the
    // child is removed.
    parent->addChild(child, z);
    return child.get();
}

engine::Sprite* addBoxSprite(engine::Node* parent, engine::RefPtr<engine::Sprite> sprite, int z) {
    sprite->setAnchorPoint({0, 0});
    return addOwnedChild(parent, sprite, z);
}
} // namespace

engine::RefPtr<MinigameContainer> MinigameContainer::create() {
    return engine::RefPtr<MinigameContainer>(new MinigameContainer());
}

void MinigameContainer::init(MultiGame* ownerLayer, int index, bool onLeft) {
    setContentSize({WIDTH, HEIGHT});
    minigame = nullptr;
    offscreenTexture = nullptr;
    displayedNode = nullptr;
    owner = ownerLayer;
    boxIndex = index;
    staticSprite =
        addBoxSprite(this,
                     engine::Sprite::createWithSpriteFrame(
                         GrainyTexture::sharedTexture()->randomSpriteFrame(WIDTH, HEIGHT).get()),
                     STATIC_Z);
    flickerSprite =
        addBoxSprite(this, engine::Sprite::createWithSpriteFrameName("tvflicker1"), FLICKER_Z);
    flickerSprite->setVisible(false);
    flickerLevel = 0;
    lifeLostAnimation = nullptr;
    instructionsSprite = nullptr;
    instructionsArrows = nullptr;
    fadingOut = false;
    createCornerBox(onLeft);
}

void MinigameContainer::createCornerBox(bool onLeft) {
    engine::RefPtr<engine::LayerColor> box =
        engine::LayerColor::create({0, 0, 0, 255}, CORNER_BOX_WIDTH, CORNER_BOX_HEIGHT);
    box->setPosition(onLeft ? 0 : CORNER_BOX_RIGHT_X, 0);
    box->setVisible(false);
    cornerBox = addOwnedChild(this, box, CORNER_BOX_Z);

    engine::RefPtr<Text> text = Text::text();
    text->hasShadow = false;
    text->setPosition(cornerBox->position().x + COUNTDOWN_OFFSET_X, COUNTDOWN_Y);
    countdownText = addOwnedChild(this, text, COUNTDOWN_Z);
    countdownOnLeft = onLeft;
}

// Passing null empties the box. The old minigame's result is reported first, while it can still be
// asked for it; one removed before it finished reports nothing.
void MinigameContainer::setMinigame(Minigame* m) {
    if (minigame && minigame->finished) {
        if (minigame->succeededWhenFinished()) {
            reportCompletion();
        } else {
            reportFailure();
        }
    }
    // Only filling an empty box or emptying a full one makes a sound; swapping one minigame for
    // another is silent.
    if (!m && minigame) {
        playSfx("multigame_roundfinish", false);
    } else if (m && !minigame) {
        playSfx("multigame_roundstart", false);
    }
    if (minigame) {
        minigame->removeFromParent(true);
    }
    // Detached without clean-up because the same texture is used again for the next minigame that
    // needs it.
    if (offscreenTexture) {
        offscreenTexture->removeFromParent(false);
    }
    removeLifeLostAnimation();

    minigame = m;
    offscreenTexture = nullptr;
    displayedNode = nullptr;
    // These are reset only after the old result has been dealt with above; earlier, a result
    // already reported would be sent twice.
    lifeLostStarted = false;
    completionReported = false;
    failureReported = false;
    if (!m) {
        return;
    }
    if (m->drawsOffscreen) {
        offscreenTexture = keptOffscreenTexture();
        addChild(offscreenTexture, MINIGAME_Z);
        offscreenTexture->addChild(m);
        // Kept invisible so that the normal visit of the texture's children does not draw it;
        // paintMinigame shows it just while rendering.
        m->setVisible(false);
        displayedNode = offscreenTexture;
    } else {
        addChild(m, MINIGAME_Z);
        displayedNode = m;
    }
    // Stays hidden until advanceFlickerIn reaches the full level.
    displayedNode->setVisible(false);
}

// Made on first use and held by the container itself, so it outlives its removal from the node
// tree between minigames.
engine::RenderTexture* MinigameContainer::keptOffscreenTexture() {
    if (!keptOffscreenTexture_) {
        keptOffscreenTexture_ = engine::RenderTexture::create(WIDTH, HEIGHT);
        keptOffscreenTexture_->sprite()->setAnchorPoint({0, 1});
    }
    return keptOffscreenTexture_.get();
}

void MinigameContainer::paintMinigame() {
    if (!offscreenTexture || !minigame) {
        return;
    }
    offscreenTexture->begin();
    minigame->setVisible(true);
    offscreenTexture->renderNode(minigame);
    minigame->setVisible(false);
    offscreenTexture->end();
}

// A paused owner freezes everything, static included. An empty box and a success both go straight
// to the static, while a failure plays its animation first.
void MinigameContainer::advance() {
    if (owner->isPaused()) {
        return;
    }
    showNewStatic();
    if (!minigame) {
        advanceStaticIn();
    } else if (!minigame->finished) {
        advanceFlickerIn();
    } else if (minigame->succeededWhenFinished()) {
        advanceStaticIn();
    } else {
        advanceFailure();
    }
    advanceCountdown();
    advanceInstructions();
    advanceStaticOpacity();
}

void MinigameContainer::showNewStatic() {
    staticSprite->setDisplayFrame(
        GrainyTexture::sharedTexture()->randomSpriteFrame(WIDTH, HEIGHT).get());
    staticSprite->setFlipX(randomHalf());
    staticSprite->setFlipY(randomHalf());
}

// The level climbs by one per call to FULLY_SHOWN, then the sprite fades from 255 through 155 and
// 55 to 0 and is hidden. The minigame is switched on at the full level, before the fade, so that
// it shows through as the flicker clears.
void MinigameContainer::advanceFlickerIn() {
    if (flickerLevel < FULLY_SHOWN) {
        ++flickerLevel;
        showFlickerFrame();
        if (flickerLevel == FULLY_SHOWN) {
            displayedNode->setVisible(true);
        }
    } else if (flickerSprite->isVisible()) {
        flickerSprite->setOpacity(toByte(slide(flickerSprite->opacity(), 0, FLICKER_FADE_STEP)));
        if (flickerSprite->opacity() == 0) {
            flickerSprite->setVisible(false);
        }
        displayedNode->setVisible(true);
    }
}

// The first call creates the animation, later calls advance it, and once it is done the static
// comes in. lifeLostStarted stays set after the animation is removed; without it, the next call
// would start the animation again.
void MinigameContainer::advanceFailure() {
    if (!lifeLostAnimation && !lifeLostStarted) {
        engine::RefPtr<LifeLostAnimation> animation = LifeLostAnimation::create();
        lifeLostAnimation = addOwnedChild(this, animation, LIFE_LOST_Z);
        lifeLostStarted = true;
    } else if (lifeLostAnimation && !lifeLostAnimation->done) {
        lifeLostAnimation->advance();
        // The owner hears of the failure part-way through the animation. If the minigame is
        // replaced before this step, setMinigame reports it instead.
        if (lifeLostAnimation->step == FAILURE_REPORT_STEP) {
            reportFailure();
        }
    } else {
        advanceStaticIn();
    }
}

// The way in, reversed: the sprite fades up from 0 through 100 and 200 to 255, the level then
// falls to 1, and finally the sprite is hidden, leaving the static. It also runs for an empty box,
// hence the null checks.
void MinigameContainer::advanceStaticIn() {
    if (flickerSprite->opacity() < 255) {
        flickerSprite->setOpacity(toByte(slide(flickerSprite->opacity(), 255, FLICKER_FADE_STEP)));
        flickerSprite->setVisible(true);
        if (displayedNode) {
            // The minigame stays visible under the fade and is hidden once the sprite is opaque.
            displayedNode->setVisible(flickerSprite->opacity() < 255);
        }
        // Reached on the first fade step, and the repeats are ignored. Should the sprite be opaque
        // already, this is skipped and setMinigame reports the success.
        if (minigame && minigame->succeededWhenFinished()) {
            reportCompletion();
        }
    } else if (flickerLevel > 1) {
        --flickerLevel;
        showFlickerFrame();
        removeLifeLostAnimation();
    } else {
        flickerSprite->setVisible(false);
    }
}

void MinigameContainer::showFlickerFrame() {
    flickerSprite->setVisible(true);
    // Levels count from 1 but the index passed here from 0.
    animateSprite(flickerSprite, FLICKER_ANIMATION, flickerLevel - 1);
}

void MinigameContainer::advanceCountdown() {
    if (!minigame || isObscuredByTvFlicker()) {
        cornerBox->setVisible(false);
        countdownText->clear();
        return;
    }
    // The last digit stays on show after the finish, until the flicker covers the box.
    if (minigame->finished) {
        return;
    }
    cornerBox->setVisible(true);
    // Whole division, then clamped: 100 frames left show 3, fewer than 30 show 0, and 300 or more
    // show 9.
    int seconds =
        limit((Minigame::TIME_LIMIT - minigame->frameCount) / FRAMES_PER_COUNTDOWN_DIGIT, 0, 9);
    countdownText->show(toString<int>(seconds), Text::Alignment::centred);
}

void MinigameContainer::advanceInstructions() {
    if (!instructionsSprite) {
        return;
    }
    if (hidingInstructions) {
        // The arrows copy the card's opacity so both vanish together: 255, 191, 127, 63, 0.
        uint8_t opacity = toByte(slide(instructionsSprite->opacity(), 0, CARD_FADE_STEP));
        instructionsSprite->setOpacity(opacity);
        instructionsArrows->setOpacity(opacity);
        if (opacity == 0) {
            removeInstructions();
        }
        return;
    }
    ++instructionsFrames;
    // The three channels are kept equal, so red alone gives the current grey. From white it takes
    // ten calls to reach 96.
    uint8_t grey = toByte(slide(instructionsSprite->colour().r, CARD_DIM_TARGET, CARD_DIM_STEP));
    instructionsSprite->setColour({grey, grey, grey});
    // The arrows appear on the seventh call and take the card's grey at once, so the two match
    // although the arrows were not dimmed while hidden.
    instructionsArrows->setVisible(instructionsFrames > ARROWS_SHOWN_AFTER);
    if (instructionsArrows->isVisible()) {
        instructionsArrows->setColour({grey, grey, grey});
    }
}

// Fading out wins over the card: from 255 it takes eight calls to reach 0. It runs after
// advanceInstructions, so a card removed in this call no longer holds the static down.
void MinigameContainer::advanceStaticOpacity() {
    int target = 255;
    int step = STATIC_STEP;
    if (fadingOut) {
        target = 0;
        step = STATIC_FADE_OUT_STEP;
    } else if (instructionsSprite) {
        target = STATIC_UNDER_CARD;
    }
    staticSprite->setOpacity(toByte(slide(staticSprite->opacity(), target, step)));
}

void MinigameContainer::reportCompletion() {
    if (completionReported) {
        return;
    }
    // Set before the owner is told, so that a callback leading back here cannot report twice.
    completionReported = true;
    engine::Platform::trace("result box=" + toString<int>(boxIndex) + " success");
    owner->justCompletedGame(boxIndex);
}

void MinigameContainer::reportFailure() {
    if (failureReported) {
        return;
    }
    failureReported = true;
    engine::Platform::trace("result box=" + toString<int>(boxIndex) + " failure");
    owner->justFailedGame(boxIndex);
}

void MinigameContainer::removeLifeLostAnimation() {
    if (lifeLostAnimation) {
        lifeLostAnimation->removeFromParent(true);
        lifeLostAnimation = nullptr;
    }
}

void MinigameContainer::showTutorialInstructions(const std::string& name) {
    // Clears any earlier card first, even one still fading, so that its sprites are not left
    // behind in the box.
    removeInstructions();
    instructionsSprite = addBoxSprite(
        this, engine::Sprite::createWithSpriteFrameName("tutorial_" + name), INSTRUCTIONS_Z);
    instructionsArrows = addBoxSprite(
        this, engine::Sprite::createWithSpriteFrameName("tutorial_arrows"), INSTRUCTIONS_Z);
    // The arrows go on the side away from the countdown, mirrored when that is the right.
    if (countdownOnLeft) {
        instructionsSprite->setPosition(0, 0);
        instructionsArrows->setPosition(ARROWS_LEFT_X, 0);
        instructionsArrows->setFlipX(true);
    } else {
        instructionsSprite->setPosition(CARD_RIGHT_X, 0);
        instructionsArrows->setPosition(0, 0);
    }
    instructionsArrows->setVisible(false);
    instructionsFrames = 0;
    hidingInstructions = false;
}

void MinigameContainer::removeInstructions() {
    // The card and arrows are created and removed as a pair, so testing one is enough.
    if (instructionsSprite) {
        instructionsSprite->removeFromParent(true);
        instructionsArrows->removeFromParent(true);
    }
    instructionsSprite = nullptr;
    instructionsArrows = nullptr;
}

// Two opposite corners are enough because boxes are turned by quarter turns; min and max put them
// in order again after a turn. The edges are rounded, not the size: 10.4 to 100.6 becomes 10 to
// 101, 91 wide, and boxes sharing an edge round it alike.
engine::Rect MinigameContainer::clipRectangle(const engine::Affine& parentTransform) const {
    engine::Affine transform = parentTransform * nodeToParentTransform();
    engine::Point a = transform.apply(engine::Point(0, 0));
    engine::Point b = transform.apply(engine::Point(WIDTH, HEIGHT));
    float left = game::roundf(std::min(a.x, b.x));
    float bottom = game::roundf(std::min(a.y, b.y));
    float right = game::roundf(std::max(a.x, b.x));
    float top = game::roundf(std::max(a.y, b.y));
    return {left, bottom, right - left, top - bottom};
}

void MinigameContainer::visit(engine::Renderer& renderer, const engine::Affine& parentTransform) {
    // An offscreen minigame is already confined to its box-sized texture, so it needs no scissor.
    if (offscreenTexture || !isVisible()) {
        engine::Node::visit(renderer, parentTransform);
        return;
    }
    // The push and pop must stay paired around the visit, or the clip would carry over to whatever
    // is drawn next.
    renderer.pushScissor(clipRectangle(parentTransform));
    engine::Node::visit(renderer, parentTransform);
    renderer.popScissor();
}
