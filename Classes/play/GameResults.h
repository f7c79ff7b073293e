#pragma once

#include <array>

// What a finished play mode tells the results screen.
struct GameResults {
    enum class Kind { none, onePlayer, twoPlayer, party };

    Kind kind = Kind::none;
    // The one-player run beat the stored record.
    bool newRecord = false;
    // Per player: player 0 plays the lower boxes, player 1 the upper ones.
    std::array<int, 2> roundsPassed{};
    std::array<int, 2> roundsFailed{};
};
