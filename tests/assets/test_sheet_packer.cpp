/*
 * Runs small art sources through parsing, drawing and packing and checks both the errors and the
 * resulting sheets. Fixture tests write sources into a temporary folder, feed them to a
 * SheetBuild, and read the written property list and PNG back. Tests of derived art skip the files
 * and render one picture straight from a library. One test starts the command-line tool as a
 * separate process to check its exit code, its messages and that a failed run leaves no output.
 */
#include "ArtError.h"
#include "ArtLibrary.h"
#include "ArtParser.h"
#include "PngFile.h"
#include "SheetBuild.h"
#include "SheetReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each line gives a one-character key, a name and three colour channels. Grid and glyph rows use
// the key, as in "rr", while commands such as fill use the name.
const char* const testPalette = "K outline 20 20 30\n"
                                "r red 240 40 40\n"
                                "b blue 40 40 240\n";

class PackerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders. Anything left under the same name by an earlier run is removed before use.
        folder = fs::temp_directory_path() /
                 ("tumbletop-sheets-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFile("palette.txt", testPalette);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Accepts a name with folders in it, such as "one/a.art", and creates them. The stream is a
    // temporary, so the file is closed, with its content written, before the path is returned.
    // Tests compare that path with the one in error messages.
    std::string writeFile(const std::string& name, const std::string& content) {
        fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path.string();
    }

    // Reads the palette file on each call and returns a fresh build, so no sources carry over from
    // an earlier one.
    sheets::SheetBuild build() {
        return sheets::SheetBuild(sheets::Palette::load((folder / "palette.txt").string()));
    }

    // Returns the ArtError text, or an empty string when the whole run succeeds. Adding and
    // writing both sit inside the try, because a mistake may come to light at either stage. Other
    // exceptions pass through and fail the test.
    std::string packError(const std::vector<std::string>& sources) {
        try {
            sheets::SheetBuild sheet = build();
            for (const std::string& source : sources) {
                sheet.addSource(source);
            }
            sheet.write("sheet", folder.string());
        } catch (const sheets::ArtError& error) {
            return error.what();
        }
        return "";
    }

    // Reads in binary so that PNG bytes arrive unchanged. A missing file gives an empty string, so
    // callers that compare files must also check for emptiness.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    fs::path folder;
};

// A source with one mistake, the line it must be reported on, counted from 1, and a piece of text
// the message must contain.
struct MalformedCase {
    std::string what;
    std::string source;
    int line;
    std::string message;
};

// The expected line is the one to blame, not always the last one read: in "no end" it is 3, where
// the unclosed frame opens after a comment and a blank line, and in "derived cycle" it is the
// first frame of the loop.
const std::vector<MalformedCase> malformedCases = {
    {"unknown command", "frame a 2 2\n  rect 0 0 1 1 red\n  blob 1\nend\n", 3, "unknown command"},
    {"not a number", "frame a 2 2\n  rect 0 0 x 1 red\nend\n", 2, "whole number"},
    {"missing argument", "frame a 2 2\n  rect 0 0 1 red\nend\n", 2, "expected \"rect"},
    {"unknown colour", "frame a 2 2\n  fill purple\nend\n", 2, "unknown colour \"purple\""},
    {"ragged grid", "frame a 2 2\n  grid 0 0\n  rr\n  r\n  end\nend\n", 4, "wide"},
    {"unknown pixel key", "frame a 2 2\n  grid 0 0\n  rz\n  end\nend\n", 3, "'z'"},
    {"no end", "# a comment\n\nframe a 2 2\n  fill red\n", 3, "no \"end\""},
    {"zero size", "sprite a 0 3\nend\n", 1, "size"},
    {"short glyph row", "font f 2\n  glyphs a b\n  r r\n  r\nend\n", 4, "expected 2 glyphs"},
    {"stray statement", "frame a 1 1\nend\nfill red\n", 3, "expected \"frame\""},
    {"unknown stamp", "frame a 2 2\n  stamp ghost 0 0\nend\n", 2, "no frame or sprite"},
    {"self stamp", "frame a 2 2\n  stamp a 0 0\nend\n", 2, "drawn from itself"},
    {"unknown swap", "frame a 2 2\n  swap night\nend\n", 2, "no swap named \"night\""},
    {"odd swap", "swap s red\n", 1, "expected \"swap NAME FROM TO"},
    {"missing base", "\nframe a like ghost\nend\n", 2, "no frame or sprite named \"ghost\""},
    {"derived cycle", "frame a like b\nend\nframe b like a\nend\n", 1, "derived from itself"},
    {"variants without star", "swap s red blue\nswap t blue red\nvariants a like b swap s t\n", 3,
     "needs a '*'"},
    {"range without at", "swap s red blue\nframe b 1 1\nend\nvariants a_@ like b 1 2 swap s\n", 4,
     "needs a '@'"},
};

} // namespace

TEST_F(PackerFixture, MalformedSourceIsReportedWithFileAndLine) {
    for (const MalformedCase& malformed : malformedCases) {
        SCOPED_TRACE(malformed.what);
        std::string path = writeFile("bad.art", malformed.source);
        std::string error = packError({path});
        // Searching backwards from position 0 can match just at the very start, so this demands
        // that the error begins with "path:line: " and not merely contains it.
        EXPECT_EQ(error.rfind(path + ":" + std::to_string(malformed.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(malformed.message), std::string::npos) << error;
    }
}

namespace {

// Renders one picture of the given sources as the packer would draw it.
sheets::Image renderPicture(const std::vector<std::string>& sources, const std::string& name) {
    sheets::Palette palette = sheets::Palette::parse(testPalette, "palette.txt");
    sheets::ArtLibrary library;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Sources are named art0, art1 and so on by position. Sizes are resolved after the last
        // one is added, because a frame may be derived from a base that comes in a later source.
        library.add(sheets::ArtParser(palette, "art" + std::to_string(i)).parse(sources[i]));
    }
    library.resolveSizes();
    return library.render(name, {});
}

// These repeat the red and blue of testPalette and must change along with it.
const sheets::Rgba red{240, 40, 40, 255};
const sheets::Rgba blue{40, 40, 240, 255};

} // namespace

// The swap exchanges red and blue. Done one after the other, red would turn blue and then back to
// red, leaving both pixels red; done at once, they trade places. The derived frame is given first,
// takes its 3 by 1 size from the base, and draws its own pixel after the swap.
TEST(DerivedArt, ALikeFrameIsItsBaseRecolouredAllAtOnceThenItsOwnCommands) {
    sheets::Image derived =
        renderPicture({"swap flip red blue blue red\n"
                       "frame two like one swap flip\n  pixel 2 0 outline\nend\n",
                       "frame one 3 1\n  pixel 0 0 red\n  pixel 1 0 blue\nend\n"},
                      "two");
    ASSERT_EQ(derived.width(), 3);
    ASSERT_EQ(derived.height(), 1);
    EXPECT_EQ(derived.get(0, 0), blue);
    EXPECT_EQ(derived.get(1, 0), red);
    EXPECT_EQ(derived.get(2, 0), (sheets::Rgba{20, 20, 30, 255}));
}

// In the new name '*' becomes the swap and '@' the number, so swaps a and b with 1 and 2 make four
// frames. The width of 2 shows that '@' is filled in for the base as well, as thing_a_2 comes from
// shape_2.
TEST(DerivedArt, VariantsMakeOneFramePerSwapAndNumber) {
    std::string source = "swap a red blue\nswap b red outline\n"
                         "frame shape_1 1 1\n  fill red\nend\n"
                         "frame shape_2 2 1\n  fill red\nend\n"
                         "variants thing_*_@ like shape_@ 1 2 swap a b\n";
    EXPECT_EQ(renderPicture({source}, "thing_a_1").get(0, 0), blue);
    EXPECT_EQ(renderPicture({source}, "thing_b_1").get(0, 0), (sheets::Rgba{20, 20, 30, 255}));
    sheets::Image wide = renderPicture({source}, "thing_a_2");
    EXPECT_EQ(wide.width(), 2);
    EXPECT_EQ(wide.get(1, 0), blue);
}

TEST_F(PackerFixture, NameDefinedInTwoFilesNamesBothPlaces) {
    std::string first = writeFile("one/a.art", "\n\nframe hero 1 1\nend\n");
    std::string second = writeFile("two/b.art", "frame hero 2 2\nend\n");
    std::string error = packError({first, second});
    EXPECT_NE(error.find(second + ":1"), std::string::npos) << error;
    EXPECT_NE(error.find(first + ":3"), std::string::npos) << error;
}

// A glyph is stored as font name, underscore, glyph, so glyph "a" of font "f" takes the same name
// as the plain frame "f_a".
TEST_F(PackerFixture, GlyphClashingWithAFrameIsADuplicate) {
    std::string font = writeFile("font.art", "font f 1\n  glyphs a\n  r\nend\n");
    std::string frame = writeFile("frame.art", "frame f_a 1 1\nend\n");
    EXPECT_NE(packError({font, frame}).find("\"f_a\" is defined twice"), std::string::npos);
}

TEST_F(PackerFixture, CommandLineFailsOnDuplicatesAcrossSheetsAndOnBadLines) {
    std::string first = writeFile("textures01/a.art", "frame hero 1 1\nend\n");
    std::string second = writeFile("menu/b.art", "frame hero 1 1\nend\n");
    std::string bad = writeFile("menu/c.art", "frame c 1 1\n  fill mauve\nend\n");
    std::string tool = TUMBLETOP_SHEETPACK;
    std::string palette = (folder / "palette.txt").string();
    std::string errors = (folder / "errors.txt").string();

    // Both files go into one check, as the same frame name must not appear even in two different
    // sheets. Error output goes to a file the test can read, and the stamp must not exist after a
    // failed check.
    std::string check = tool + " --palette " + palette + " --check " + (folder / "stamp").string() +
                        " " + first + " " + second + " 2>" + errors;
    EXPECT_NE(std::system(check.c_str()), 0);
    EXPECT_NE(readFile(errors).find(first + ":1"), std::string::npos) << readFile(errors);
    EXPECT_FALSE(fs::exists(folder / "stamp"));

    std::string pack = tool + " --palette " + palette + " --sheet menu --out " + folder.string() +
                       " " + bad + " 2>" + errors;
    EXPECT_NE(std::system(pack.c_str()), 0);
    EXPECT_EQ(readFile(errors).rfind(bad + ":2: ", 0), 0u) << readFile(errors);
    EXPECT_FALSE(fs::exists(folder / "menu.plist"));
}

TEST_F(PackerFixture, FramesAreWholePaddedAndCopiedExactly) {
    std::string source = writeFile("frames.art", "frame wide 30 3\n  fill red\nend\n"
                                                 "frame tall 3 20\n  fill blue\nend\n"
                                                 "frame dot 1 1\n  fill red\nend\n"
                                                 "frame empty 5 4\nend\n"
                                                 "font f 4\n  glyphs a b\n  r. .\n  .r .\n"
                                                 "  r. .\n  .r r\nend\n");
    sheets::SheetBuild sheet = build();
    sheet.addSource(source);
    sheet.write("sheet", folder.string());

    SheetFile file = readSheetFile((folder / "sheet.plist").string());
    // Two plain frames, the dot, the empty frame and two glyphs make six. Glyph widths come from
    // their rows, 2 for "r." and 1 for ".", and the frame with nothing drawn keeps its full 5 by
    // 4.
    ASSERT_EQ(file.frames.size(), 6u);
    EXPECT_EQ(file.frames["f_a"].width, 2);
    EXPECT_EQ(file.frames["f_b"].width, 1);
    EXPECT_EQ(file.frames["empty"].width, 5);
    EXPECT_EQ(file.frames["empty"].height, 4);
    for (const auto& [name, a] : file.frames) {
        EXPECT_GE(a.x, 2) << name;
        EXPECT_GE(a.y, 2) << name;
        EXPECT_LE(a.x + a.width + 2, file.width) << name;
        EXPECT_LE(a.y + a.height + 2, file.height) << name;
        for (const auto& [other, b] : file.frames) {
            if (other == name) {
                continue;
            }
            // A gap of 2 on one axis is enough. A frame at x 2 with width 30 needs its right-hand
            // neighbour at x 34 or beyond, unless the two are that far apart vertically.
            bool apart = a.x + a.width + 2 <= b.x || b.x + b.width + 2 <= a.x ||
                         a.y + a.height + 2 <= b.y || b.y + b.height + 2 <= a.y;
            EXPECT_TRUE(apart) << name << " and " << other << " are closer than 2 pixels";
        }
    }

    sheets::Image page = sheets::PngFile::read((folder / "sheet.png").string());
    const FrameRect& tall = file.frames["tall"];
    EXPECT_EQ(page.get(tall.x, tall.y), (sheets::Rgba{40, 40, 240, 255}));
    // The frame is 3 by 20, so its last pixel is at offset 2, 19. The pixels just outside, at -1
    // and 3, must be transparent padding.
    EXPECT_EQ(page.get(tall.x + 2, tall.y + 19), (sheets::Rgba{40, 40, 240, 255}));
    EXPECT_EQ(page.get(tall.x - 1, tall.y).a, 0);
    EXPECT_EQ(page.get(tall.x + 3, tall.y + 19).a, 0);
    const FrameRect& glyph = file.frames["f_a"];
    EXPECT_EQ(page.get(glyph.x, glyph.y).a, 255);
    EXPECT_EQ(page.get(glyph.x + 1, glyph.y).a, 0);
}

TEST_F(PackerFixture, SameSourcesGiveByteIdenticalSheets) {
    std::string source =
        writeFile("art.art", "frame static 20 20\n  noise 0 0 20 20 7 50 red\nend\n"
                             "frame b 4 9\n  ellipse 2 4 2 4 blue\nend\n");
    // Each round uses a new build and its own folder but the same sheet name, since the property
    // list holds the texture's file name and would differ otherwise. The noise command must give
    // the same pixels both times.
    for (const char* output : {"first", "second"}) {
        fs::create_directories(folder / output);
        sheets::SheetBuild sheet = build();
        sheet.addSource(source);
        sheet.write("sheet", (folder / output).string());
    }
    for (const char* file : {"sheet.plist", "sheet.png"}) {
        std::string first = readFile(folder / "first" / file);
        // Two missing files would both read as empty and compare equal, so emptiness is ruled out
        // first.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, readFile(folder / "second" / file)) << file;
    }
}
