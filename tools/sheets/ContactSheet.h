#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace sheets {

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// A review picture of a built sheet: every frame enlarged on a checkerboard, its name
// underneath, in name order.
class ContactSheet {
public:
    static constexpr int zoom = 3;

    // Reads NAME.plist and the page it names; throws ArtError on a broken sheet.
    static std::vector<SheetFrame> readFrames(const std::string& plistPath,
                                              std::string& texturePath);
    static Image render(const Image& page, const std::vector<SheetFrame>& frames);

private:
    static void drawCell(Image& sheet, const Image& page, const SheetFrame& frame, int x, int y);
};

} // namespace sheets
