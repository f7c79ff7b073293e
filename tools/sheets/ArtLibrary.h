#pragma once

#include "Picture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sheets {

// Every picture read from the sources, by name; names are unique across all files,
// and each picture is drawn once, on first use.
class ArtLibrary {
public:
    void add(std::vector<Picture> pictures);
    // Gives glyphs scaled from another font their widths and derived pictures their bases'
    // sizes; call once every source is in.
    void resolveSizes();

    const Picture* find(const std::string& name) const;
    std::vector<const Picture*> frames() const;
    const Image& render(const std::string& name, const SourceLocation& usedAt);

private:
    void resolveScaledWidth(Picture& picture);
    void resolveBaseSize(Picture& picture, std::set<std::string>& resolving);
    Image draw(const Picture& picture);
    void run(Image& canvas, const Command& command);

    std::vector<Picture> pictures;
    std::map<std::string, std::size_t> byName;
    std::map<std::string, Image> rendered;
    std::set<std::string> drawing;
};

} // namespace sheets
