#include "FramePacer.h"

#include <algorithm>

int FramePacer::framesDue(double nowSeconds) {
    if (lastSeconds_ < 0) {
        owedSeconds_ = interval_;
    } else {
        owedSeconds_ += std::max(0.0, nowSeconds - lastSeconds_);
    }
    lastSeconds_ = nowSeconds;
    owedSeconds_ = std::min(owedSeconds_, MAX_CATCH_UP_FRAMES * interval_);
    int due = 0;
    // A frame a hair early counts as due, so a 60 Hz screen does not
    // alternate between one frame and none by rounding.
    while (owedSeconds_ >= interval_ * 0.999) {
        owedSeconds_ -= interval_;
        ++due;
    }
    return due;
}
