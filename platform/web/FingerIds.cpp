/*
 * Maps the browser's finger identifiers to small ids by searching upwards for the first one that
 * no finger holds.
 */
#include "FingerIds.h"

#include <algorithm>

int FingerIds::press(long finger) {
    if (auto known = find(finger)) {
        return *known;
    }
    // With 1 and 3 taken, the search stops at 2.
    int id = MOUSE + 1;
    while (std::any_of(ids_.begin(), ids_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    ids_[finger] = id;
    return id;
}

std::optional<int> FingerIds::find(long finger) const {
    auto known = ids_.find(finger);
    return known == ids_.end() ? std::nullopt : std::optional<int>(known->second);
}

std::optional<int> FingerIds::lift(long finger) {
    std::optional<int> id = find(finger);
    ids_.erase(finger);
    return id;
}
