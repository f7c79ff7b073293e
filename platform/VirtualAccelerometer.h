#pragma once

#include "engine/Touch.h"

#include <optional>
#include <random>

// The phone a desktop player holds: arrow keys or a stick tip it up to
// MAX_TILT_DEGREES away from an upright-ish rest, the reading easing toward
// the target as a real phone's would; a shake adds a few frames of jolts.
// A controller's own accelerometer, when it reports, replaces the tipping.
class VirtualAccelerometer {
public:
    static constexpr double MAX_TILT_DEGREES = 35;
    // Gravity in the phone's axes, in g, while no key is held: the phone
    // leans back 45 degrees, as one held in the hand does.
    static constexpr double REST_Y = -0.7071067811865476;
    static constexpr double REST_Z = -0.7071067811865476;
    static constexpr int SHAKE_FRAMES = 8;

    explicit VirtualAccelerometer(unsigned long seed) : random_(seed) {}

    // Each in -1..1: right side down is positive `sideways`, top edge down
    // positive `forward`. Keys and stick add up.
    void setKeyTilt(double sideways, double forward);
    void setStickTilt(double sideways, double forward);
    // A controller's reading in g, or nothing to go back to the keys.
    void setSensorReading(std::optional<engine::Acceleration> reading) { sensor_ = reading; }
    void shake() { shakeFramesLeft_ = SHAKE_FRAMES; }

    // Steps the motion by one display frame and returns the reading.
    engine::Acceleration nextReading();

private:
    engine::Acceleration tippedGravity() const;
    void addJolt(engine::Acceleration& reading);

    double keySideways_ = 0;
    double keyForward_ = 0;
    double stickSideways_ = 0;
    double stickForward_ = 0;
    double sidewaysDegrees_ = 0;
    double forwardDegrees_ = 0;
    int shakeFramesLeft_ = 0;
    std::optional<engine::Acceleration> sensor_;
    std::mt19937 random_;
};
