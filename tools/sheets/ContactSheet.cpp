/*
 * Reads frame rectangles from a property list and lays the frames out, enlarged and labelled, in
 * rows on one image. readFrames yields the frames and the path of their page, and render takes the
 * loaded page with those frames. render works in two passes: it places every cell first, because
 * the sheet's size is known only then, and draws afterwards. cellWidth and cellHeight must match
 * what drawCell paints, or cells would overlap.
 */
#include "ContactSheet.h"

#include "ArtError.h"
#include "TinyFont.h"

#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>

namespace sheets {

namespace {

constexpr int labelScale = 2;
constexpr int gap = 12;
constexpr int maximumWidth = 1500;
const Rgba background{40, 44, 60, 255};
const Rgba checkerLight{110, 110, 120, 255};
const Rgba checkerDark{86, 86, 96, 255};
const Rgba labelColour{255, 236, 150, 255};

int cellWidth(const SheetFrame& frame) {
    return std::max(frame.width * ContactSheet::zoom, TinyFont::measure(frame.name, labelScale));
}

// The 4 is the space between picture and label, and drawCell uses the same number. A frame 16 high
// takes 16 * 3 + 4 = 52 pixels plus the label.
int cellHeight(const SheetFrame& frame) {
    return frame.height * ContactSheet::zoom + 4 + TinyFont::glyphHeight * labelScale;
}

// Blends a straight-alpha pixel onto an opaque backdrop, rounding down. Red 255 at alpha 128 over
// 110 gives (255 * 128 + 110 * 127) / 255 = 182.
Rgba over(Rgba under, Rgba pixel) {
    auto mix = [&](int a, int b) {
        return static_cast<std::uint8_t>((a * pixel.a + b * (255 - pixel.a)) / 255);
    };
    return {mix(pixel.r, under.r), mix(pixel.g, under.g), mix(pixel.b, under.b), 255};
}

} // namespace

std::vector<SheetFrame> ContactSheet::readFrames(const std::string& plistPath,
                                                 std::string& texturePath) {
    pugi::xml_document document;
    if (!document.load_file(plistPath.c_str())) {
        throw ArtError(plistPath + ": not a readable property list");
    }
    pugi::xml_node root = document.child("plist").child("dict");
    std::vector<SheetFrame> frames;
    // Frames come from the first dict inside the root dict. pugixml returns empty nodes for
    // missing children, so a list without that dict yields no frames here instead of failing.
    for (pugi::xml_node key = root.child("dict").child("key"); key; key = key.next_sibling("key")) {
        SheetFrame frame;
        frame.name = key.child_value();
        std::string rect = key.next_sibling("dict").child("string").child_value();
        // "{{2,4},{16,8}}" gives x 2, y 4, width 16, height 8. Fewer than four numbers converted
        // means a malformed rectangle.
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &frame.x, &frame.y, &frame.width,
                        &frame.height) != 4) {
            throw ArtError(plistPath + ": bad rectangle for " + frame.name);
        }
        frames.push_back(frame);
    }
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the folder is empty
    // and the page name stays relative.
    std::string folder = plistPath.substr(0, plistPath.find_last_of('/') + 1);
    // The page name is looked up in the root's second dict, so the order of the two dicts matters.
    // texturePath is left untouched if the key is absent.
    for (pugi::xml_node key = root.child("dict").next_sibling("dict").child("key"); key;
         key = key.next_sibling("key")) {
        if (std::string(key.child_value()) == "textureFileName") {
            texturePath = folder + key.next_sibling().child_value();
        }
    }
    return frames;
}

void ContactSheet::drawCell(Image& sheet, const Image& page, const SheetFrame& frame, int x,
                            int y) {
    for (int py = 0; py < frame.height * zoom; ++py) {
        for (int px = 0; px < frame.width * zoom; ++px) {
            // Squares are 6 sheet pixels wide, which is two frame pixels at zoom 3.
            bool light = ((px / 6) + (py / 6)) % 2 == 0;
            Rgba pixel = page.get(frame.x + px / zoom, frame.y + py / zoom);
            sheet.set(x + px, y + py, over(light ? checkerLight : checkerDark, pixel));
        }
    }
    TinyFont::draw(sheet, frame.name, x, y + frame.height * zoom + 4, labelScale, labelColour);
}

Image ContactSheet::render(const Image& page, const std::vector<SheetFrame>& frames) {
    struct Placement {
        int x, y;
    };
    std::vector<Placement> placements;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const SheetFrame& frame : frames) {
        // The first cell of a row is never wrapped, so a cell wider than the limit gets its own
        // row instead of leaving an empty one above it.
        if (x > gap && x + cellWidth(frame) + gap > maximumWidth) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placements.push_back({x, y});
        x += cellWidth(frame) + gap;
        // x already includes the gap after the cell, which becomes the right margin.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cellHeight(frame));
    }
    // The last row was never wrapped, so its height is still to be added.
    Image sheet(width, y + rowHeight + gap);
    for (int py = 0; py < sheet.height(); ++py) {
        for (int px = 0; px < sheet.width(); ++px) {
            sheet.set(px, py, background);
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        drawCell(sheet, page, frames[i], placements[i].x, placements[i].y);
    }
    return sheet;
}

} // namespace sheets
