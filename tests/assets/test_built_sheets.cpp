/*
 * Checks the finished sheets in the resource folder, the property lists together with their PNG
 * pages. Tests that need a whole sheet load its list and then its page, while tests that know just
 * a frame's name go through a lookup that loads the sheets once and searches them in a fixed
 * order. Two parameterised suites repeat their checks for each sheet and for each font. The
 * remaining tests hold the names, sizes, sheets and brightness that the game's layout counts on.
 */
#include "Palette.h"
#include "PngFile.h"
#include "SheetReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The order matters to findFrame, which returns the first sheet's match. The same list supplies
// the parameters of the BuiltSheet suite, so a name added here is both searched and checked.
const std::vector<std::string> sheetNames = {"textures01", "textures02", "alphabet", "menu"};

std::string resource(const std::string& file) {
    return std::string(TUMBLETOP_RESOURCE_DIR) + "/" + file;
}

SheetFile loadSheet(const std::string& name) {
    return readSheetFile(resource(name + ".plist"));
}

// Loads the sheets on the first call and keeps them in a static vector that is not changed
// afterwards, so returned pointers stay valid for the rest of the run. An unknown name gives null
// and leaves sheetName untouched.
const FrameRect* findFrame(const std::string& name, std::string* sheetName = nullptr) {
    static std::vector<std::pair<std::string, SheetFile>> sheets;
    if (sheets.empty()) {
        for (const std::string& sheet : sheetNames) {
            sheets.emplace_back(sheet, loadSheet(sheet));
        }
    }
    for (const auto& [sheet, file] : sheets) {
        auto found = file.frames.find(name);
        if (found != file.frames.end()) {
            if (sheetName != nullptr) {
                *sheetName = sheet;
            }
            return &found->second;
        }
    }
    return nullptr;
}

// Runs in step with punctuationNames in glyphSuffix: the character at an index takes the name at
// that index, so '!' is "exclamation" and '^', the last, is "heart". Add or move entries in both
// together, or glyphs are looked up under the wrong names.
const std::string punctuation = "!&'*+-./:<=>?^";

// The text node's rule for turning a character into a glyph frame name.
std::string glyphSuffix(char c) {
    static const std::vector<std::string> punctuationNames = {
        "exclamation", "ampersand", "apostrophe", "times",  "plus",        "hyphen",   "stop",
        "slash",       "colon",     "lessthan",   "equals", "greaterthan", "question", "heart"};
    std::size_t index = punctuation.find(c);
    if (index != std::string::npos) {
        return punctuationNames[index];
    }
    // Capitals get a prefix because their lower-case letter already names another glyph: 'A'
    // becomes "upper_a" and 'a' stays "a".
    if (c >= 'A' && c <= 'Z') {
        return std::string("upper_") + static_cast<char>(c - 'A' + 'a');
    }
    return std::string(1, c);
}

// Gives 76 characters: 14 punctuation marks, 26 letters in both cases and 10 digits. The space is
// left out, since the fonts have no glyph for it.
std::string textCharacters() {
    std::string characters = punctuation;
    for (char c = 'a'; c <= 'z'; ++c) {
        characters += c;
        characters += static_cast<char>(c - 'a' + 'A');
    }
    for (char c = '0'; c <= '9'; ++c) {
        characters += c;
    }
    return characters;
}

} // namespace

class BuiltSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltSheet, ParsesAndEveryFrameLiesInsideItsPage) {
    SheetFile sheet = loadSheet(GetParam());
    EXPECT_EQ(sheet.textureFileName, GetParam() + ".png");
    EXPECT_TRUE(sheet.framesSortedByName);
    ASSERT_FALSE(sheet.frames.empty());
    EXPECT_LE(sheet.width, 2048);
    EXPECT_LE(sheet.height, 2048);

    sheets::Image page = sheets::PngFile::read(resource(sheet.textureFileName));
    EXPECT_EQ(page.width(), sheet.width);
    EXPECT_EQ(page.height(), sheet.height);
    for (const auto& [name, rect] : sheet.frames) {
        SCOPED_TRACE(name);
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        // The far edge is exclusive, so a frame at x 2040 with width 8 still fits a page 2048
        // wide.
        EXPECT_LE(rect.x + rect.width, sheet.width);
        EXPECT_LE(rect.y + rect.height, sheet.height);
    }
}

// Fonts are pure white and checked on their own; every other frame keeps to the shared
// palette, so that a stray blend or a hand-typed colour shows up here.
TEST_P(BuiltSheet, EveryPictureFrameKeepsToThePalette) {
    if (GetParam() == "alphabet") {
        GTEST_SKIP() << "font glyphs";
    }
    sheets::Palette palette = sheets::Palette::load(TUMBLETOP_PALETTE);
    SheetFile sheet = loadSheet(GetParam());
    sheets::Image page = sheets::PngFile::read(resource(sheet.textureFileName));
    for (const auto& [name, rect] : sheet.frames) {
        int strays = 0;
        std::string first;
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                sheets::Rgba pixel = page.get(x, y);
                // A pixel passes when it is fully transparent, whatever its colour, or fully
                // opaque and in the palette. A half-transparent pixel is a stray even if its
                // colour is listed.
                if (pixel.a == 0 || (pixel.a == 255 && palette.contains(pixel))) {
                    continue;
                }
                // The old count is tested, so just the first stray is recorded. Its position is
                // relative to the frame rather than the page, which lets it be found in the
                // picture's own source.
                if (strays++ == 0) {
                    first = std::to_string(x - rect.x) + "," + std::to_string(y - rect.y);
                }
            }
        }
        EXPECT_EQ(strays, 0) << name << ": " << strays << " pixels off the palette, first at "
                             << first;
    }
}

INSTANTIATE_TEST_SUITE_P(AllSheets, BuiltSheet, ::testing::ValuesIn(sheetNames));

TEST(BuiltResources, EveryFrameTheGameAsksForIsPresent) {
    std::ifstream list(TUMBLETOP_REQUIRED_FRAMES);
    ASSERT_TRUE(list) << TUMBLETOP_REQUIRED_FRAMES;
    std::string name;
    int checked = 0;
    while (std::getline(list, name)) {
        if (name.empty() || name[0] == '#') {
            continue;
        }
        ++checked;
        // A non-fatal check, so one run reports each missing frame instead of stopping at the
        // first.
        EXPECT_NE(findFrame(name), nullptr) << "missing frame " << name;
    }
    // A list holding nothing but blank lines and '#' comments would otherwise pass without testing
    // a single name.
    EXPECT_GT(checked, 0);
}

TEST(BuiltResources, SharpSamplingFramesLiveInTheirSheets) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"heli_ground", "textures01"},
        {"fishing_water_1", "textures02"},
        {"alphabet_a", "alphabet"},
        {"menu_icon1p", "menu"}};
    for (const auto& [frame, sheet] : expected) {
        std::string foundIn;
        ASSERT_NE(findFrame(frame, &foundIn), nullptr) << frame;
        EXPECT_EQ(foundIn, sheet) << frame;
    }
}

class Font : public ::testing::TestWithParam<std::string> {};

TEST_P(Font, CoversEveryTextCharacterWithEqualHeightCells) {
    const FrameRect* reference = findFrame(GetParam() + "_a");
    ASSERT_NE(reference, nullptr);
    for (char c : textCharacters()) {
        std::string name = GetParam() + "_" + glyphSuffix(c);
        const FrameRect* glyph = findFrame(name);
        ASSERT_NE(glyph, nullptr) << "missing glyph " << name;
        EXPECT_EQ(glyph->height, reference->height) << name;
    }
    // The space must stay without a glyph; glyphSuffix would hand it back unchanged, giving a name
    // such as "size16_ ".
    EXPECT_EQ(findFrame(GetParam() + "_ "), nullptr);
}

TEST_P(Font, GlyphsArePureWhiteOnTransparent) {
    SheetFile sheet = loadSheet("alphabet");
    sheets::Image page = sheets::PngFile::read(resource(sheet.textureFileName));
    for (char c : textCharacters()) {
        std::string name = GetParam() + "_" + glyphSuffix(c);
        // A missing glyph makes at() throw, which gtest reports as a failure of this test.
        const FrameRect& rect = sheet.frames.at(name);
        int opaque = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                sheets::Rgba pixel = page.get(x, y);
                bool white = pixel == sheets::Rgba{255, 255, 255, 255};
                ASSERT_TRUE(white || pixel.a == 0) << name << " at " << x << "," << y;
                opaque += white ? 1 : 0;
            }
        }
        // A wholly transparent glyph satisfies the colour check above, so at least one white pixel
        // is required as well.
        EXPECT_GT(opaque, 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, Font, ::testing::Values("alphabet", "size16"));

// A numbered run of frames that share one size. The range includes both ends, and a last of 0
// stands for a single frame whose name is the bare prefix.
struct FrameFamily {
    std::string prefix;
    int first, last;
    int width, height;
};

// Frames the game places by a fixed size: full-screen canvases, layers stacked at one point,
// overlays that cover a minigame box.
TEST(BuiltResources, FramesPlacedByTheirSizeHaveThatSize) {
    const std::vector<FrameFamily> families = {{"name_", 1, 15, 160, 240},
                                               {"tvflicker", 1, 4, 77, 90},
                                               {"tutorial_arrows", 0, 0, 13, 90},
                                               {"menu_banner", 1, 2, 16, 256}};
    for (const FrameFamily& family : families) {
        for (int i = family.first; i <= family.last; ++i) {
            // "name_" with 1 to 15 gives "name_1" up to "name_15", while "tutorial_arrows" with 0
            // to 0 goes round once and gets no number.
            std::string name = family.prefix + (family.last > 0 ? std::to_string(i) : "");
            const FrameRect* rect = findFrame(name);
            ASSERT_NE(rect, nullptr) << name;
            EXPECT_EQ(rect->width, family.width) << name;
            EXPECT_EQ(rect->height, family.height) << name;
        }
    }
    const FrameRect* logo = findFrame("jory_logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width, 160);
    EXPECT_EQ(logo->height, 240);
}

TEST(BuiltResources, TitleLayersShareOneCanvasAndCardsFitBesideTheirArrows) {
    const FrameRect* backdrop = findFrame("title_layer_1");
    ASSERT_NE(backdrop, nullptr);
    for (int i = 2; i <= 15; ++i) {
        const FrameRect* layer = findFrame("title_layer_" + std::to_string(i));
        ASSERT_NE(layer, nullptr) << i;
        EXPECT_EQ(layer->width, backdrop->width) << i;
        EXPECT_EQ(layer->height, backdrop->height) << i;
    }
    for (const char* card : {"invaders", "zombies", "flasks", "helicopter", "island", "simon"}) {
        const FrameRect* rect = findFrame(std::string("tutorial_") + card);
        ASSERT_NE(rect, nullptr) << card;
        // A card 64 wide beside the 13 wide arrows comes to 77, the width of the tvflicker frames,
        // and 90 is the height of both the arrows and those frames. The width is therefore exact
        // and the height just an upper limit.
        EXPECT_EQ(rect->width, 64) << card;
        EXPECT_LE(rect->height, 90) << card;
    }
}

// The first flicker frame covers a whole box each time a minigame comes or goes: with 22
// boxes a near-white frame strobes, so it stays a mid grey.
TEST(BuiltResources, TheFirstFlickerFrameIsMidGrey) {
    std::string sheetName;
    const FrameRect* rect = findFrame("tvflicker1", &sheetName);
    ASSERT_NE(rect, nullptr);
    sheets::Image page = sheets::PngFile::read(resource(sheetName + ".png"));
    double luma = 0;
    for (int y = rect->y; y < rect->y + rect->height; ++y) {
        for (int x = rect->x; x < rect->x + rect->width; ++x) {
            sheets::Rgba pixel = page.get(x, y);
            ASSERT_EQ(pixel.a, 255) << "the first frame hides the whole box";
            // The weights add up to 1, so a plain grey keeps its own value: a pixel of 120, 120,
            // 120 counts as 120. The sum is divided by the frame's area below, and the limits
            // apply to that average.
            luma += 0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b;
        }
    }
    luma /= rect->width * rect->height;
    EXPECT_GT(luma, 100);
    EXPECT_LT(luma, 140);
}
