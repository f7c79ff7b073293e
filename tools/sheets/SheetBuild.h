#pragma once

#include "ArtLibrary.h"
#include "Palette.h"

#include <string>
#include <vector>

namespace sheets {

// Turns the art sources of one sheet, plus the shared sprite libraries, into
// NAME.plist and NAME.png.
class SheetBuild {
public:
    explicit SheetBuild(Palette palette) : palette(std::move(palette)) {}

    // A library's sprites and frames can be stamped into this sheet's frames; its frames
    // belong to another sheet and are not packed here.
    void addLibrary(const std::string& path);
    void addSource(const std::string& path);
    // Reads and checks everything without drawing: bad lines and names defined twice.
    void check();
    void write(const std::string& sheetName, const std::string& outputFolder);

private:
    Palette palette;
    ArtLibrary library;
};

} // namespace sheets
