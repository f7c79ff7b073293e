#include "BoxSheet.h"
#include "ContactSheet.h"
#include "PngFile.h"

#include <iostream>

// The tutorial's cards as drawn (top) and as the game shows them, dimmed over the static
// (bottom), with the dimmed card's mean colour: a card must still read at that level.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tumbletop-cardpreview SHEET.plist OUT.png\n"
                     "Shows every tutorial_ card of the sheet as drawn and dimmed as in play.\n";
        return 2;
    }
    try {
        std::string texturePath;
        std::vector<sheets::SheetFrame> frames =
            sheets::ContactSheet::readFrames(argv[1], texturePath);
        sheets::Image page = sheets::PngFile::read(texturePath);
        std::vector<sheets::BoxPicture> cards;
        for (const sheets::SheetFrame& frame : frames) {
            if (frame.name.rfind("tutorial_", 0) != 0 || frame.name == "tutorial_arrows") {
                continue;
            }
            sheets::Image card(frame.width, frame.height);
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    card.set(x, y, page.get(frame.x + x, frame.y + y));
                }
            }
            cards.push_back({frame.name, card});
            sheets::BoxPicture dimmed{frame.name + " dimmed", sheets::BoxSheet::dimmedCard(card)};
            std::cout << sheets::BoxSheet::describe(dimmed) << "\n";
        }
        sheets::PngFile::write(argv[2],
                               sheets::BoxSheet::render(cards, sheets::BoxSheet::dimmedCard, true));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
