/*
 * Loads the PNGs named from the second argument on, describes them as it goes, then compares them
 * with one another and writes the combined picture to the first argument. A clash is only a
 * warning and leaves the exit code at 0.
 */
#include "BoxSheet.h"

#include "PngFile.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tumbletop-boxsheet OUT.png BOX.png...\n"
                     "Lays the boxes side by side in colour and in grey, prints each one's mean\n"
                     "hue and lightness, and warns of any two in one colour family.\n";
        return 2;
    }
    try {
        std::vector<sheets::BoxPicture> boxes;
        for (int i = 2; i < argc; ++i) {
            // The file name without folder or extension becomes the label: "art/snake.png" gives
            // "snake".
            boxes.push_back(
                {std::filesystem::path(argv[i]).stem().string(), sheets::PngFile::read(argv[i])});
            std::cout << sheets::BoxSheet::describe(boxes.back()) << "\n";
        }
        for (const std::string& clash : sheets::BoxSheet::familyClashes(boxes)) {
            std::cout << "warning: one colour family: " << clash << "\n";
        }
        sheets::PngFile::write(argv[1], sheets::BoxSheet::render(boxes, {}));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
