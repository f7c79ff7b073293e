/*
 * Measures the average colour of box pictures, decides which pairs look alike, and lays the
 * pictures out on one labelled sheet. Everything rests on meanColour: its hue and lightness feed
 * sameFamily, familyClashes, the text of describe and the labels in render. The sheet's height
 * depends on the number of clashes, so render finds them before it creates the image, then draws
 * two rows of pictures, the labels and the warnings from top to bottom.
 */
#include "BoxSheet.h"

#include "TinyFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sheets {

namespace {

constexpr int gap = 8;
// Has to match the number of text lines render draws under each box, since the warnings start
// right below that space.
constexpr int labelLines = 3;
constexpr int lineHeight = (TinyFont::glyphHeight + 2) * 1;
const Rgba background{24, 24, 28, 255};
const Rgba ink{230, 230, 230, 255};
const Rgba warning{255, 120, 90, 255};

// The weights add up to 1, so white gives 255 and the rounded result fits a byte.
double luma(Rgba c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// The format must use exactly one double; text beyond 63 characters is cut off.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void blit(Image& sheet, const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height() * BoxSheet::zoom; ++py) {
        for (int px = 0; px < picture.width() * BoxSheet::zoom; ++px) {
            Rgba c = picture.get(px / BoxSheet::zoom, py / BoxSheet::zoom);
            // Forcing full alpha makes a transparent pixel show its stored RGB instead of the
            // sheet's background.
            c.a = 255;
            sheet.set(x + px, y + py, c);
        }
    }
}

} // namespace

BoxColour BoxSheet::meanColour(const Image& picture) {
    double r = 0, g = 0, b = 0;
    for (const Rgba& c : picture.pixels()) {
        r += c.r;
        g += c.g;
        b += c.b;
    }
    // The floor of 1 avoids a division by zero, so an empty picture comes out as black. The factor
    // 255 brings the means into 0..1. Alpha plays no part, so clear pixels count with their stored
    // RGB.
    double count = std::max<double>(1, static_cast<double>(picture.pixels().size())) * 255;
    r /= count;
    g /= count;
    b /= count;
    double high = std::max({r, g, b}), low = std::min({r, g, b});
    BoxColour colour;
    colour.red = r * 255;
    colour.green = g * 255;
    colour.blue = b * 255;
    colour.lightness = (high + low) / 2;
    double chroma = high - low;
    // A grey has no hue and would divide by zero below, so hue and saturation stay 0.
    if (chroma <= 1e-9) {
        return colour;
    }
    colour.saturation = chroma / (1 - std::abs(2 * colour.lightness - 1));
    // Each sector is 60 degrees wide. A mean of (200, 100, 50) gives (100 - 50) / 150 = 0.33, hue
    // 20; with green and blue exchanged it is -0.33, which the added 6 wraps to 5.67, hue 340.
    double sector = high == r   ? std::fmod((g - b) / chroma + 6, 6)
                    : high == g ? (b - r) / chroma + 2
                                : (r - g) / chroma + 4;
    colour.hue = sector * 60;
    return colour;
}

bool BoxSheet::sameFamily(const BoxColour& a, const BoxColour& b) {
    double hueApart = std::abs(a.hue - b.hue);
    // Hue is a circle: 350 and 10 differ by 340 one way but by 20 the other, and the shorter way
    // counts.
    hueApart = std::min(hueApart, 360 - hueApart);
    return hueApart < familyHueDegrees && std::abs(a.lightness - b.lightness) < familyLightness;
}

Image BoxSheet::grey(const Image& picture) {
    Image result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            Rgba c = picture.get(x, y);
            auto level = static_cast<std::uint8_t>(std::lround(luma(c)));
            result.set(x, y, {level, level, level, 255});
        }
    }
    return result;
}

Image BoxSheet::dimmedCard(const Image& card) {
    constexpr int tint = 96;
    // The static behind a card is grey 25 to 39 at three quarters opacity over black.
    constexpr std::uint8_t staticLevel = 24;
    Image result(card.width(), card.height());
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            Rgba c = card.get(x, y);
            auto dim = [&](std::uint8_t v) {
                // Mixes the tinted card with the static behind it by the card's alpha. A channel
                // of 200 at alpha 128 gives 37.8 from the card and 12.0 from the static, so 50.
                double shown = (v * tint / 255.0) * c.a / 255.0 + staticLevel * (255 - c.a) / 255.0;
                return static_cast<std::uint8_t>(std::lround(shown));
            };
            result.set(x, y, {dim(c.r), dim(c.g), dim(c.b), 255});
        }
    }
    return result;
}

std::vector<std::string> BoxSheet::familyClashes(const std::vector<BoxPicture>& boxes) {
    std::vector<std::string> clashes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starting after i reports each pair once and never compares a box with itself; three
        // boxes alike give three lines.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (sameFamily(meanColour(boxes[i].picture), meanColour(boxes[j].picture))) {
                clashes.push_back(boxes[i].name + " and " + boxes[j].name);
            }
        }
    }
    return clashes;
}

std::string BoxSheet::describe(const BoxPicture& box) {
    BoxColour colour = meanColour(box.picture);
    return box.name + formatted(": hue %.0f", colour.hue) +
           formatted(", lightness %.2f", colour.lightness) +
           formatted(", saturation %.2f", colour.saturation) +
           formatted(", mean RGB (%.0f, ", colour.red) + formatted("%.0f, ", colour.green) +
           formatted("%.0f)", colour.blue);
}

Image BoxSheet::render(const std::vector<BoxPicture>& boxes, const Rows& rows) {
    // Cells start at a minimum size and grow to the largest first-row picture. Pictures made by
    // rows.second are not measured, so they should be no larger than that or they run into their
    // neighbours.
    int cellWidth = 77 * zoom + gap;
    int boxHeight = 90 * zoom;
    for (const BoxPicture& box : boxes) {
        cellWidth = std::max(cellWidth, box.picture.width() * zoom + gap);
        boxHeight = std::max(boxHeight, box.picture.height() * zoom);
    }
    std::vector<std::string> clashes;
    if (rows.warnFamilies) {
        clashes = familyClashes(boxes);
    }
    int labelHeight = labelLines * lineHeight;
    int width = gap + cellWidth * static_cast<int>(boxes.size());
    int height = gap + 2 * (boxHeight + gap) + labelHeight + gap +
                 static_cast<int>(clashes.size()) * lineHeight;
    Image sheet(width, height);
    for (Rgba& pixel : sheet.mutablePixels()) {
        pixel = background;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        int x = gap + cellWidth * static_cast<int>(i);
        // An empty function here would throw, so Rows::second must hold a callable.
        Image second = rows.second(boxes[i].picture);
        blit(sheet, boxes[i].picture, x, gap);
        blit(sheet, second, x, gap + boxHeight + gap);
        BoxColour colour = meanColour(rows.labelSecond ? second : boxes[i].picture);
        int labelY = gap + 2 * (boxHeight + gap);
        TinyFont::draw(sheet, boxes[i].name, x, labelY, 1, ink);
        TinyFont::draw(sheet, formatted("hue %.0f", colour.hue), x, labelY + lineHeight, 1, ink);
        TinyFont::draw(sheet, formatted("light %.2f", colour.lightness), x, labelY + 2 * lineHeight,
                       1, ink);
    }
    // Repeats the sum behind the sheet's height, less the warning lines; change both together or
    // the warnings get clipped.
    int y = gap + 2 * (boxHeight + gap) + labelHeight + gap;
    for (const std::string& clash : clashes) {
        TinyFont::draw(sheet, "one family: " + clash, gap, y, 1, warning);
        y += lineHeight;
    }
    return sheet;
}

} // namespace sheets
