#pragma once

#include <map>
#include <optional>

// The game's touch ids for the browser's fingers: the mouse is 0, fingers
// take the smallest free id from 1 while they are down, so ids stay small
// and a lifted finger's id is free again.
class FingerIds {
public:
    static constexpr int MOUSE = 0;

    // The new finger's id; a finger already down keeps its own.
    int press(long finger);
    // The id of a finger that is down, or nothing.
    std::optional<int> find(long finger) const;
    // Forgets the finger; returns its id, or nothing when it was not down.
    std::optional<int> lift(long finger);

private:
    std::map<long, int> ids_;
};
