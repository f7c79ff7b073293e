/*
 * Feeds a simulated accelerometer with key tilt, stick tilt, shakes or a sensor reading, then
 * pulls readings one per frame and checks the gravity vector that comes out. Two measures carry
 * most checks: the vector's length, which stays 1 unless a shake is running, and its angle from
 * the rest direction. Inputs stay set between readings, so the order is to set them first and then
 * draw as many readings as the motion needs to settle.
 */
#include "VirtualAccelerometer.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

double length(const engine::Acceleration& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// Takes the angle from the dot product with the rest direction, whose x is 0 and so adds no term.
// Rounding can push the cosine just past 1, where acos would give NaN, hence the clamp. The
// reading must not have zero length.
double degreesFromRest(const engine::Acceleration& a) {
    double dot = a.y * VirtualAccelerometer::REST_Y + a.z * VirtualAccelerometer::REST_Z;
    return std::acos(std::clamp(dot / length(a), -1.0, 1.0)) * 180 / std::numbers::pi;
}

// Moves the accelerometer on by `frames` readings and keeps just the last, so a later call
// continues from there.
engine::Acceleration readingAfter(VirtualAccelerometer& accelerometer, int frames) {
    engine::Acceleration reading;
    for (int i = 0; i < frames; ++i) {
        reading = accelerometer.nextReading();
    }
    return reading;
}

TEST(VirtualAccelerometer, RestsHeldUprightAndLeaningBack) {
    VirtualAccelerometer accelerometer(1);
    auto reading = accelerometer.nextReading();
    EXPECT_DOUBLE_EQ(reading.x, 0);
    EXPECT_NEAR(reading.y, -0.7071, 1e-4);
    EXPECT_NEAR(reading.z, -0.7071, 1e-4);
}

TEST(VirtualAccelerometer, TipsSmoothlyUpToTheLimitAndEasesBack) {
    VirtualAccelerometer accelerometer(1);
    accelerometer.setKeyTilt(1, 0);
    double previous = 0;
    for (int frame = 0; frame < 60; ++frame) {
        auto reading = accelerometer.nextReading();
        double angle = degreesFromRest(reading);
        // The angle may stand still at the limit, where rounding can make it dip slightly; the
        // 1e-9 allows for that.
        EXPECT_GE(angle, previous - 1e-9);
        EXPECT_LT(angle - previous, 10) << "a jump on frame " << frame;
        EXPECT_LE(angle, VirtualAccelerometer::MAX_TILT_DEGREES + 1e-9);
        EXPECT_NEAR(length(reading), 1, 1e-9);
        previous = angle;
    }
    EXPECT_NEAR(previous, VirtualAccelerometer::MAX_TILT_DEGREES, 0.01);
    EXPECT_GT(readingAfter(accelerometer, 1).x, 0.5) << "right side down pulls toward +x";

    accelerometer.setKeyTilt(0, 0);
    EXPECT_NEAR(degreesFromRest(readingAfter(accelerometer, 60)), 0, 0.01);
}

TEST(VirtualAccelerometer, TippingTheTopDownPullsTowardTheTop) {
    VirtualAccelerometer accelerometer(1);
    accelerometer.setKeyTilt(0, 1);
    auto reading = readingAfter(accelerometer, 60);
    // REST_Y is about -0.7071, so a greater y means a weaker downward pull or one already toward
    // the top.
    EXPECT_GT(reading.y, VirtualAccelerometer::REST_Y);
    EXPECT_NEAR(reading.x, 0, 1e-12);
}

TEST(VirtualAccelerometer, KeysAndStickTogetherStopAtTheLimit) {
    VirtualAccelerometer accelerometer(1);
    accelerometer.setKeyTilt(-1, 0);
    accelerometer.setStickTilt(-1, 0);
    // Keys and stick both ask for full tilt the same way; the angle must still settle at the
    // limit, not at their sum.
    EXPECT_NEAR(degreesFromRest(readingAfter(accelerometer, 90)),
                VirtualAccelerometer::MAX_TILT_DEGREES, 0.01);
}

TEST(VirtualAccelerometer, AShakeJoltsForAFewFramesTheSameWayForTheSameSeed) {
    VirtualAccelerometer first(42);
    VirtualAccelerometer second(42);
    first.shake();
    second.shake();
    for (int frame = 0; frame < VirtualAccelerometer::SHAKE_FRAMES; ++frame) {
        auto a = first.nextReading();
        auto b = second.nextReading();
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.z, b.z);
        // A jolt has to change the strength of the pull, not just its direction, so the length
        // must leave 1 on each shaken frame.
        EXPECT_GT(std::abs(length(a) - 1), 1e-6) << frame;
    }
    EXPECT_NEAR(length(first.nextReading()), 1, 1e-9) << "the shake is over";
}

TEST(VirtualAccelerometer, AControllersSensorReplacesTheKeys) {
    VirtualAccelerometer accelerometer(1);
    accelerometer.setKeyTilt(1, 1);
    // These values are exact in binary, which allows EXPECT_EQ. Their length is about 0.935, so
    // equality also shows that a sensor reading is not scaled to length 1.
    accelerometer.setSensorReading(engine::Acceleration{0.25, 0.5, -0.75, 0});
    auto reading = accelerometer.nextReading();
    EXPECT_EQ(reading.x, 0.25);
    EXPECT_EQ(reading.y, 0.5);
    EXPECT_EQ(reading.z, -0.75);
}

} // namespace
