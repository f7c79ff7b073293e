#pragma once

#include "Layer.h"
#include "SourceLine.h"

namespace sound {

// Reads the keys that describe one layer; shared by effect files and music instruments.
class LayerParser {
public:
    // True when the line's keyword is a layer key (and it was applied); false when the
    // keyword belongs to someone else. A malformed layer line throws.
    static bool apply(const SourceLine& line, Layer& layer);

    // Faults that only show once the whole layer has been read.
    static void check(const SourceLine& start, const Layer& layer);
};

} // namespace sound
