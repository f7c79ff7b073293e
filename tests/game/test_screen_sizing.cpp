/*
 * Checks the numbers ScreenSizing derives from a window: scale factor, design size, box corners,
 * scoreboard height and whether party mode is offered. The functions take no window argument, so
 * each case first builds a GameTestEnvironment of the wanted size and asks while that environment
 * is alive. Expected positions stand in tables in design points, which are window pixels divided
 * by the scale factor. The party mode cases also supply a screen density, which may be absent.
 */
#include "GameTestEnvironment.h"
#include "common/ScreenSizing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Layout arithmetic needs no artwork, so the sheets are left unloaded.
GameTestOptions window(int width, int height) {
    return {.width = width, .height = height, .loadSheets = false};
}

// Window width and height are in pixels; the sizes and positions after the factor are in design
// points.
struct Layout {
    int width, height;
    float factor;
    float designWidth, designHeight;
    int leftX, rightX;
    int bottomY, topY;
    int scoreboard;
    int margin2P;
    int tutorialBottomY, tutorialTopY;
};

// The factor is the width over 160, rounded down: 720 / 160 = 4.5 gives 4, and so a design size of
// 180 x 320. At 480 x 800 the factor 3 does not divide the height, so the design height stays a
// fraction.
const Layout WORKED_LAYOUTS[] = {
    {320, 480, 2, 160, 240, 0, 83, 16, 115, 214, 15, 19, 119},
    {480, 800, 3, 160, 800.0f / 3, 0, 83, 20, 120, 230, 21, 26, 129},
    {720, 1280, 4, 180, 320, 7, 98, 35, 143, 268, 35, 44, 157},
    {768, 1024, 4, 192, 256, 10, 107, 20, 123, 226, 19, 24, 128},
};

TEST(ScreenSizingLayout, TheWorkedLayouts) {
    for (const Layout& l : WORKED_LAYOUTS) {
        GameTestEnvironment env(window(l.width, l.height));
        SCOPED_TRACE(std::to_string(l.width) + "x" + std::to_string(l.height));
        EXPECT_EQ(ScreenSizing::viewScaleFactor(), l.factor);
        EXPECT_FLOAT_EQ(ScreenSizing::windowSize().width, l.designWidth);
        EXPECT_FLOAT_EQ(ScreenSizing::windowSize().height, l.designHeight);
        EXPECT_EQ(ScreenSizing::getHeightOfScoreboard1P(), l.scoreboard);
        float h = l.designHeight;
        // Boxes 0 and 1 form the lower row, 2 and 3 the upper one; even boxes stand on the left.
        for (int box = 0; box < 4; ++box) {
            float x = static_cast<float>(box % 2 == 0 ? l.leftX : l.rightX);
            bool bottom = box < 2;
            EXPECT_EQ(ScreenSizing::getPositionOfMinigame1P(box),
                      engine::Point(x, static_cast<float>(bottom ? l.bottomY : l.topY)))
                << "box " << box;
            EXPECT_EQ(
                ScreenSizing::getPositionOfMinigameTutorial(box),
                engine::Point(x, static_cast<float>(bottom ? l.tutorialBottomY : l.tutorialTopY)))
                << "box " << box;
            // With two players an upper box is placed by its far corner, one box width (77) to the
            // right and the margin down from the top. At 320 x 480 box 2 is expected at (0 + 77,
            // 240 - 15) = (77, 225).
            engine::Point twoPlayer = bottom ? engine::Point(x, static_cast<float>(l.margin2P))
                                             : engine::Point(x + 77, h - l.margin2P);
            EXPECT_FLOAT_EQ(ScreenSizing::getPositionOfMinigame2P(box).x, twoPlayer.x);
            EXPECT_FLOAT_EQ(ScreenSizing::getPositionOfMinigame2P(box).y, twoPlayer.y);
        }
    }
}

TEST(ScreenSizingLayout, NarrowScreensPutBoxesAgainstTheEdges) {
    struct Case {
        int width;
        bool narrow;
        int leftX, rightX;
    };
    // Design widths 160, 170 (the widest narrow one) and 171.
    const Case cases[] = {{160, true, 0, 83}, {170, true, 0, 93}, {171, false, 4, 91}};
    for (const Case& c : cases) {
        // Under 320 pixels the factor is 1, so these widths are design widths too. On a narrow
        // screen the right box ends at the screen edge: 170 - 77 = 93.
        GameTestEnvironment env(window(c.width, 300));
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ScreenSizing::getPositionOfMinigame1P(0).x, c.leftX);
        EXPECT_EQ(ScreenSizing::getPositionOfMinigame1P(3).x, c.rightX);
        for (int box = 0; box < 4; ++box) {
            bool left = box % 2 == 0;
            // The second argument picks the edge, false for left and true for right. A box can
            // touch only the edge on its own side, and from width 171 on it touches neither.
            EXPECT_EQ(ScreenSizing::getMinigameTouchingEdge1P(box, false), c.narrow && left);
            EXPECT_EQ(ScreenSizing::getMinigameTouchingEdge1P(box, true), c.narrow && !left);
        }
    }
}

TEST(ScreenSizingLayout, TheFactorIsNeverBelowOne) {
    // 100 and 159 would divide down to 0 without the lower limit; 319 and 320 lie on either side
    // of the step from 1 to 2.
    const std::pair<int, float> cases[] = {{100, 1}, {159, 1}, {319, 1}, {320, 2}, {1440, 9}};
    for (auto [width, factor] : cases) {
        GameTestEnvironment env(window(width, 800));
        EXPECT_EQ(ScreenSizing::viewScaleFactor(), factor) << width;
    }
}

struct PartyCase {
    const char* what;
    int width, height;
    // An empty optional means the density is unknown, which is a different case from a density of
    // zero.
    std::optional<engine::ScreenDensity> density;
    bool available;
};

TEST(PartyMode, OfferedOnlyOnLargeScreensWithAKnownDensity) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // The near misses use a density of 1, which makes the diagonal huge, so only the pixel limits
    // can refuse them. The dense phone passes those limits but measures 4 by 2.25 inches, a
    // diagonal of about 4.59. Squaring would hide a negative density, and a zero one would give an
    // infinite diagonal, so both need refusing before the size is compared.
    const PartyCase cases[] = {
        {"large tablet", 768, 1024, engine::ScreenDensity{132, 132}, true},
        {"one pixel too short", 768, 1023, engine::ScreenDensity{1, 1}, false},
        {"one pixel too narrow", 767, 1024, engine::ScreenDensity{1, 1}, false},
        {"dense phone screen", 1080, 1920, engine::ScreenDensity{480, 480}, false},
        // height / x density = 4.88, width / y density = 1.92: a diagonal of 5.24 inches;
        // the other pairing would give 4.46.
        {"pairs height with x", 768, 1024, engine::ScreenDensity{210, 400}, true},
        {"not height with y", 768, 1024, engine::ScreenDensity{400, 210}, false},
        {"zero density", 768, 1024, engine::ScreenDensity{0, 0}, false},
        {"zero y density", 768, 1024, engine::ScreenDensity{132, 0}, false},
        {"negative density", 768, 1024, engine::ScreenDensity{-132, -132}, false},
        {"NaN density", 768, 1024, engine::ScreenDensity{NaN, 132}, false},
        {"unknown density", 768, 1024, std::nullopt, false},
    };
    for (const PartyCase& c : cases) {
        GameTestEnvironment env(
            {.width = c.width, .height = c.height, .density = c.density, .loadSheets = false});
        EXPECT_EQ(ScreenSizing::partyModeIsAvailable(), c.available) << c.what;
    }
}

TEST(PartyMode, AnUnknownDensityIsLoggedForDebugging) {
    GameTestEnvironment env(
        {.width = 768, .height = 1024, .density = std::nullopt, .loadSheets = false});
    EXPECT_FALSE(ScreenSizing::partyModeIsAvailable());
    ASSERT_EQ(env.logLines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the wording of the message free.
    EXPECT_EQ(env.logLines()[0].rfind("3 [ScreenSizing_android] ", 0), 0u) << env.logLines()[0];
}

} // namespace
