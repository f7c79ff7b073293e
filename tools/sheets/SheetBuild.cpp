/*
 * Parses art files with one palette into a library, then renders, packs and writes the result as a
 * PNG page and its plist. Files must be added before check or write, which work on what the
 * library holds by then.
 */
#include "SheetBuild.h"

#include "ArtParser.h"
#include "PlistWriter.h"
#include "PngFile.h"
#include "SheetPacker.h"

namespace sheets {

void SheetBuild::addLibrary(const std::string& path) {
    std::vector<Picture> pictures = ArtParser::parseFile(palette, path);
    for (Picture& picture : pictures) {
        picture.packed = false;
    }
    library.add(std::move(pictures));
}

void SheetBuild::addSource(const std::string& path) {
    library.add(ArtParser::parseFile(palette, path));
}

void SheetBuild::check() {
    library.resolveSizes();
}

void SheetBuild::write(const std::string& sheetName, const std::string& outputFolder) {
    library.resolveSizes();
    std::vector<PackedFrame> frames;
    for (const Picture* picture : library.frames()) {
        // PackedFrame holds a bare pointer, so the rendered image must stay alive and in place
        // until compose has run.
        frames.push_back({picture->name, &library.render(picture->name, picture->where)});
    }
    if (frames.empty()) {
        throw ArtError("sheet \"" + sheetName + "\" has no frames");
    }
    SheetPacker packer;
    // Packing comes first because compose and the plist use its result.
    packer.pack(frames);
    std::string textureFileName = sheetName + ".png";
    PngFile::write(outputFolder + "/" + textureFileName, packer.compose(frames));
    PlistWriter::write(
        outputFolder + "/" + sheetName + ".plist",
        PlistWriter::format(textureFileName, packer.pageWidth(), packer.pageHeight(), frames));
}

} // namespace sheets
