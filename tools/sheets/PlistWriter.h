#pragma once

#include "SheetPacker.h"

#include <string>
#include <vector>

namespace sheets {

// The property list the engine's sheet loader reads: frames sorted by name, each a
// whole untrimmed, unrotated rectangle of the page.
class PlistWriter {
public:
    static std::string format(const std::string& textureFileName, int pageWidth, int pageHeight,
                              std::vector<PackedFrame> frames);
    static void write(const std::string& path, const std::string& content);
};

} // namespace sheets
