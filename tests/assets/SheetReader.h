#pragma once

#include <map>
#include <string>

// Reads a built sheet's property list the way the engine expects it to be laid out.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct SheetFile {
    std::string textureFileName;
    int width = 0;
    int height = 0;
    std::map<std::string, FrameRect> frames;
    bool framesSortedByName = true;
};

// Throws std::runtime_error with the reason when the file does not parse.
SheetFile readSheetFile(const std::string& plistPath);
