#pragma once

// Turns the browser's animation-frame clock into whole display frames at a
// fixed interval: a 60 Hz or 120 Hz screen still plays 30 frames a second,
// and after a stall (a hidden tab, a slow phone) at most a few frames are
// caught up, so the game never races to make up lost time.
class FramePacer {
public:
    static constexpr int MAX_CATCH_UP_FRAMES = 3;

    explicit FramePacer(double intervalSeconds) : interval_(intervalSeconds) {}

    // How many frames are due at `nowSeconds`; the first call gives one.
    int framesDue(double nowSeconds);

private:
    double interval_;
    double owedSeconds_ = 0;
    double lastSeconds_ = -1;
};
