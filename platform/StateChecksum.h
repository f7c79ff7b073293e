#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

// A hash of what a scene shows, for telling two runs apart: every node's
// place, scale, rotation, anchor, size, z and visibility, and a sprite's
// texture rectangle, flips, colour and opacity, in drawing order. Only
// values the game sets are read (no class names, no addresses), so the
// same run gives the same hash on every build; positions count to 1/1024
// of a point so that rounding noise in the last bits of a float does not.
class StateChecksum {
public:
    static uint64_t of(const engine::Node& root);
    // Sixteen lower-case hex digits.
    static std::string hex(uint64_t checksum);
};
