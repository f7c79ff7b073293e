#pragma once

#include <cstdint>

namespace sound {

// A small xorshift generator: the same seed gives the same noise on every machine.
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        if (state == 0) {
            state = 1;
        }
    }

    // Uniform in [-1, 1).
    double nextSigned() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};

} // namespace sound
