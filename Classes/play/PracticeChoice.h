#pragma once

#include <optional>
#include <string>

// Which minigame a practice run plays, from the name the player gave: a
// catalogue name such as "zombies" or an index such as "6".
struct PracticeChoice {
    // The catalogue index; nothing when no minigame has that name or index.
    std::optional<int> index;
    // Why the name was refused, naming the minigames that can be practised.
    std::string error;

    static PracticeChoice choose(const std::string& name);
    // One line per catalogue row: index and name, marked when played by tilting.
    static std::string listing();
};
