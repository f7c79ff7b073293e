/*
 * Works out how far the pixel art is magnified and where the boxes stand. calculate() derives
 * everything from the Director's window size and stores it in static tables, which the getters
 * only read, so it must run before them and again if the layout is to follow a new window size.
 * The scaling helpers and the party mode test ask the Director afresh on each call and do not use
 * the tables.
 */
#include "common/ScreenSizing.h"

#include "engine/Director.h"
#include "engine/Platform.h"

#include <algorithm>
#include <cmath>

std::array<engine::Point, 4> ScreenSizing::minigame1P;
std::array<engine::Point, 4> ScreenSizing::minigame2P;
std::array<engine::Point, 4> ScreenSizing::minigameTutorial;
int ScreenSizing::heightOfScoreboard1P = 0;
std::set<int> ScreenSizing::minigamesTouchingLeftEdge1P;
std::set<int> ScreenSizing::minigamesTouchingRightEdge1P;

namespace {
constexpr int DESIGN_WIDTH = 160;
constexpr int NARROW_SLACK = 16;
constexpr float PARTY_MIN_WIDTH_PIXELS = 768;
constexpr float PARTY_MIN_HEIGHT_PIXELS = 1024;
constexpr float PARTY_MIN_DIAGONAL_INCHES = 5;
constexpr const char* LOG_TAG = "ScreenSizing_android";

// The y of the bottom edge of the lower and of the upper row of boxes, in design pixels.
struct Rows {
    int bottom;
    int top;
};

// Cuts toward zero, so a negative value moves up: -2.5 becomes -2, where floor would give -3.
int whole(float x) {
    return static_cast<int>(x);
}

bool usableDensity(float dotsPerInch) {
    return std::isfinite(dotsPerInch) && dotsPerInch > 0;
}
} // namespace

// Integer division keeps the factor whole: 500 points give 3. The minimum of 1 serves windows
// narrower than the design width, where a zero would break the division in windowSize().
float ScreenSizing::viewScaleFactor() {
    int width = whole(engine::Director::shared().winSize().width);
    return static_cast<float>(std::max(1, width / DESIGN_WIDTH));
}

engine::Size ScreenSizing::windowSize() {
    engine::Size points = engine::Director::shared().winSize();
    float factor = viewScaleFactor();
    return {points.width / factor, points.height / factor};
}

// Both sides of the area must be above zero. With a window of 1080 x 1920 pixels and an area of
// 160 x 240, 6.75 fits and becomes 6 pixels, which is a scale of 3 at two pixels per point.
float ScreenSizing::wholePixelScaleToFit(engine::Size area) {
    engine::Size pixels = engine::Director::shared().winSizeInPixels();
    float fits = std::min(pixels.width / area.width, pixels.height / area.height);
    return std::max(1.0f, std::floor(fits)) / engine::Director::shared().contentScaleFactor();
}

engine::Point ScreenSizing::centredInWindow(engine::Size area, float scale) {
    engine::Director& director = engine::Director::shared();
    engine::Size pixels = director.winSizeInPixels();
    float pixelsPerPoint = director.contentScaleFactor();
    float spareX = pixels.width - area.width * scale * pixelsPerPoint;
    float spareY = pixels.height - area.height * scale * pixelsPerPoint;
    // Rounding happens in pixels, before the conversion to points: 15 spare pixels give an offset
    // of 7, or 3.5 points at two pixels per point. An area larger than the window gets a negative
    // offset.
    return {std::floor(spareX / 2) / pixelsPerPoint, std::floor(spareY / 2) / pixelsPerPoint};
}

void ScreenSizing::calculate() {
    engine::Director::shared().setDesignScale(viewScaleFactor());
    engine::Size window = windowSize();
    float w = window.width;
    float h = window.height;

    // Only the narrow layout fills these sets, so without clearing them a later wide layout would
    // keep the old edges.
    minigamesTouchingLeftEdge1P.clear();
    minigamesTouchingRightEdge1P.clear();
    int leftX;
    int rightX;
    // Up to 170 design pixels wide, the boxes go flush against the screen edges. Wider windows
    // centre them near the quarter and three-quarter lines: a width of 200 puts them at 12 and
    // 113.
    if (w - 2 * BOX_WIDTH <= NARROW_SLACK) {
        leftX = 0;
        rightX = whole(w) - BOX_WIDTH;
        minigamesTouchingLeftEdge1P = {0, 2};
        minigamesTouchingRightEdge1P = {1, 3};
    } else {
        leftX = whole(w * 0.25f) - 38;
        rightX = whole(w * 0.75f) - 37;
    }

    Rows onePlayer;
    float e = (h - 196) / 7;
    // True for heights below 259. At 240, q is 9.5, so the rows stand at 16 and 115 and the
    // scoreboard at 214. At 280, e is 12, giving 24, 126 and 240.
    if (e < 9) {
        float q = (h - 202) * 0.25f;
        onePlayer = {whole(q) + 7, whole(q + q) + 96};
        heightOfScoreboard1P = whole(q * 3) + 186;
    } else {
        onePlayer = {whole(e + e), whole(e * 3) + 90};
        heightOfScoreboard1P = whole(e * 5) + 180;
    }

    int n = whole(h);
    int m = (n - 180) / 4;
    // The margin is a quarter of the spare height if that leaves at least 30 between the rows, and
    // otherwise shrinks to keep that gap. A height of 320 gives 35, while 220 gives 5 instead of
    // 10.
    int margin = n - 2 * m - 180 > 29 ? m : (n - 210) / 2;

    float t = (h - 184) / 5;
    // Each row lies halfway between an evenly spaced layout and the one-player row, so the
    // one-player rows must be known by now. At a height of 280 they come to 31 and 136.
    Rows tutorial{(whole(t + t) + onePlayer.bottom) / 2, (whole(t * 3) + 90 + onePlayer.top) / 2};

    for (int i = 0; i < 4; ++i) {
        float x = static_cast<float>(i % 2 == 0 ? leftX : rightX);
        bool bottomRow = i <= 1;
        minigame1P[i] = {x, static_cast<float>(bottomRow ? onePlayer.bottom : onePlayer.top)};
        minigame2P[i] = bottomRow ? engine::Point(x, static_cast<float>(margin))
                                  : engine::Point(x + BOX_WIDTH, h - static_cast<float>(margin));
        minigameTutorial[i] = {x, static_cast<float>(bottomRow ? tutorial.bottom : tutorial.top)};
    }
}

// The box number must be 0 to 3, since the array access does not check it; the same holds for the
// next two getters.
engine::Point ScreenSizing::getPositionOfMinigame1P(int box) {
    return minigame1P[box];
}

engine::Point ScreenSizing::getPositionOfMinigame2P(int box) {
    return minigame2P[box];
}

engine::Point ScreenSizing::getPositionOfMinigameTutorial(int box) {
    return minigameTutorial[box];
}

int ScreenSizing::getHeightOfScoreboard1P() {
    return heightOfScoreboard1P;
}

bool ScreenSizing::getMinigameTouchingEdge1P(int box, bool rightEdge) {
    const std::set<int>& edge =
        rightEdge ? minigamesTouchingRightEdge1P : minigamesTouchingLeftEdge1P;
    return edge.count(box) > 0;
}

// The height goes with the x density and the width with the y density, as
// the game has always paired them.
bool ScreenSizing::partyModeIsAvailable() {
    engine::Size pixels = engine::Director::shared().winSizeInPixels();
    // Width and height are not interchangeable: a screen of 1024 x 768 pixels fails on its height.
    if (pixels.width < PARTY_MIN_WIDTH_PIXELS || pixels.height < PARTY_MIN_HEIGHT_PIXELS) {
        return false;
    }
    std::optional<engine::ScreenDensity> density = engine::Platform::services().screenDensity();
    if (!density) {
        engine::Platform::log(engine::LogPriority::Debug, LOG_TAG,
                              "Failed to obtain the screen density; no party mode.");
        return false;
    }
    // A density of zero would make the diagonal infinite, and that would pass the test below.
    if (!usableDensity(density->x) || !usableDensity(density->y)) {
        return false;
    }
    // Pixels divided by dots per inch give inches: 768 x 1024 at 160 both ways is 4.8 by 6.4, a
    // diagonal of 8, while 320 gives 4 and fails.
    float diagonal = std::sqrt(std::pow(pixels.height / density->x, 2.0f) +
                               std::pow(pixels.width / density->y, 2.0f));
    return diagonal > PARTY_MIN_DIAGONAL_INCHES;
}
