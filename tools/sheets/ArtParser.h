/*
 * Declares a parser that turns the text of one art source into Picture values holding Command
 * lists. Most parse methods return nothing and hand their results on through the members, so the
 * split lines, the cursor, the local keys and swaps, and the collected pictures are state shared
 * by the whole class. The methods that take words work on a line already cut into words, while
 * header and body parsing fill a Picture passed in by reference.
 */
#pragma once

#include "Palette.h"
#include "Picture.h"

#include <map>
#include <string>
#include <vector>

namespace sheets {

// Reads one art source into its pictures; throws ArtError with file:line on anything malformed.
class ArtParser {
public:
    ArtParser(const Palette& palette, std::string fileName);

    static std::vector<Picture> parseFile(const Palette& palette, const std::string& path);
    std::vector<Picture> parse(const std::string& text);

private:
    void parseTopLevel(const std::vector<std::string>& words);
    void parseKey(const std::vector<std::string>& words);
    void parsePicture(const std::vector<std::string>& words);
    void parsePictureHeader(Picture& picture, const std::vector<std::string>& words);
    void parsePictureBody(Picture& picture);
    void parseSwap(const std::vector<std::string>& words);
    void parseVariants(const std::vector<std::string>& words);
    void parseFont(const std::vector<std::string>& words);
    void parseFontGlyphs(const std::string& font, int height,
                         const std::vector<std::string>& words);
    void addGlyphRow(Picture& glyph, const SourceLocation& start, const std::string& name,
                     int height, int y, const std::string& row);
    void parseFontScaled(const std::string& font, int height,
                         const std::vector<std::string>& words);
    Command parseCommand(const std::vector<std::string>& words);
    void parseStampOptions(Command& command, const std::vector<std::string>& words);
    Command parseGrid(const std::vector<std::string>& words);

    int integer(const std::string& word) const;
    int positive(const std::string& word) const;
    Rgba colour(const std::string& word) const;
    Rgba pixelColour(char key) const;
    const std::vector<Rgba>& namedSwap(const std::string& word) const;
    std::string checkedName(const std::string& word) const;
    // Reads lineNumber at the moment of the call, so a location meant for the start of a block has
    // to be taken before the parser moves on to later lines.
    SourceLocation here() const { return {file, lineNumber}; }
    bool nextLine();

    // Held by reference, so the palette must outlive the parser.
    const Palette& palette;
    std::string file;
    std::map<char, Rgba> keys;
    std::map<std::string, std::vector<Rgba>> swaps;
    std::vector<std::string> lines;
    std::size_t cursor = 0;
    int lineNumber = 0;
    std::vector<Picture> pictures;
};

} // namespace sheets
