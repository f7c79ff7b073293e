/*
 * Command-line entry that reads a built sheet's list and texture and writes an enlarged, labelled
 * overview as a PNG. It returns 2 for a wrong command line and 1 for a failure while working.
 */
#include "ContactSheet.h"

#include "PngFile.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tumbletop-contactsheet SHEET.plist OUT.png\n"
                     "Draws every frame of a built sheet three times enlarged with its name.\n";
        return 2;
    }
    try {
        std::string texturePath;
        // Also fills in texturePath, so it must run before the page is read.
        std::vector<sheets::SheetFrame> frames =
            sheets::ContactSheet::readFrames(argv[1], texturePath);
        sheets::Image page = sheets::PngFile::read(texturePath);
        sheets::PngFile::write(argv[2], sheets::ContactSheet::render(page, frames));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
