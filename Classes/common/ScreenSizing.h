#pragma once

#include "engine/Geometry.h"

#include <array>
#include <set>

// The whole-number magnification of the pixel art, the screen in design
// pixels and where the four boxes sit in each layout. Boxes are numbered
// 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
class ScreenSizing {
public:
    static constexpr int BOX_WIDTH = 77;
    static constexpr int BOX_HEIGHT = 90;

    static float viewScaleFactor();
    // The window in design pixels.
    static engine::Size windowSize();
    // The scale, in points, that gives an area of `area` design pixels the
    // largest whole number of screen pixels per design pixel with which it
    // fits the window; at least one pixel.
    static float wholePixelScaleToFit(engine::Size area);
    // The bottom-left corner, on a whole screen pixel, of `area` drawn at
    // `scale` and centred in the window.
    static engine::Point centredInWindow(engine::Size area, float scale);
    // Fills the layout tables from the current window size; first thing at boot.
    static void calculate();

    static engine::Point getPositionOfMinigame1P(int box);
    // Boxes 2 and 3 are turned round for the second player, so theirs is the far corner.
    static engine::Point getPositionOfMinigame2P(int box);
    static engine::Point getPositionOfMinigameTutorial(int box);
    static int getHeightOfScoreboard1P();
    // Whether the box touches that screen edge in the one-player layout (square corners there).
    static bool getMinigameTouchingEdge1P(int box, bool rightEdge);
    // A screen of at least 768 x 1024 pixels with a diagonal above five inches.
    static bool partyModeIsAvailable();

private:
    static std::array<engine::Point, 4> minigame1P;
    static std::array<engine::Point, 4> minigame2P;
    static std::array<engine::Point, 4> minigameTutorial;
    static int heightOfScoreboard1P;
    static std::set<int> minigamesTouchingLeftEdge1P;
    static std::set<int> minigamesTouchingRightEdge1P;
};
