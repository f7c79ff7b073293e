#pragma once

#include "ArtError.h"
#include "Image.h"

#include <map>
#include <optional>
#include <string>

namespace sheets {

// The shared colours: each has a name (used by drawing commands) and a
// one-character key (used in text grids). "clear" is the transparent colour.
class Palette {
public:
    static Palette load(const std::string& path);
    static Palette parse(const std::string& text, const std::string& fileName);

    std::optional<Rgba> byName(const std::string& name) const;
    std::optional<Rgba> byKey(char key) const;
    bool contains(Rgba colour) const;

private:
    void add(const SourceLocation& where, char key, const std::string& name, Rgba colour);

    std::map<std::string, Rgba> named;
    std::map<char, Rgba> keyed;
};

} // namespace sheets
