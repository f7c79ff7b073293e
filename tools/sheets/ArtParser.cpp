/*
 * Turns the text of one art source into pictures, each with the list of commands that ArtLibrary
 * later carries out. The parsing methods share one cursor over the lines: the first word of a line
 * picks the method, and those for pictures, grids and fonts read on through the lines of their own
 * block before they return. Pixel keys and swaps are stored as they are met and looked up at once,
 * so they must stand above their first use. Names of other pictures are only checked for spelling,
 * since those may come from sources read later. Any mistake throws an ArtError that gives a file
 * and line.
 */
#include "ArtParser.h"

#include "TextLines.h"

#include <algorithm>
#include <cctype>

namespace sheets {

namespace {

// Argument shapes: i an integer, C a colour; after '?' the rest is optional; '*' is any
// number of integer pairs.
const std::map<std::string, std::string>& commandShapes() {
    // grid, stamp and swap are missing on purpose: parsePictureBody and parseCommand handle them
    // before looking here. A new op needs an entry here and a branch in ArtLibrary::run.
    static const std::map<std::string, std::string> shapes = {
        {"fill", "C"},        {"rect", "iiiiC"},        {"box", "iiiiC"}, {"line", "iiiiC?i"},
        {"ellipse", "iiiiC"}, {"ring", "iiiiC"},        {"poly", "C*"},   {"dither", "iiiiC?i"},
        {"noise", "iiiiiiC"}, {"scanlines", "iiiiiiC"}, {"pixel", "iiC"}, {"outline", "C?i"},
        {"shadow", "iiC"},    {"replace", "CC"},
    };
    return shapes;
}

// For line, "iiiiC?i" becomes "line N N N N COLOUR [N]".
std::string expectedForm(const std::string& op, const std::string& shape) {
    std::string form = op;
    bool optional = false;
    for (char c : shape) {
        if (c == '?') {
            optional = true;
            continue;
        }
        std::string piece = c == 'i' ? "N" : c == 'C' ? "COLOUR" : "X Y X Y X Y ...";
        form += optional ? " [" + piece + "]" : " " + piece;
    }
    return form;
}

} // namespace

ArtParser::ArtParser(const Palette& palette, std::string fileName)
    : palette(palette), file(std::move(fileName)) {}

// Each file gets a parser of its own, so keys and swaps from one file are unknown in the next.
std::vector<Picture> ArtParser::parseFile(const Palette& palette, const std::string& path) {
    return ArtParser(palette, path).parse(readWholeFile(path));
}

std::vector<Picture> ArtParser::parse(const std::string& text) {
    lines = splitLines(text);
    cursor = 0;
    pictures.clear();
    while (nextLine()) {
        // nextLine has already stepped past the line it delivers, hence the index cursor - 1 here
        // and in the other reading loops.
        std::vector<std::string> words = splitWords(lines[cursor - 1]);
        if (!words.empty()) {
            parseTopLevel(words);
        }
    }
    // pictures is a member, so without std::move the whole list would be copied.
    return std::move(pictures);
}

// The cursor counts the lines consumed, which is also the number of the current line counted from
// 1: after the first call it is 1, and the line is lines[0].
bool ArtParser::nextLine() {
    if (cursor >= lines.size()) {
        return false;
    }
    ++cursor;
    lineNumber = static_cast<int>(cursor);
    return true;
}

// Expects at least one word; parse skips blank lines before calling.
void ArtParser::parseTopLevel(const std::vector<std::string>& words) {
    if (words[0] == "key") {
        parseKey(words);
    } else if (words[0] == "frame" || words[0] == "sprite") {
        parsePicture(words);
    } else if (words[0] == "font") {
        parseFont(words);
    } else if (words[0] == "swap") {
        parseSwap(words);
    } else if (words[0] == "variants") {
        parseVariants(words);
    } else {
        throw ArtError(here(), "expected \"frame\", \"sprite\", \"font\", \"key\", \"swap\" or "
                               "\"variants\", got \"" +
                                   words[0] + "\"");
    }
}

// The character "." is refused because pixelColour gives it a fixed meaning before it looks at any
// key.
void ArtParser::parseKey(const std::vector<std::string>& words) {
    if (words.size() != 3 || words[1].size() != 1 || words[1] == ".") {
        throw ArtError(here(), "expected \"key CHARACTER COLOUR\"");
    }
    // A second key line for the same character replaces the first, but only for the rows read
    // after it, as grids are coloured while they are parsed.
    keys[words[1][0]] = colour(words[2]);
}

void ArtParser::parsePicture(const std::vector<std::string>& words) {
    Picture picture;
    parsePictureHeader(picture, words);
    parsePictureBody(picture);
    pictures.push_back(std::move(picture));
}

// "frame NAME WIDTH HEIGHT", or "frame NAME like BASE [swap SWAP]" for a picture that
// starts as a recoloured copy of another.
void ArtParser::parsePictureHeader(Picture& picture, const std::vector<std::string>& words) {
    bool derived = words.size() >= 4 && words[2] == "like";
    bool swapped = derived && words.size() == 6 && words[4] == "swap";
    // Both plain forms have four words, so the third word decides: "frame a 10 12" has a size,
    // "frame a like b" a base. A derived header may also have six words, if the fifth is "swap".
    if (derived ? !(words.size() == 4 || swapped) : words.size() != 4) {
        throw ArtError(here(), "expected \"" + words[0] + " NAME WIDTH HEIGHT\" or \"" + words[0] +
                                   " NAME like BASE [swap SWAP]\"");
    }
    picture.packed = words[0] == "frame";
    picture.name = checkedName(words[1]);
    picture.where = here();
    if (derived) {
        // The base may not have been read yet, so its existence is checked and its size taken
        // later, in ArtLibrary::resolveSizes.
        picture.base = checkedName(words[3]);
        if (swapped) {
            picture.baseSwap = namedSwap(words[5]);
        }
    } else {
        picture.width = positive(words[2]);
        picture.height = positive(words[3]);
    }
}

void ArtParser::parsePictureBody(Picture& picture) {
    while (true) {
        if (!nextLine()) {
            // Reported at the picture's header, as the end of the file would not tell which block
            // was left open.
            throw ArtError(picture.where, "\"" + picture.name + "\" has no \"end\"");
        }
        std::vector<std::string> line = splitWords(lines[cursor - 1]);
        if (line.empty()) {
            continue;
        }
        if (line[0] == "end" && line.size() == 1) {
            break;
        }
        // parseGrid also reads the "end" that closes the grid, so an "end" seen by this loop
        // belongs to the picture.
        picture.commands.push_back(line[0] == "grid" ? parseGrid(line) : parseCommand(line));
    }
}

// "swap NAME FROM TO [FROM TO]...": a palette swap this file's pictures may use.
void ArtParser::parseSwap(const std::vector<std::string>& words) {
    // The word "swap", the name and whole pairs always add up to an even number, with one pair as
    // the least: 2 + 2 = 4.
    if (words.size() < 4 || words.size() % 2 != 0) {
        throw ArtError(here(), "expected \"swap NAME FROM TO [FROM TO]...\"");
    }
    std::vector<Rgba> pairs;
    // The colours are stored flat as FROM, TO, FROM, TO, so their order matters.
    for (std::size_t i = 2; i < words.size(); ++i) {
        pairs.push_back(colour(words[i]));
    }
    swaps[checkedName(words[1])] = std::move(pairs);
}

// "variants NEW like BASE [FIRST LAST] swap SWAP...": one frame per swap (its name in
// place of '*' in NEW) and per number from FIRST to LAST (in place of '@' in both names).
void ArtParser::parseVariants(const std::vector<std::string>& words) {
    const std::string form = "expected \"variants NEW like BASE [FIRST LAST] swap SWAP...\"";
    bool ranged = words.size() > 6 && words[4] != "swap";
    std::size_t swapAt = ranged ? 6 : 4;
    // The length is tested first, so that words[2] and words[swapAt] are known to exist. "swap"
    // stands at index 4 without a range and at 6 with one, and at least one swap name must follow.
    if (words.size() <= swapAt + 1 || words[2] != "like" || words[swapAt] != "swap") {
        throw ArtError(here(), form);
    }
    // Without a range both ends are 0, which makes the number loop below run exactly once for each
    // swap.
    int first = ranged ? integer(words[4]) : 0;
    int last = ranged ? integer(words[5]) : 0;
    std::size_t swapCount = words.size() - swapAt - 1;
    const std::string& pattern = words[1];
    // Without a "*" each swap would produce the same name, which ArtLibrary::add refuses as
    // defined twice.
    if (swapCount > 1 && pattern.find('*') == std::string::npos) {
        throw ArtError(here(), "with more than one swap the new name needs a '*'");
    }
    if (ranged && (pattern.find('@') == std::string::npos ||
                   words[3].find('@') == std::string::npos || first > last)) {
        throw ArtError(here(), "a range FIRST..LAST needs a '@' in both names");
    }
    auto substitute = [](std::string name, char mark, const std::string& value) {
        for (std::size_t at = name.find(mark); at != std::string::npos; at = name.find(mark)) {
            name.replace(at, 1, value);
        }
        return name;
    };
    // "variants b_*_@ like a_@ 1 3 swap red blue" makes six pictures: b_red_1 to b_red_3, then
    // b_blue_1 to b_blue_3, with a_1 to a_3 as bases each time. A negative number fails in
    // checkedName because of its minus sign.
    for (std::size_t s = swapAt + 1; s < words.size(); ++s) {
        for (int number = first; number <= last; ++number) {
            std::string numeral = std::to_string(number);
            Picture picture;
            picture.name =
                checkedName(substitute(substitute(pattern, '*', words[s]), '@', numeral));
            picture.base = checkedName(substitute(words[3], '@', numeral));
            picture.baseSwap = namedSwap(words[s]);
            picture.where = here();
            pictures.push_back(std::move(picture));
        }
    }
}

// Checks the words against the op's shape, then walks the shape to sort them into numbers and
// colours. ArtLibrary::run depends on these checks. stamp and swap are taken out first, since
// keyword options and swap names do not fit a shape.
Command ArtParser::parseCommand(const std::vector<std::string>& words) {
    Command command;
    command.op = words[0];
    command.where = here();
    if (command.op == "stamp") {
        parseStampOptions(command, words);
        return command;
    }
    if (command.op == "swap") {
        if (words.size() != 2) {
            throw ArtError(here(), "expected \"swap NAME\"");
        }
        command.colours = namedSwap(words[1]);
        return command;
    }
    auto shape = commandShapes().find(command.op);
    if (shape == commandShapes().end()) {
        throw ArtError(here(), "unknown command \"" + command.op + "\"");
    }
    const std::string& form = shape->second;
    // For "iiiiC?i", seven characters long, the "?" is at 5: five arguments are required and six
    // allowed, as the "?" itself stands for none.
    std::size_t optionalAt = form.find('?');
    std::size_t required = optionalAt == std::string::npos ? form.size() : optionalAt;
    std::size_t allowed = optionalAt == std::string::npos ? form.size() : form.size() - 1;
    bool variadic = form.find('*') != std::string::npos;
    std::size_t given = words.size() - 1;
    if (!variadic && (given < required || given > allowed)) {
        throw ArtError(here(), "expected \"" + expectedForm(command.op, form) + "\"");
    }
    std::size_t word = 1;
    bool optional = false;
    for (char c : form) {
        if (c == '?') {
            optional = true;
        } else if (word >= words.size()) {
            if (optional) {
                break;
            }
            // Reached by poly alone, whose count is not tested above: "poly" without a colour, or
            // with a colour and no corners.
            throw ArtError(here(), "expected \"" + expectedForm(command.op, form) + "\"");
        } else if (c == 'i') {
            command.numbers.push_back(integer(words[word++]));
        } else if (c == 'C') {
            command.colours.push_back(colour(words[word++]));
        } else {
            for (; word < words.size(); ++word) {
                command.numbers.push_back(integer(words[word]));
            }
            // The colour has gone to its own list, so numbers holds only coordinates: six of them
            // make three corners, and an odd count leaves an X without its Y.
            if (command.numbers.size() < 6 || command.numbers.size() % 2 != 0) {
                throw ArtError(here(), "a polygon needs at least three X Y corners");
            }
        }
    }
    if (word != words.size()) {
        throw ArtError(here(),
                       "too many arguments: expected \"" + expectedForm(command.op, form) + "\"");
    }
    return command;
}

// Options may come in any order after the position, and a repeated one overrides the earlier
// value.
void ArtParser::parseStampOptions(Command& command, const std::vector<std::string>& words) {
    if (words.size() < 4) {
        throw ArtError(here(), "expected \"stamp NAME X Y [flip] [flipy] [scale N] [smooth] "
                               "[rotate DEGREES] [tint COLOUR]\"");
    }
    command.reference = checkedName(words[1]);
    command.numbers = {integer(words[2]), integer(words[3])};
    for (std::size_t i = 4; i < words.size(); ++i) {
        const std::string& option = words[i];
        // An option that needs a value but is the last word falls through to the final branch and
        // is reported as unknown. When there is a value, ++i consumes it, so the loop does not
        // take it for an option.
        bool hasValue = i + 1 < words.size();
        if (option == "flip") {
            command.stamp.flipX = true;
        } else if (option == "flipy") {
            command.stamp.flipY = true;
        } else if (option == "smooth") {
            command.stamp.smooth = true;
        } else if (option == "scale" && hasValue) {
            command.stamp.scale = positive(words[++i]);
        } else if (option == "rotate" && hasValue) {
            command.stamp.rotate = integer(words[++i]);
        } else if (option == "tint" && hasValue) {
            command.stamp.tint = colour(words[++i]);
        } else {
            throw ArtError(here(), "unknown stamp option \"" + option + "\"");
        }
    }
    int scale = command.stamp.scale;
    // Tested after the loop because "smooth" may stand before "scale". A power of two shares no
    // bit with the number below it: 4 & 3 is 0, while 6 & 5 is 4 and is refused.
    if (command.stamp.smooth && (scale & (scale - 1)) != 0) {
        throw ArtError(here(), "smooth scaling needs a scale of 2, 4 or 8");
    }
}

// Rows are gathered as text first, because the image needs its height before any pixel can be set,
// and that is known only at "end".
Command ArtParser::parseGrid(const std::vector<std::string>& words) {
    if (words.size() != 3) {
        throw ArtError(here(), "expected \"grid X Y\" followed by rows and \"end\"");
    }
    Command command;
    command.op = "grid";
    command.where = here();
    command.numbers = {integer(words[1]), integer(words[2])};
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    while (true) {
        if (!nextLine()) {
            throw ArtError(command.where, "grid has no \"end\"");
        }
        std::vector<std::string> row = splitWords(lines[cursor - 1]);
        if (row.empty()) {
            continue;
        }
        if (row.size() != 1) {
            throw ArtError(here(), "a grid row is one word of pixel keys");
        }
        // This word closes the grid even where it would fit as a row, so three pixels with the
        // keys e, n and d cannot be written as one row.
        if (row[0] == "end") {
            break;
        }
        if (!rows.empty() && row[0].size() != rows[0].size()) {
            throw ArtError(here(), "grid row is " + std::to_string(row[0].size()) +
                                       " wide, the first row is " + std::to_string(rows[0].size()));
        }
        rows.push_back(row[0]);
        // Blank lines may stand between rows, so a row's line cannot be worked out from its index.
        rowLines.push_back(lineNumber);
    }
    if (rows.empty()) {
        throw ArtError(command.where, "grid has no rows");
    }
    command.pixels = Image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // Moves the reported line back to this row, so that an unknown pixel key is shown where it
        // stands. The real position is restored after the loop.
        lineNumber = rowLines[y];
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            command.pixels.set(static_cast<int>(x), static_cast<int>(y), pixelColour(rows[y][x]));
        }
    }
    lineNumber = static_cast<int>(cursor);
    return command;
}

// A font is not a picture itself: each glyph becomes one, named FONT_SUFFIX, and all of them share
// the height given here.
void ArtParser::parseFont(const std::vector<std::string>& words) {
    if (words.size() != 3) {
        throw ArtError(here(), "expected \"font NAME HEIGHT\"");
    }
    std::string font = checkedName(words[1]);
    int height = positive(words[2]);
    SourceLocation start = here();
    while (true) {
        if (!nextLine()) {
            throw ArtError(start, "font \"" + font + "\" has no \"end\"");
        }
        std::vector<std::string> line = splitWords(lines[cursor - 1]);
        if (line.empty()) {
            continue;
        }
        if (line[0] == "end" && line.size() == 1) {
            return;
        }
        if (line[0] == "glyphs") {
            parseFontGlyphs(font, height, line);
        } else if (line[0] == "scaled") {
            parseFontScaled(font, height, line);
        } else {
            throw ArtError(here(), "expected \"glyphs\", \"scaled\" or \"end\" in a font");
        }
    }
}

// Glyphs stand side by side, one word for each on every row. "glyphs A B" in a font 3 high is
// followed by exactly three lines of two words. There is no closing "end", and a blank line among
// the rows is an error, as it holds no words.
void ArtParser::parseFontGlyphs(const std::string& font, int height,
                                const std::vector<std::string>& words) {
    if (words.size() < 2) {
        throw ArtError(here(), "expected \"glyphs SUFFIX ...\"");
    }
    SourceLocation start = here();
    std::size_t glyphCount = words.size() - 1;
    std::vector<Picture> glyphs(glyphCount);
    for (int y = 0; y < height; ++y) {
        if (!nextLine()) {
            throw ArtError(start, "expected " + std::to_string(height) + " glyph rows");
        }
        std::vector<std::string> tokens = splitWords(lines[cursor - 1]);
        if (tokens.size() != glyphCount) {
            throw ArtError(here(), "expected " + std::to_string(glyphCount) +
                                       " glyphs on this row, got " + std::to_string(tokens.size()));
        }
        for (std::size_t g = 0; g < glyphCount; ++g) {
            addGlyphRow(glyphs[g], start, font + "_" + words[g + 1], height, y, tokens[g]);
        }
    }
    for (Picture& glyph : glyphs) {
        pictures.push_back(std::move(glyph));
    }
}

// The first row names the glyph, fixes its width and creates the grid that later rows fill, so row
// 0 must come first. A row ".##." makes the glyph 4 wide, and each further row must match.
void ArtParser::addGlyphRow(Picture& glyph, const SourceLocation& start, const std::string& name,
                            int height, int y, const std::string& row) {
    if (y == 0) {
        glyph.name = checkedName(name);
        glyph.where = start;
        glyph.width = static_cast<int>(row.size());
        glyph.height = height;
        Command grid;
        grid.op = "grid";
        grid.where = start;
        grid.numbers = {0, 0};
        grid.pixels = Image(glyph.width, height);
        glyph.commands.push_back(std::move(grid));
    } else if (static_cast<int>(row.size()) != glyph.width) {
        throw ArtError(here(), "glyph \"" + name + "\" changes width");
    }
    for (int x = 0; x < glyph.width; ++x) {
        // The grid is the glyph's first command, added at row 0.
        glyph.commands[0].pixels.set(x, y, pixelColour(row[x]));
    }
}

// Each glyph is a single stamp of its namesake in the source font. In a font "big", "scaled small
// 2 A" makes big_A, which stamps small_A at 0 0 with scale 2.
void ArtParser::parseFontScaled(const std::string& font, int height,
                                const std::vector<std::string>& words) {
    if (words.size() < 4) {
        throw ArtError(here(), "expected \"scaled FONT SCALE SUFFIX ...\"");
    }
    std::string source = checkedName(words[1]);
    int scale = positive(words[2]);
    for (std::size_t i = 3; i < words.size(); ++i) {
        Picture glyph;
        glyph.name = checkedName(font + "_" + words[i]);
        glyph.where = here();
        glyph.height = height;
        // The width stays open because the source font may not have been read yet;
        // ArtLibrary::resolveScaledWidth works it out from these two fields.
        glyph.widthFrom = source + "_" + words[i];
        glyph.widthScale = scale;
        Command stamp;
        stamp.op = "stamp";
        stamp.where = here();
        stamp.reference = glyph.widthFrom;
        stamp.numbers = {0, 0};
        stamp.stamp.scale = scale;
        // Smooth whenever the scale is a power of two, the same condition parseStampOptions sets:
        // 2 & 1 is 0, but 3 & 2 is 2, so a scale of 3 is stamped without smoothing.
        stamp.stamp.smooth = (scale & (scale - 1)) == 0;
        glyph.commands.push_back(std::move(stamp));
        pictures.push_back(std::move(glyph));
    }
}

int ArtParser::integer(const std::string& word) const {
    int value = 0;
    if (!parseInteger(word, value)) {
        throw ArtError(here(), "expected a whole number, got \"" + word + "\"");
    }
    return value;
}

// Used for scale factors as well as for widths and heights, so a scale is held to the same
// 1..2048.
int ArtParser::positive(const std::string& word) const {
    int value = integer(word);
    if (value <= 0 || value > 2048) {
        throw ArtError(here(), "expected a size of 1..2048, got \"" + word + "\"");
    }
    return value;
}

Rgba ArtParser::colour(const std::string& word) const {
    std::optional<Rgba> found = palette.byName(word);
    if (!found) {
        throw ArtError(here(), "unknown colour \"" + word + "\"");
    }
    return *found;
}

// The file's own keys are searched before the palette, so a "key" line can give a palette
// character another colour within this file.
Rgba ArtParser::pixelColour(char key) const {
    if (key == '.') {
        return Rgba{};
    }
    auto local = keys.find(key);
    if (local != keys.end()) {
        return local->second;
    }
    std::optional<Rgba> found = palette.byKey(key);
    if (!found) {
        throw ArtError(here(), std::string("unknown pixel key '") + key + "'");
    }
    return *found;
}

// Finds only swaps defined further up in the same file.
const std::vector<Rgba>& ArtParser::namedSwap(const std::string& word) const {
    auto found = swaps.find(word);
    if (found == swaps.end()) {
        throw ArtError(here(), "no swap named \"" + word + "\" in this file");
    }
    return found->second;
}

// Also applied to names put together from parts, which catches a "*" or "@" that no substitution
// replaced. The character is taken as unsigned because std::isalnum is undefined for negative
// values, which a plain char may hold for non-ASCII bytes.
std::string ArtParser::checkedName(const std::string& word) const {
    bool valid = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
    if (!valid) {
        throw ArtError(here(), "a name is letters, digits and '_', got \"" + word + "\"");
    }
    return word;
}

} // namespace sheets
