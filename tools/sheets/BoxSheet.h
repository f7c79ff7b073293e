#pragma once

#include "Image.h"

#include <functional>
#include <string>
#include <vector>

namespace sheets {

// One minigame's box as seen in play, and the colour it reads as from afar.
struct BoxPicture {
    std::string name;
    Image picture;
};

struct BoxColour {
    double hue = 0;       // degrees, 0..360, of the mean colour
    double lightness = 0; // 0..1, HSL lightness of the mean colour
    double saturation = 0;
    double red = 0, green = 0, blue = 0; // 0..255
};

// The review sheet of the written minigames' boxes side by side: in colour on the top row,
// in grey below, each labelled with its name, mean hue and lightness, and a warning for any
// two boxes of one colour family.
class BoxSheet {
public:
    static constexpr int zoom = 2;
    // Two boxes this close in hue and lightness read as the same minigame at a glance.
    static constexpr double familyHueDegrees = 30;
    static constexpr double familyLightness = 0.12;

    static BoxColour meanColour(const Image& picture);
    static bool sameFamily(const BoxColour& a, const BoxColour& b);
    static Image grey(const Image& picture);
    // A tutorial card as the game shows it: tinted (96, 96, 96), over the box's static.
    static Image dimmedCard(const Image& card);
    // Pairs of names in one family, as "a and b" lines.
    static std::vector<std::string> familyClashes(const std::vector<BoxPicture>& boxes);
    static std::string describe(const BoxPicture& box);
    // What the second row shows and what the labels and warnings tell.
    struct Rows {
        std::function<Image(const Image&)> second = grey;
        // Label the mean colour of the second row's picture instead of the first's.
        bool labelSecond = false;
        bool warnFamilies = true;
    };
    static Image render(const std::vector<BoxPicture>& boxes, const Rows& rows);
};

} // namespace sheets
