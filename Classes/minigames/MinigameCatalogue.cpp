/*
 * Holds the fixed table of minigames and answers every lookup into it. A row can be reached by
 * index, by name or decimal text, or from a live object; the index and text routes share one range
 * check. Creation and the tilt questions start from those lookups and read a field of the row they
 * get. Lookup by index goes by a row's place and never reads its index field, so rows must stay in
 * index order, and moving one also changes which games TUTORIAL_SEQUENCE picks.
 */
#include "minigames/MinigameCatalogue.h"

#include "minigames/MinigameBalloons.h"
#include "minigames/MinigameBlackboard.h"
#include "minigames/MinigameCastle.h"
#include "minigames/MinigameCatapult.h"
#include "minigames/MinigameCoin.h"
#include "minigames/MinigameColumns.h"
#include "minigames/MinigameCrusher.h"
#include "minigames/MinigameDonut.h"
#include "minigames/MinigameDragons.h"
#include "minigames/MinigameDriving.h"
#include "minigames/MinigameFirework.h"
#include "minigames/MinigameFishing.h"
#include "minigames/MinigameFlasks.h"
#include "minigames/MinigameFootball.h"
#include "minigames/MinigameFruit.h"
#include "minigames/MinigameHelicopter.h"
#include "minigames/MinigameIceCave.h"
#include "minigames/MinigameInvaders.h"
#include "minigames/MinigameIsland.h"
#include "minigames/MinigameJigsaw.h"
#include "minigames/MinigameLaser.h"
#include "minigames/MinigameLion.h"
#include "minigames/MinigameMagician.h"
#include "minigames/MinigameMario.h"
#include "minigames/MinigameMaze.h"
#include "minigames/MinigamePinball.h"
#include "minigames/MinigameRaindrops.h"
#include "minigames/MinigameSimon.h"
#include "minigames/MinigameTemple.h"
#include "minigames/MinigameUnscrew.h"
#include "minigames/MinigameVase.h"
#include "minigames/MinigameVolcano.h"
#include "minigames/MinigameWordsearch.h"
#include "minigames/MinigameWreckingBall.h"
#include "minigames/MinigameWriting.h"
#include "minigames/MinigameZombies.h"

#include <charconv>

// clang-format off
const std::array<MinigameCatalogueEntry, TOTAL_MINIGAMES> MINIGAME_CATALOGUE{{
    {0,  "MinigameInvaders",     minigameType<MinigameInvaders>(), false, "invaders"},
    {1,  "MinigameDriving",      minigameType<MinigameDriving>(), false, "driving"},
    {2,  "MinigameCastle",       minigameType<MinigameCastle>(), false, "castle"},
    {3,  "MinigameFootball",     minigameType<MinigameFootball>(), false, "football"},
    {4,  "MinigameWriting",      minigameType<MinigameWriting>(), false, "writing"},
    {5,  "MinigameFishing",      minigameType<MinigameFishing>(), false, "fishing"},
    {6,  "MinigameZombies",      minigameType<MinigameZombies>(), false, "zombies"},
    {7,  "MinigameMaze",         minigameType<MinigameMaze>(), false, "maze"},
    {8,  "MinigameBalloons",     minigameType<MinigameBalloons>(), false, "balloons"},
    {9,  "MinigameBlackboard",   minigameType<MinigameBlackboard>(), false, "blackboard"},
    {10, "MinigameColumns",      minigameType<MinigameColumns>(), false, "columns"},
    {11, "MinigameCrusher",      minigameType<MinigameCrusher>(), false, "crusher"},
    {12, "MinigameDragons",      minigameType<MinigameDragons>(), false, "dragons"},
    {13, "MinigameFlasks",       minigameType<MinigameFlasks>(), true,  "flasks"},
    {14, "MinigameHelicopter",   minigameType<MinigameHelicopter>(), false, "helicopter"},
    {15, "MinigameMagician",     minigameType<MinigameMagician>(), false, "magician"},
    {16, "MinigameIsland",       minigameType<MinigameIsland>(), false, "island"},
    {17, "MinigameLion",         minigameType<MinigameLion>(), true,  "lion"},
    {18, "MinigameRaindrops",    minigameType<MinigameRaindrops>(), false, "raindrops"},
    {19, "MinigameUnscrew",      minigameType<MinigameUnscrew>(), false, "unscrew"},
    {20, "MinigameVolcano",      minigameType<MinigameVolcano>(), false, "volcano"},
    {21, "MinigameWordsearch",   minigameType<MinigameWordsearch>(), false, "wordsearch"},
    {22, "MinigameFirework",     minigameType<MinigameFirework>(), false, "firework"},
    {23, "MinigameLaser",        minigameType<MinigameLaser>(), false, "laser"},
    {24, "MinigameSimon",        minigameType<MinigameSimon>(), false, "simon"},
    {25, "MinigameMario",        minigameType<MinigameMario>(), false, "mario"},
    {26, "MinigameIceCave",      minigameType<MinigameIceCave>(), false, "icecave"},
    {27, "MinigamePinball",      minigameType<MinigamePinball>(), false, "pinball"},
    {28, "MinigameTemple",       minigameType<MinigameTemple>(), false, "temple"},
    {29, "MinigameWreckingBall", minigameType<MinigameWreckingBall>(), false, "wreckingball"},
    {30, "MinigameVase",         minigameType<MinigameVase>(), false, "vase"},
    {31, "MinigameFruit",        minigameType<MinigameFruit>(), false, "fruit"},
    {32, "MinigameCoin",         minigameType<MinigameCoin>(), true,  "coin"},
    {33, "MinigameCatapult",     minigameType<MinigameCatapult>(), false, "catapult"},
    {34, "MinigameDonut",        minigameType<MinigameDonut>(), false, "donut"},
    {35, "MinigameJigsaw",       minigameType<MinigameJigsaw>(), false, "jigsaw"},
}};
// clang-format on

const MinigameCatalogueEntry* minigameCatalogueEntry(int index) {
    // Both ends are tested before the cast below, since a negative int turned into size_t would
    // become a huge subscript. With 36 rows, 35 passes while 36 and -1 do not.
    if (index < 0 || index >= TOTAL_MINIGAMES) {
        return nullptr;
    }
    // Points into the constant table itself, so it stays valid for the whole run and callers must
    // not delete it.
    return &MINIGAME_CATALOGUE[static_cast<size_t>(index)];
}

engine::RefPtr<Minigame> minigameByIndex(int index) {
    const MinigameCatalogueEntry* entry = minigameCatalogueEntry(index);
    if (!entry) {
        return nullptr;
    }
    // Called without a null test because each row fills its type through minigameType, which sets
    // both function pointers. A row added with a default MinigameType would break here.
    return entry->type.create();
}

// Tries the text as a name first and as a number only when no row matches. Names are compared
// whole and case-sensitively: "zombies" finds row 6, "Zombies" finds nothing.
const MinigameCatalogueEntry* findMinigameCatalogueEntry(std::string_view name) {
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        // Needs a non-null name in every row. If TOTAL_MINIGAMES grew without a row to match, the
        // zeroed last entry would be compared through a null pointer.
        if (name == entry.instructionName) {
            return &entry;
        }
    }
    int index = -1;
    // A string_view need not end in a zero byte, so the parser is given an explicit end.
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data(), end, index);
    // The number must use up the whole text: "6" stops at the end and is accepted, "6x" stops
    // early and is refused. Empty text, a leading space or plus sign, and a value too big for int
    // are refused too.
    if (error != std::errc() || stop != end) {
        return nullptr;
    }
    // Text that parses can still be out of range, as "36" or "-1" are; the index lookup turns
    // those into null.
    return minigameCatalogueEntry(index);
}

// An index outside the table counts as not needing tilt, so 13 gives true while 12 and 36 give
// false.
bool minigameIndexRequiresTilt(int index) {
    const MinigameCatalogueEntry* entry = minigameCatalogueEntry(index);
    return entry && entry->requiresTilt;
}

const MinigameCatalogueEntry* minigameCatalogueEntry(const Minigame* minigame) {
    if (!minigame) {
        return nullptr;
    }
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        // The test is a dynamic_cast, which also accepts classes derived from the row's class. The
        // first match wins, so if one catalogued class ever derived from another, the derived one
        // would have to come earlier in the table. A row without a test is skipped.
        if (entry.type.isInstance && entry.type.isInstance(minigame)) {
            return &entry;
        }
    }
    return nullptr;
}

bool minigameRequiresTilt(const Minigame* minigame) {
    const MinigameCatalogueEntry* entry = minigameCatalogueEntry(minigame);
    // A null object and one of an uncatalogued class both arrive here as a null entry, which the
    // first operand turns into false before the field is read.
    return entry && entry->requiresTilt;
}
