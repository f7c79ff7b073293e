/*
 * Turns a packed page into XML property list text and puts text on disk. The two steps are static
 * and share no state: the caller takes the string that formatting returns and passes it on for
 * writing.
 */
#include "PlistWriter.h"

#include "ArtError.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sheets {

std::string PlistWriter::format(const std::string& textureFileName, int pageWidth, int pageHeight,
                                std::vector<PackedFrame> frames) {
    // The vector is a copy, so sorting here leaves the caller's packing order alone, and the text
    // does not depend on the order in which the frames were packed.
    std::sort(frames.begin(), frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<plist version=\"1.0\">\n"
        << "<dict>\n"
        << "  <key>frames</key>\n"
        << "  <dict>\n";
    for (const PackedFrame& frame : frames) {
        out << "    <key>" << frame.name << "</key>\n"
            << "    <dict>\n"
            << "      <key>frame</key><string>{{" << frame.x << "," << frame.y << "},{"
            << frame.image->width() << "," << frame.image->height() << "}}</string>\n"
            << "    </dict>\n";
    }
    out << "  </dict>\n"
        << "  <key>metadata</key>\n"
        << "  <dict>\n"
        << "    <key>format</key><integer>1</integer>\n"
        << "    <key>textureFileName</key><string>" << textureFileName << "</string>\n"
        << "    <key>size</key><string>{" << pageWidth << "," << pageHeight << "}</string>\n"
        << "  </dict>\n"
        << "</dict>\n"
        << "</plist>\n";
    return out.str();
}

void PlistWriter::write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // A failed open leaves the stream in a failed state too, so this test also reports a missing
    // folder.
    if (!out) {
        throw ArtError(path + ": cannot write file");
    }
}

} // namespace sheets
