#pragma once

#include "GameSession.h"

// Runs the game without a window or a sound device: exactly the asked number
// of display frames as fast as possible, on the engine's software renderer (or,
// with --no-draw, the null one), with a recording sound device. Frames count loop turns, drawn or
// not (a frame in the background draws nothing but still counts for the events file).
class HeadlessFrontEnd {
public:
    // Returns the process exit code.
    static int run(const FrontEndOptions& options, std::vector<InputEvent> script,
                   GameSession::DelegateFactory makeDelegate);
};
