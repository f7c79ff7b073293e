#include "SoakInput.h"

#include "app/AppDelegate.h"
#include "play/MultiGame.h"
#include "play/PauseMenu.h"
#include "tests/game/GameTestEnvironment.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int MAX_FINGERS = 3;
constexpr int TOUCH_IDS = 5;
constexpr double REST_Z = -0.707;
constexpr double TILT_LIMIT = 1.2;
// Apart from the gestures' ids, so a tap on the pause menu never ends a drag.
constexpr int MENU_TOUCH_ID = TOUCH_IDS;
// Gives the pause menu's draws a stream of their own.
constexpr uint64_t MENU_STREAM = 0x9e3779b97f4a7c15;
} // namespace

SoakInput::SoakInput(uint64_t seed, engine::Size window)
    : random_(seed), menuRandom_(seed ^ MENU_STREAM), window_(window) {}

bool SoakInput::chance(double probability) {
    // Works in steps of one in a million: 0.08 is true for 80000 of the 1000000 remainders.
    return static_cast<double>(random_() % 1000000) < probability * 1000000;
}

int SoakInput::below(int n) {
    // Gives 0 to n - 1; n must be above 0.
    return static_cast<int>(random_() % static_cast<uint64_t>(n));
}

double SoakInput::between(double low, double high) {
    // The modulus is 1000001 so that both ends can come up: a remainder of 0 gives `low` and
    // 1000000 gives `high`.
    return low + (high - low) * static_cast<double>(random_() % 1000001) / 1000000;
}

// The whole window, edges included.
engine::Point SoakInput::anywhere() {
    // Braces evaluate left to right, so x is drawn before y and a seed gives the same points
    // everywhere.
    return {static_cast<float>(between(0, window_.width)),
            static_cast<float>(between(0, window_.height))};
}

int SoakInput::freeTouchId() const {
    // Takes the lowest id not in use, so ids are reused once their gesture has ended.
    for (int id = 0; id < TOUCH_IDS; ++id) {
        bool used = std::any_of(gestures_.begin(), gestures_.end(),
                                [id](const Gesture& g) { return g.id == id; });
        if (!used) {
            return id;
        }
    }
    return -1;
}

void SoakInput::deliver(GameTestEnvironment& env, AppDelegate& delegate, MultiGame* mode) {
    if (inBackground_) {
        if (--backgroundFrames_ <= 0) {
            changeBackground(delegate);
        }
        return;
    }
    advanceGestures(env);
    if (gestures_.size() < MAX_FINGERS && chance(gestures_.empty() ? 0.08 : 0.02)) {
        startGesture(env);
    }
    deliverTilt(mode);
    if (chance(0.001)) {
        engine::Director::shared().handleBackKey();
    }
    if (chance(0.0015)) {
        changeBackground(delegate);
    }
    if (mode) {
        useMode(env, *mode);
    }
}

// Taps, short swipes, holds and long drags, in about equal numbers; a tap
// begins and ends within one frame.
void SoakInput::startGesture(GameTestEnvironment& env) {
    int id = freeTouchId();
    if (id < 0) {
        return;
    }
    // Lengths are in frames. A length of 0 is finished below without being stored, which matters
    // because advanceGestures divides by the length.
    static constexpr int LENGTHS[] = {0, 3, 40, 90};
    Gesture gesture{id, anywhere(), anywhere(), LENGTHS[below(4)]};
    // Half of the 40-frame gestures stay in place as holds; the rest are slow drags.
    if (gesture.length == 40 && chance(0.5)) {
        gesture.to = gesture.from;
    }
    env.touchBegan(id, gesture.from.x, gesture.from.y);
    if (gesture.length == 0) {
        env.touchEnded(id, gesture.from.x, gesture.from.y);
        return;
    }
    gestures_.push_back(gesture);
}

void SoakInput::advanceGestures(GameTestEnvironment& env) {
    for (Gesture& gesture : gestures_) {
        ++gesture.age;
        // At age 10 of 40 the finger is a quarter of the way; on the last frame t is 1 and it
        // lifts at `to`.
        float t = static_cast<float>(gesture.age) / static_cast<float>(gesture.length);
        engine::Point at = gesture.from + (gesture.to - gesture.from) * t;
        if (gesture.age >= gesture.length) {
            env.touchEnded(gesture.id, at.x, at.y);
        } else {
            env.touchMoved(gesture.id, at.x, at.y);
        }
    }
    // Removed after the loop, since erasing inside it would upset the iteration. This also frees
    // the ids.
    std::erase_if(gestures_, [](const Gesture& g) { return g.age >= g.length; });
}

// One reading a frame, as the front end gives: a slow wander, now and then
// a jump, and shakes of a few strong jolts.
void SoakInput::deliverTilt(MultiGame* mode) {
    tiltX_ = std::clamp(tiltX_ + between(-0.03, 0.03), -TILT_LIMIT, TILT_LIMIT);
    tiltY_ = std::clamp(tiltY_ + between(-0.03, 0.03), -TILT_LIMIT, TILT_LIMIT);
    if (chance(0.003)) {
        tiltX_ = between(-1, 1);
        tiltY_ = between(-1, 1);
    }
    // A new shake cannot start during one. The four jolted readings are this frame's and the next
    // three.
    if (shakeFrames_ == 0 && chance(0.003)) {
        shakeFrames_ = 4;
    }
    engine::Acceleration reading{tiltX_, tiltY_, REST_Z, 0};
    if (shakeFrames_ > 0) {
        --shakeFrames_;
        // Jolts go into the reading alone, so the wander carries on afterwards from where it was.
        reading.x += between(-2, 2);
        reading.y += between(-2, 2);
        reading.z += between(-2, 2);
    }
    // A running mode gets every reading; without one, about half are dropped.
    if (mode || chance(0.5)) {
        engine::Director::shared().handleAcceleration(reading);
    }
}

void SoakInput::changeBackground(AppDelegate& delegate) {
    inBackground_ = !inBackground_;
    if (inBackground_) {
        // Stays away for 1 to 30 frames.
        backgroundFrames_ = 1 + below(30);
        delegate.applicationDidEnterBackground();
    } else {
        delegate.applicationWillEnterForeground();
    }
}

// A pause is short, so the game mostly plays: the pause menu's rows are
// tapped soon, and a game is ended now and then. While the banner runs the
// back key comes more often, so its menu's choices meet a mode that has not
// built its display yet. Those draws come from a stream of their own, so the
// seeds of earlier soaks still play as they did.
void SoakInput::useMode(GameTestEnvironment& env, MultiGame& mode) {
    if (mode.isPaused()) {
        if (chance(0.03)) {
            tapPauseMenuRow(env, *mode.pauseMenu);
        }
    } else if (chance(0.001)) {
        mode.openPauseMenu();
    } else if (chance(0.0002)) {
        mode.endGameEarly();
    }
    if (mode.stageHeader && !mode.isPaused() && menuRandom_() % 100 == 0) {
        engine::Director::shared().handleBackKey();
    }
}

// "continue", "end game" or a sound toggle, where the menu reads a touch as that choice.
void SoakInput::tapPauseMenuRow(GameTestEnvironment& env, const PauseMenu& menu) {
    const Text* rows[] = {menu.continueText, menu.endGameText, menu.musicToggle, menu.sfxToggle};
    size_t row = menuRandom_() % std::size(rows);
    float above = row < 2 ? PauseMenu::CHOICE_CENTRE_ABOVE : PauseMenu::TOGGLE_CENTRE_ABOVE;
    engine::Point at = rows[row]->convertToWorldSpace({0, above});
    env.tap(MENU_TOUCH_ID, at.x, window_.height - at.y);
}

void SoakInput::finish(GameTestEnvironment& env, AppDelegate& delegate) {
    for (const Gesture& gesture : gestures_) {
        // Lifts each finger at its gesture's target, even if it had not got that far.
        env.touchEnded(gesture.id, gesture.to.x, gesture.to.y);
    }
    gestures_.clear();
    if (inBackground_) {
        changeBackground(delegate);
    }
}
