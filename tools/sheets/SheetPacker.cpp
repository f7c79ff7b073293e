/*
 * Arranges frames in rows on a page whose width is found by trying many, then copies their pixels
 * in. Packing must come before composing, because it leaves the positions in the frames and the
 * page size in the packer.
 */
#include "SheetPacker.h"

#include "ArtError.h"

#include <algorithm>

namespace sheets {

// Returns the page height needed. On a 20 wide page, two 10 x 5 frames need two rows: after the
// first x is 14, and 14 + 10 + 2 exceeds 20, so the second goes to y = 9 and the height is 16.
int SheetPacker::shelve(std::vector<PackedFrame>& frames, int pageWidth) const {
    int x = padding, y = padding, shelfHeight = 0;
    for (PackedFrame& frame : frames) {
        if (x + frame.image->width() + padding > pageWidth) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.image->width() + padding;
        shelfHeight = std::max(shelfHeight, frame.image->height());
    }
    return y + shelfHeight + padding;
}

void SheetPacker::pack(std::vector<PackedFrame>& frames) {
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.image->height() != b.image->height()) {
            return a.image->height() > b.image->height();
        }
        if (a.image->width() != b.image->width()) {
            return a.image->width() > b.image->width();
        }
        // Settles ties, since std::sort keeps no order among equals.
        return a.name < b.name;
    });
    int widest = 0;
    for (const PackedFrame& frame : frames) {
        widest = std::max(widest, frame.image->width());
    }
    long bestArea = -1;
    for (int candidate = widest + 2 * padding; candidate <= maximumSide; candidate += 8) {
        int candidateHeight = shelve(frames, candidate);
        long area = static_cast<long>(candidate) * candidateHeight;
        bool squarer = std::max(candidate, candidateHeight) < std::max(width, height);
        // A later width must save over 5% of the area, or be squarer without being larger. Against
        // 10000, an area of 9400 wins outright, but 9600 must also be squarer.
        if (candidateHeight <= maximumSide &&
            (bestArea < 0 || area * 20 < bestArea * 19 || (area <= bestArea && squarer))) {
            bestArea = area;
            width = candidate;
            height = candidateHeight;
        }
    }
    if (bestArea < 0) {
        throw ArtError("the frames do not fit on a " + std::to_string(maximumSide) + " x " +
                       std::to_string(maximumSide) + " page");
    }
    // The trials overwrote the positions, so lay out the chosen width again.
    shelve(frames, width);
}

Image SheetPacker::compose(const std::vector<PackedFrame>& frames) const {
    Image page(width, height);
    for (const PackedFrame& frame : frames) {
        page.copy(*frame.image, frame.x, frame.y);
    }
    return page;
}

} // namespace sheets
