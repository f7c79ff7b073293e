#pragma once

#include "presentation/Text.h"

#include <string>

// The characters a text draws, in order, read back from its glyph frames
// (characters without a glyph, such as spaces, leave nothing).
std::string drawnCharacters(const Text& text);
