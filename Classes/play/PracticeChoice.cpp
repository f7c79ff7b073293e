/*
 * Turns a player's text into a catalogue index by looking it up, or into an error that lists the
 * choices, and formats the catalogue as a table; both lists are read from the same catalogue.
 */
#include "play/PracticeChoice.h"

#include "minigames/MinigameCatalogue.h"

#include <cstdio>

namespace {
std::string catalogueNames() {
    std::string names;
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        names += std::string(names.empty() ? "" : ", ") + entry.instructionName + " (" +
                 std::to_string(entry.index) + ")";
    }
    return names;
}
} // namespace

PracticeChoice PracticeChoice::choose(const std::string& name) {
    const MinigameCatalogueEntry* entry = findMinigameCatalogueEntry(name);
    if (!entry) {
        return {std::nullopt,
                "no minigame is called \"" + name + "\"; the minigames: " + catalogueNames()};
    }
    return {entry->index, ""};
}

std::string PracticeChoice::listing() {
    std::string text;
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        char line[64];
        // The buffer holds 63 characters and the end mark; snprintf cuts a longer row there, line
        // break included.
        std::snprintf(line, sizeof line, "%2d  %s%s\n", entry.index, entry.instructionName,
                      entry.requiresTilt ? "  (tilt)" : "");
        text += line;
    }
    return text;
}
