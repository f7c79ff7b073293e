/*
 * Draws short labels straight into an image from a built-in table of bit strings. Measuring and
 * drawing use the same fixed advance per character, so a caller can reserve room for a label
 * before drawing it.
 */
#include "TinyFont.h"

#include <cctype>
#include <map>

namespace sheets {

namespace {

// Five rows of three bits per glyph, the top row first.
const std::map<char, const char*>& glyphs() {
    // Built once, on the first call, and shared by later ones.
    static const std::map<char, const char*> table = {
        {'a', "010101111101101"}, {'b', "110101110101110"}, {'c', "011100100100011"},
        {'d', "110101101101110"}, {'e', "111100110100111"}, {'f', "111100110100100"},
        {'g', "011100101101011"}, {'h', "101101111101101"}, {'i', "111010010010111"},
        {'j', "001001001101010"}, {'k', "101101110101101"}, {'l', "100100100100111"},
        {'m', "101111111101101"}, {'n', "110101101101101"}, {'o', "010101101101010"},
        {'p', "110101110100100"}, {'q', "010101101110011"}, {'r', "110101110101101"},
        {'s', "011100010001110"}, {'t', "111010010010010"}, {'u', "101101101101111"},
        {'v', "101101101101010"}, {'w', "101101111111101"}, {'x', "101101010101101"},
        {'y', "101101010010010"}, {'z', "111001010100111"}, {'0', "111101101101111"},
        {'1', "010110010010111"}, {'2', "110001010100111"}, {'3', "110001010001110"},
        {'4', "101101111001001"}, {'5', "111100110001110"}, {'6', "011100111101111"},
        {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
        {'_', "000000000000111"}, {'-', "000000111000000"}, {'.', "000000000000010"},
    };
    return table;
}

} // namespace

int TinyFont::measure(const std::string& text, int scale) {
    // The blank column after the last character is counted too: three characters at scale 2 give 3
    // * 4 * 2 = 24.
    return static_cast<int>(text.size()) * (glyphWidth + 1) * scale;
}

void TinyFont::draw(Image& canvas, const std::string& text, int x, int y, int scale, Rgba colour) {
    for (char c : text) {
        // Capitals share the glyphs of small letters. The cast to unsigned char is needed because
        // std::tolower is undefined for negative values other than EOF.
        auto glyph = glyphs().find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (glyph != glyphs().end()) {
            for (int bit = 0; bit < glyphWidth * glyphHeight; ++bit) {
                if (glyph->second[bit] != '1') {
                    continue;
                }
                // Bits run left to right, then down. Bit 7 is column 1 of row 2, so at scale 2 its
                // block starts at x + 2, y + 4. Unset bits were skipped above, which leaves the
                // background showing.
                int px = x + (bit % glyphWidth) * scale, py = y + (bit / glyphWidth) * scale;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        canvas.set(px + dx, py + dy, colour);
                    }
                }
            }
        }
        // Stands outside the glyph test so that an unknown character still takes up its width, as
        // measured.
        x += (glyphWidth + 1) * scale;
    }
}

} // namespace sheets
