/*
 * Finds a frame by exact name in a sheet's plist, cuts it from the texture and saves it enlarged.
 * The first match is written and ends the run with 0. Bad arguments give 2, while a missing frame
 * or an exception gives 1.
 */
#include "ContactSheet.h"
#include "PngFile.h"

#include <cstdlib>
#include <iostream>
#include <string>

// Writes one frame of a built sheet as a PNG of its own, enlarged a whole
// number of times with square pixels (the desktop icon's sizes).
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tumbletop-frameexport SHEET.plist FRAME SCALE OUT.png\n";
        return 2;
    }
    const std::string wanted = argv[2];
    const int scale = std::atoi(argv[3]);
    // Text with no leading number becomes 0 in atoi, so this test refuses it along with zero and
    // negative scales.
    if (scale < 1) {
        std::cerr << "tumbletop-frameexport: SCALE must be a whole number from 1, not '" << argv[3]
                  << "'\n";
        return 2;
    }
    try {
        std::string texturePath;
        for (const sheets::SheetFrame& frame :
             sheets::ContactSheet::readFrames(argv[1], texturePath)) {
            if (frame.name != wanted) {
                continue;
            }
            // The texture is decoded only once the name has matched.
            sheets::Image page = sheets::PngFile::read(texturePath);
            sheets::Image out(frame.width * scale, frame.height * scale);
            for (int y = 0; y < out.height(); ++y) {
                for (int x = 0; x < out.width(); ++x) {
                    // Integer division repeats source pixels: at scale 3, output columns 0 to 2
                    // read frame column 0 and columns 3 to 5 read column 1.
                    out.set(x, y, page.get(frame.x + x / scale, frame.y + y / scale));
                }
            }
            sheets::PngFile::write(argv[4], out);
            return 0;
        }
        std::cerr << argv[1] << ": no frame named '" << wanted << "'\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
    }
    return 1;
}
