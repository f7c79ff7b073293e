#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <random>
#include <vector>

class AppDelegate;
class GameTestEnvironment;
class MultiGame;
class PauseMenu;

// Random but reproducible input for one soak case, from its own generator
// (the game's lrand48 stream stays the game's): taps, holds, drags and
// swipes with up to three fingers at once, tilt that wanders and jumps,
// shakes, the back key, trips to the background, and the pause menu's
// choices made directly on the running mode.
class SoakInput {
public:
    SoakInput(uint64_t seed, engine::Size window);

    // Delivers this frame's input, just before the frame is drawn. `mode` is
    // the play mode on screen, or null.
    void deliver(GameTestEnvironment& env, AppDelegate& delegate, MultiGame* mode);
    // Lifts every finger and comes back from the background.
    void finish(GameTestEnvironment& env, AppDelegate& delegate);
    bool isInBackground() const { return inBackground_; }

private:
    struct Gesture {
        int id;
        engine::Point from;
        engine::Point to;
        int length;
        int age = 0;
    };

    bool chance(double probability);
    int below(int n);
    double between(double low, double high);
    engine::Point anywhere();
    int freeTouchId() const;

    void startGesture(GameTestEnvironment& env);
    void advanceGestures(GameTestEnvironment& env);
    void deliverTilt(MultiGame* mode);
    void changeBackground(AppDelegate& delegate);
    void useMode(GameTestEnvironment& env, MultiGame& mode);
    void tapPauseMenuRow(GameTestEnvironment& env, const PauseMenu& menu);

    std::mt19937_64 random_;
    std::mt19937_64 menuRandom_;
    engine::Size window_;
    std::vector<Gesture> gestures_;
    double tiltX_ = 0;
    double tiltY_ = -0.707;
    int shakeFrames_ = 0;
    bool inBackground_ = false;
    int backgroundFrames_ = 0;
};
