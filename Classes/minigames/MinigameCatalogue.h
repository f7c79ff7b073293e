#pragma once

#include "engine/Ref.h"
#include "minigames/Minigame.h"

#include <array>
#include <string_view>

inline constexpr int TOTAL_MINIGAMES = 36;
// The guided tutorial's minigames, catalogue indices in the order it presents them.
inline constexpr std::array<int, 6> TUTORIAL_SEQUENCE{0, 6, 13, 14, 16, 24};

// How the catalogue creates one minigame class and recognises its objects.
struct MinigameType {
    engine::RefPtr<Minigame> (*create)() = nullptr;
    bool (*isInstance)(const Minigame*) = nullptr;
};

template <typename T> constexpr MinigameType minigameType() {
    return {[]() -> engine::RefPtr<Minigame> { return makeMinigame<T>(); },
            [](const Minigame* m) { return dynamic_cast<const T*>(m) != nullptr; }};
}

// A row of the catalogue; the index of a minigame is its place in the table.
struct MinigameCatalogueEntry {
    int index;
    // As the trace prints it.
    const char* className;
    MinigameType type;
    // Played by tilting the device: two of these never run at once if the choice can help it.
    bool requiresTilt;
    // The guided tutorial's card is "tutorial_" + this name.
    const char* instructionName;
};

extern const std::array<MinigameCatalogueEntry, TOTAL_MINIGAMES> MINIGAME_CATALOGUE;

// A new minigame, or null for an index outside 0..35.
engine::RefPtr<Minigame> minigameByIndex(int index);
// Null for an index outside 0..35.
const MinigameCatalogueEntry* minigameCatalogueEntry(int index);
bool minigameIndexRequiresTilt(int index);
// Decided by the object's class; false for null.
bool minigameRequiresTilt(const Minigame* minigame);
// The catalogue row of the minigame's class; null for null or a class not in the catalogue.
const MinigameCatalogueEntry* minigameCatalogueEntry(const Minigame* minigame);
// The row whose name (as "zombies") or index (as "6") is `name`; null when none is.
const MinigameCatalogueEntry* findMinigameCatalogueEntry(std::string_view name);
