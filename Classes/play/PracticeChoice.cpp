#include "play/PracticeChoice.h"

#include "minigames/MinigameCatalogue.h"

#include <cstdio>

namespace {
std::string writtenNames() {
    std::string names;
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        if (minigameIndexIsWritten(entry.index)) {
            names += std::string(names.empty() ? "" : ", ") + entry.instructionName + " (" +
                     std::to_string(entry.index) + ")";
        }
    }
    return names;
}
} // namespace

PracticeChoice PracticeChoice::choose(const std::string& name) {
    const MinigameCatalogueEntry* entry = findMinigameCatalogueEntry(name);
    if (!entry) {
        return {std::nullopt, "no minigame is called \"" + name + "\"; written: " + writtenNames()};
    }
    if (!minigameIndexIsWritten(entry->index)) {
        return {std::nullopt, std::string("the minigame \"") + entry->instructionName +
                                  "\" is not written yet; written: " + writtenNames()};
    }
    return {entry->index, ""};
}

std::string PracticeChoice::listing() {
    std::string text;
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        char line[64];
        std::snprintf(line, sizeof line, "%2d  %-13s %s\n", entry.index, entry.instructionName,
                      minigameIndexIsWritten(entry.index) ? "written" : "not written");
        text += line;
    }
    return text;
}
