#pragma once

#include "engine/Node.h"

#include <vector>

class MultiGame;

// Blacks out the corner pixels of the boxes so they look rounded, all of
// them in one draw; the lists are built once, when the boxes exist.
class CornerRenderer : public engine::Node {
public:
    static constexpr engine::Color4B CORNER_COLOUR{0, 0, 0, 255};

    static engine::RefPtr<CornerRenderer> create();

    // The rectangle with opposite corners a and b, as two triangles.
    void addRectAt(engine::Point a, engine::Point b);
    // A one-pixel square, except in the screen's first and last columns (columns 0 and
    // edgeWidth - 1 and beyond).
    void addPixelAt(engine::Point p);
    // The corners of a box placed at `position` and turned by `rotation` degrees.
    void addMinigameAt(engine::Point position, int rotation, bool leftCorners, bool rightCorners);

    // Every box of the play layer, measuring the screen in that layer's own units (the party
    // layer's are half size); in the one-player layout the corners at the screen edges stay
    // square.
    void addMultiGame(MultiGame* game);

    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;

    // In the parent's space (the node stays at its origin).
    std::vector<engine::Point> vertices;
    std::vector<int> indices;
    // The screen's width in the units of the layer the corners are drawn in;
    // the window in design pixels until a play layer says otherwise.
    float edgeWidth = 0;

private:
    CornerRenderer() = default;
};
