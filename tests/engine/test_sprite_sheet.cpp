/*
 * Checks how sheets load into the shared sprite frame cache, and how the shared animation cache
 * replaces an entry. The string builders assemble a plist, and the SpriteSheet fixture gives each
 * of its tests a resource folder and a small PNG page with known colours. A test writes its files,
 * loads the sheet by relative name, then looks frames up and counts captured log lines. Both
 * caches outlive a test, so they have to be emptied after use.
 */
#include "CountingRenderBackend.h"
#include "LogRecorder.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Every pixel of the fixture page has its own colour, so a frame's pixels show where it came from.
Color4B pagePixel(int x, int y) {
    // The largest coordinates give 7 * 30 = 210 and 3 * 60 = 180, so neither product wraps in a
    // byte.
    return {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 60), 7, 200};
}

// These must agree with the size {8,4} that metadataFor writes as text.
constexpr int PAGE_WIDTH = 8;
constexpr int PAGE_HEIGHT = 4;

std::string sheetText(const std::string& frameEntries, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>frames</key><dict>" +
           frameEntries + "</dict>\n<key>metadata</key><dict>" + metadata +
           "</dict>\n</dict></plist>\n";
}

std::string frameEntry(const std::string& name, const std::string& rect) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string></dict>";
}

std::string metadataFor(const std::string& page) {
    return "<key>format</key><integer>1</integer><key>textureFileName</key><string>" + page +
           "</string><key>size</key><string>{8,4}</string>";
}

// One rectangle is written without spaces and one with them, so a sheet of these frames exercises
// both spellings. The sheets built from this string further down need it initialised first, which
// its place above them ensures.
const std::string kGoodFrames =
    frameEntry("hero", "{{0,0},{4,4}}") + frameEntry("coin", "{{4, 1}, {2, 3}}");

} // namespace

class SpriteSheet : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once apart. A parameterised test's name
        // holds a slash, as in .../bad_rectangle, so the path can be two levels deep and needs
        // create_directories.
        folder = fs::temp_directory_path() /
                 ("tumbletop-sheet-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        Platform::setResourceDirectory(folder.string());
    }
    void TearDown() override {
        SpriteFrameCache::shared().removeAll();
        Platform::setResourceDirectory("");
        fs::remove_all(folder);
    }

    void writePage(const std::string& name) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, PAGE_WIDTH, PAGE_HEIGHT, 32,
                                                              SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < PAGE_HEIGHT; ++y) {
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < PAGE_WIDTH; ++x) {
                Color4B c = pagePixel(x, y);
                // On a little-endian machine ABGR8888 lies in memory as red, green, blue, alpha,
                // the order copied here.
                uint8_t bytes[] = {c.r, c.g, c.b, c.a};
                std::copy(bytes, bytes + 4, row + x * 4);
            }
        }
        ASSERT_EQ(IMG_SavePNG(surface, (folder / name).c_str()), 0);
        SDL_FreeSurface(surface);
    }

    void writeFile(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(folder / name) << text;
    }

    fs::path folder;
};

TEST_F(SpriteSheet, LoadsEveryFrameCutFromItsRgbaPage) {
    writePage("page.png");
    writeFile("sheet.plist", sheetText(kGoodFrames, metadataFor("page.png")));
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));

    SpriteFrame* coin = SpriteFrameCache::shared().spriteFrameByName("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->rect(), (Rect{4, 1, 2, 3}));
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("hero")->texture(), coin->texture());

    const Texture& page = *coin->texture();
    ASSERT_EQ(page.width(), PAGE_WIDTH);
    ASSERT_EQ(page.height(), PAGE_HEIGHT);
    // The coin's top left pixel is column 4 of row 1: (1 * 8 + 4) * 4 = byte 48, where pagePixel
    // gives {120, 60, 7, 200}. With alpha at 200, colours premultiplied on loading would fail the
    // comparison.
    size_t offset = (1 * PAGE_WIDTH + 4) * 4;
    Color4B expected = pagePixel(4, 1);
    EXPECT_EQ((Color4B{page.pixels()[offset], page.pixels()[offset + 1], page.pixels()[offset + 2],
                       page.pixels()[offset + 3]}),
              expected);
}

TEST_F(SpriteSheet, AMissingFrameIsNullAndItsSpriteIsEmptyAndDrawsNothing) {
    LogRecorder log;
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("ghost"), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "a plain lookup may miss quietly";
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("ghost");
    // A second miss of the same name must not add a second log line.
    Sprite::createWithSpriteFrameName("ghost");
    EXPECT_EQ(log.lines, std::vector<std::string>{"[engine] no sprite frame 'ghost'"});
    EXPECT_EQ(SpriteFrameCache::shared().missingFrameNames(), std::set<std::string>{"ghost"});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->contentSize(), (Size{0, 0}));

    CountingRenderBackend backend(100, 100);
    Renderer renderer(backend);
    renderer.beginFrame({0, 0, 0, 255});
    sprite->visit(renderer, Affine::identity());
    renderer.endFrame();
    EXPECT_TRUE(backend.geometry.empty());
}

struct BadSheetCase {
    // This is also the suffix of the test's name, so it may hold just letters, digits and
    // underscores.
    const char* what;
    const char* plistText; // null: no plist at all
    bool writePage;
    const char* namedInLog;
};

class BadSheet : public SpriteSheet, public testing::WithParamInterface<BadSheetCase> {};

TEST_P(BadSheet, LogsOneLineNamingTheFileAndAddsNothing) {
    const BadSheetCase& c = GetParam();
    if (c.plistText) {
        writeFile("sheet.plist", c.plistText);
    }
    if (c.writePage) {
        writePage("page.png");
    }
    LogRecorder log;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("[engine]"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.namedInLog), std::string::npos) << log.lines[0];
    // In the bad_rectangle and frame_outside_page sheets hero itself is well formed and comes
    // first, so finding it would mean the sheet was added in part. One faulty frame has to reject
    // the whole sheet.
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("hero"), nullptr);
}

// The cases below keep pointers into these strings, so the strings must live as long as the cases
// do.
const std::string kNoPage = sheetText(kGoodFrames, metadataFor("absent.png"));
const std::string kNoTextureName = sheetText(kGoodFrames, "<key>format</key><integer>1</integer>");
const std::string kBadRect =
    sheetText(frameEntry("hero", "{{0,0},{4,4}}") + frameEntry("coin", "{{4,1},{2}}"),
              metadataFor("page.png"));
// The coin starts at x = 6 and is 4 wide, so it ends at 10 on a page 8 wide; its height just fits,
// 1 + 3 = 4.
const std::string kOutsidePage =
    sheetText(frameEntry("hero", "{{0,0},{4,4}}") + frameEntry("coin", "{{6,1},{4,3}}"),
              metadataFor("page.png"));

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheet,
    testing::Values(BadSheetCase{"missing", nullptr, true, "sheet.plist"},
                    BadSheetCase{"not_xml", "<plist><dict><key>frames", true, "sheet.plist"},
                    BadSheetCase{"no_texture_name", kNoTextureName.c_str(), true, "sheet.plist"},
                    BadSheetCase{"bad_rectangle", kBadRect.c_str(), true, "sheet.plist"},
                    BadSheetCase{"frame_outside_page", kOutsidePage.c_str(), true, "sheet.plist"},
                    BadSheetCase{"missing_page", kNoPage.c_str(), false, "absent.png"}),
    [](const testing::TestParamInfo<BadSheetCase>& info) { return info.param.what; });

// A folder opens as a file of no end: the XML reader would ask for all memory.
TEST_F(SpriteSheet, ASheetOrPageThatIsAFolderLogsOneLineNamingItAndAddsNothing) {
    fs::create_directory(folder / "folder.plist");
    fs::create_directory(folder / "folder.png");
    writeFile("sheet.plist", sheetText(kGoodFrames, metadataFor("folder.png")));
    // First the sheet is itself a folder, then a readable sheet names a folder as its page. The
    // recorder is made anew each round, so each failure is counted on its own.
    for (const char* sheet : {"folder.plist", "sheet.plist"}) {
        LogRecorder log;
        EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile(sheet));
        ASSERT_EQ(log.lines.size(), 1u) << sheet;
        EXPECT_NE(log.lines[0].find("is a folder"), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("hero"), nullptr);
}

TEST_F(SpriteSheet, ASheetOfEmptyFramesLoadsWithOneLogLine) {
    writePage("page.png");
    // Rectangles of 0 by 0 are well formed, so the load succeeds and the frames are added, with
    // one line for the whole sheet.
    writeFile("sheet.plist",
              sheetText(frameEntry("hero", "{{0,0},{0,0}}") + frameEntry("coin", "{{4,1},{0,0}}"),
                        metadataFor("page.png")));
    LogRecorder log;
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("sheet.plist': no frame has any pixels"), std::string::npos)
        << log.lines[0];
    EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName("hero"), nullptr);
}

TEST_F(SpriteSheet, EmptyingTheCacheForgetsTheMissingNames) {
    LogRecorder log;
    SpriteFrameCache::shared().requiredSpriteFrame("ghost");
    SpriteFrameCache::shared().removeAll();
    EXPECT_TRUE(SpriteFrameCache::shared().missingFrameNames().empty());
    SpriteFrameCache::shared().requiredSpriteFrame("ghost");
    // The second request is logged again because removeAll also cleared the record of missing
    // names.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(AnimationCache, AddingUnderATakenNameReplacesTheEarlierAnimation) {
    RefPtr<Texture> texture = Texture::createWithPixels(2, 2, nullptr);
    RefPtr<SpriteFrame> frame = SpriteFrame::create(texture.get(), {0, 0, 1, 1});
    RefPtr<Animation> first = Animation::create({frame}, 0.1f);
    RefPtr<Animation> second = Animation::create({frame, frame}, 0.2f);
    AnimationCache& cache = AnimationCache::shared();
    cache.addAnimation(first.get(), "walk");
    cache.addAnimation(second.get(), "walk");
    EXPECT_EQ(cache.animationByName("walk"), second.get());
    // A count of 1 is the local RefPtr alone, so the cache has let go of the replaced animation.
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(cache.animationByName("run"), nullptr);
    // This test has no fixture to clean up after it, so it empties the shared cache itself; the
    // count then shows that the second animation was released too.
    cache.removeAll();
    EXPECT_EQ(second->referenceCount(), 1);
}
