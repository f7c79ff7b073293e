#pragma once

#include "Effect.h"

#include <string>

namespace sound {

// Reads an effect source (".sfx"); throws ParseError with file and line on any fault.
class EffectParser {
public:
    static Effect parseFile(const std::string& path);
};

} // namespace sound
