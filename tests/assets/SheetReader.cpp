/*
 * Turns a sheet's property list into a SheetFile by looking values up by key in the XML.
 * readSheetFile drives the work: valueOf finds the element paired with a key, and parseRect turns
 * a rectangle's text into numbers. The first missing key or malformed value ends the read with a
 * std::runtime_error.
 */
#include "SheetReader.h"

#include <cstdio>
#include <pugixml.hpp>
#include <stdexcept>

namespace {

// Keys and values are siblings in a property list, so a key's value is the node right after it. A
// null or empty dict has no keys and ends in the throw below.
pugi::xml_node valueOf(pugi::xml_node dict, const std::string& key) {
    for (pugi::xml_node child = dict.child("key"); child; child = child.next_sibling("key")) {
        if (child.child_value() == key) {
            return child.next_sibling();
        }
    }
    throw std::runtime_error("missing key " + key);
}

FrameRect parseRect(const std::string& text) {
    FrameRect rect;
    char end = 0;
    // scanf does not report whether literal text after the last number matched, so %c captures the
    // closing brace and raises the expected count to 5. "{{2,2},{30,3}}" gives 2, 2, 30, 3 and
    // '}'.
    if (std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}%c", &rect.x, &rect.y, &rect.width, &rect.height,
                    &end) != 5 ||
        end != '}') {
        throw std::runtime_error("bad rectangle " + text);
    }
    return rect;
}

} // namespace

SheetFile readSheetFile(const std::string& plistPath) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(plistPath.c_str());
    if (!parsed) {
        throw std::runtime_error(plistPath + ": " + parsed.description());
    }
    pugi::xml_node root = document.child("plist").child("dict");
    SheetFile sheet;
    pugi::xml_node metadata = valueOf(root, "metadata");
    if (std::string(valueOf(metadata, "format").child_value()) != "1") {
        throw std::runtime_error("metadata format is not 1");
    }
    sheet.textureFileName = valueOf(metadata, "textureFileName").child_value();
    std::string size = valueOf(metadata, "size").child_value();
    if (std::sscanf(size.c_str(), "{%d,%d}", &sheet.width, &sheet.height) != 2) {
        throw std::runtime_error("bad page size " + size);
    }
    std::string previous;
    pugi::xml_node frames = valueOf(root, "frames");
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.child_value();
        // The map below sorts names itself and merges repeats, so file order has to be checked
        // here; a repeated name also counts as unsorted.
        if (name <= previous) {
            sheet.framesSortedByName = false;
        }
        previous = name;
        sheet.frames[name] = parseRect(valueOf(key.next_sibling("dict"), "frame").child_value());
    }
    return sheet;
}
