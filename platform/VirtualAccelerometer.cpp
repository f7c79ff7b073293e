#include "VirtualAccelerometer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Share of the remaining angle covered each frame: about a third of a
// second to settle at 30 frames per second.
constexpr double EASING = 0.25;
constexpr double JOLT_G = 2.5;

double targetDegrees(double keys, double stick) {
    return std::clamp(keys + stick, -1.0, 1.0) * VirtualAccelerometer::MAX_TILT_DEGREES;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

void VirtualAccelerometer::setKeyTilt(double sideways, double forward) {
    keySideways_ = sideways;
    keyForward_ = forward;
}

void VirtualAccelerometer::setStickTilt(double sideways, double forward) {
    stickSideways_ = sideways;
    stickForward_ = forward;
}

engine::Acceleration VirtualAccelerometer::nextReading() {
    sidewaysDegrees_ += (targetDegrees(keySideways_, stickSideways_) - sidewaysDegrees_) * EASING;
    forwardDegrees_ += (targetDegrees(keyForward_, stickForward_) - forwardDegrees_) * EASING;
    engine::Acceleration reading = sensor_ ? *sensor_ : tippedGravity();
    if (shakeFramesLeft_ > 0) {
        --shakeFramesLeft_;
        addJolt(reading);
    }
    return reading;
}

engine::Acceleration VirtualAccelerometer::tippedGravity() const {
    // Tip the top edge within the phone's y-z plane, then lean the result
    // toward the x axis, so each tip turns the reading by its own angle.
    double forward = radians(forwardDegrees_);
    double y = REST_Y * std::cos(forward) - REST_Z * std::sin(forward);
    double z = REST_Y * std::sin(forward) + REST_Z * std::cos(forward);
    double sideways = radians(sidewaysDegrees_);
    return {std::sin(sideways), y * std::cos(sideways), z * std::cos(sideways), 0};
}

void VirtualAccelerometer::addJolt(engine::Acceleration& reading) {
    std::uniform_real_distribution<double> jolt(-JOLT_G, JOLT_G);
    reading.x += jolt(random_);
    reading.y += jolt(random_);
    reading.z += jolt(random_);
}
