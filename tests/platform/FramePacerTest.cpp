/*
 * Feeds FramePacer made-up clock readings in seconds and checks how many game frames it calls due:
 * at steady screen rates, after a long stall and when the clock runs backwards.
 */
#include "web/FramePacer.h"

#include <gtest/gtest.h>

namespace {

constexpr double INTERVAL = 1.0 / 30;

// Frames due over one second of animation frames at the screen's rate.
int framesInASecond(double refreshRate) {
    FramePacer pacer(INTERVAL);
    int frames = 0;
    for (int tick = 0; tick < static_cast<int>(refreshRate); ++tick) {
        frames += pacer.framesDue(tick / refreshRate);
    }
    return frames;
}

TEST(FramePacer, ThirtyFramesASecondWhateverTheScreensRate) {
    for (double rate : {30.0, 60.0, 75.0, 120.0, 144.0}) {
        EXPECT_NEAR(framesInASecond(rate), 30, 1) << rate << " Hz";
    }
}

TEST(FramePacer, ASixtyHertzScreenRunsAFrameEveryOtherTick) {
    FramePacer pacer(INTERVAL);
    std::string pattern;
    for (int tick = 0; tick < 8; ++tick) {
        pattern += std::to_string(pacer.framesDue(tick / 60.0));
    }
    EXPECT_EQ(pattern, "10101010");
}

TEST(FramePacer, AStallCatchesUpAFewFramesOnly) {
    FramePacer pacer(INTERVAL);
    // The first reading yields one frame whatever its value, so the clock need not start at zero.
    EXPECT_EQ(pacer.framesDue(10), 1);
    EXPECT_EQ(pacer.framesDue(25), FramePacer::MAX_CATCH_UP_FRAMES) << "a tab hidden for 15 s";
    EXPECT_EQ(pacer.framesDue(25 + INTERVAL), 1);
}

TEST(FramePacer, AClockGoingBackDoesNotStopTheGame) {
    FramePacer pacer(INTERVAL);
    pacer.framesDue(5);
    // The earlier reading yields nothing but becomes the new base: a frame is due one interval
    // after 4, long before 5 comes round again.
    EXPECT_EQ(pacer.framesDue(4), 0);
    EXPECT_EQ(pacer.framesDue(4 + INTERVAL), 1);
}

} // namespace
