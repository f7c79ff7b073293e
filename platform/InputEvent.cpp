/*
 * Builds input events and ties each kind to its events-file word and argument count through a
 * single table. Lookups by kind index the table directly, while the lookup by word scans it, so a
 * new kind needs a row at the same position as its enum value.
 */
#include "InputEvent.h"

#include <array>
#include <utility>

namespace {

struct KindEntry {
    InputKind kind;
    std::string_view name;
    int arguments;
};

// In the order of InputKind, which indexes it.
constexpr std::array<KindEntry, 7> KINDS{{
    {InputKind::TouchBegan, "touch-began", 3},
    {InputKind::TouchMoved, "touch-moved", 3},
    {InputKind::TouchEnded, "touch-ended", 3},
    {InputKind::Accel, "accel", 3},
    {InputKind::Back, "back", 0},
    {InputKind::Background, "background", 0},
    {InputKind::Foreground, "foreground", 0},
}};

// Accel has the enum value 3 and so reads KINDS[3]; a row out of place would give the wrong word
// and count without any error.
const KindEntry& entryOf(InputKind kind) {
    return KINDS[static_cast<std::size_t>(kind)];
}

} // namespace

InputEvent InputEvent::touch(InputKind kind, int id, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.touchId = id;
    event.x = x;
    event.y = y;
    return event;
}

InputEvent InputEvent::accel(double x, double y, double z) {
    InputEvent event;
    event.kind = InputKind::Accel;
    event.accelX = x;
    event.accelY = y;
    event.accelZ = z;
    return event;
}

// For kinds without arguments; the touch and accelerometer fields keep their zeros.
InputEvent InputEvent::simple(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

std::string_view InputEvent::kindName(InputKind kind) {
    return entryOf(kind).name;
}

// The match is exact, case included: "back" is found, "Back" gives nothing.
std::optional<InputKind> InputEvent::kindFromName(std::string_view name) {
    for (const auto& entry : KINDS) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

int InputEvent::argumentCount(InputKind kind) {
    return entryOf(kind).arguments;
}
