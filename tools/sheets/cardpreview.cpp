/*
 * Cuts tutorial cards out of built sheets and lays them out in one preview picture. The cards from
 * the given sheets collect in one list, in argument order, and are rendered together at the end.
 * An exception on the way ends the run with code 1 before the preview is rendered.
 */
#include "BoxSheet.h"
#include "ContactSheet.h"
#include "PngFile.h"

#include <iostream>

namespace {

void addCards(const std::string& plist, std::vector<sheets::BoxPicture>& cards) {
    std::string texturePath;
    // This call also fills texturePath, so it has to come before the page is read.
    std::vector<sheets::SheetFrame> frames = sheets::ContactSheet::readFrames(plist, texturePath);
    sheets::Image page = sheets::PngFile::read(texturePath);
    for (const sheets::SheetFrame& frame : frames) {
        // Searching backwards from position 0 can match only at the start, so "my_tutorial_a" is
        // skipped.
        if (frame.name.rfind("tutorial_", 0) != 0 || frame.name == "tutorial_arrows") {
            continue;
        }
        sheets::Image card(frame.width, frame.height);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // For a frame at (10, 20), card pixel (3, 4) comes from page pixel (13, 24).
                card.set(x, y, page.get(frame.x + x, frame.y + y));
            }
        }
        cards.push_back({frame.name, card});
        // The dimmed copy serves only the printed description; the list keeps the undimmed card.
        sheets::BoxPicture dimmed{frame.name + " dimmed", sheets::BoxSheet::dimmedCard(card)};
        std::cout << sheets::BoxSheet::describe(dimmed) << "\n";
    }
}

} // namespace

// The tutorial's cards as drawn (top) and as the game shows them, dimmed over the static
// (bottom), with the dimmed card's mean colour: a card must still read at that level.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tumbletop-cardpreview OUT.png SHEET.plist...\n"
                     "Shows every tutorial_ card of the sheets as drawn and dimmed as in play.\n";
        return 2;
    }
    try {
        std::vector<sheets::BoxPicture> cards;
        for (int sheet = 2; sheet < argc; ++sheet) {
            addCards(argv[sheet], cards);
        }
        sheets::BoxSheet::Rows rows{sheets::BoxSheet::dimmedCard, true, false};
        sheets::PngFile::write(argv[1], sheets::BoxSheet::render(cards, rows));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
