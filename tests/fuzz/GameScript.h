#pragma once

#include "InputEvent.h"
#include "ValueParsing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the whole-game fuzzer plays: bytes turned into an events script from
// boot. The first byte picks a mode, reached through the menu as a player
// would (or none, for a script that walks the menu itself), the second the
// seed; then each operation takes a byte and its arguments: waits, taps on the
// menu's and the pause menu's hot spots, taps and drags across the window
// (where the boxes are), the back key, trips to the background, tilt, shakes,
// and raw events with any coordinates. Missing bytes read as zero.
struct GameScript {
    enum class Mode : uint8_t { menu, challenge, tutorial, twoPlayer, party };
    static constexpr int MODES = 5;
    // A bound on the run, so each input plays in about a second.
    static constexpr long MOST_FRAMES = 1200;

    Mode mode = Mode::menu;
    long seed = 0;
    WindowSize size;
    DensitySetting dpi;
    // Frames never decrease.
    std::vector<InputEvent> events;
    // Display frames to run.
    long frames = 0;

    static GameScript decode(const uint8_t* data, size_t size);
    // Bytes that decode to `events` in the menu mode, as exactly as the raw
    // operations allow (positions to 1/8 pixel): for seeding the fuzzer with
    // events files.
    static std::vector<uint8_t> encode(const std::vector<InputEvent>& events, uint8_t seed);
};
