/*
 * Collects small squares at the corners of the boxes as vertices and triangle indices, then draws
 * them in one call. addMultiGame walks the boxes and passes each through addMinigameAt and
 * addPixelAt to addRectAt. It sets edgeWidth first, because addPixelAt tests against it. Nothing
 * here empties the lists, so adding a game twice repeats its squares.
 */
#include "play/CornerRenderer.h"

#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "play/MinigameContainer.h"
#include "play/MultiGame.h"

namespace {
struct BoxEdges {
    engine::Point start;
    // Along the bottom edge and up the left edge, each to the last pixel.
    engine::Point across;
    engine::Point up;
};

// A pixel's square grows right and up from its point, so a box lying below or left of its position
// starts one pixel in. At 90 degrees with p at (0, 84), the start is (0, 83) and the bottom edge
// runs down from there.
BoxEdges edgesFor(engine::Point p, int rotation) {
    constexpr float LAST_X = ScreenSizing::BOX_WIDTH - 1;
    constexpr float LAST_Y = ScreenSizing::BOX_HEIGHT - 1;
    switch (rotation) {
    case 90:
        return {{p.x, p.y - 1}, {0, -LAST_X}, {LAST_Y, 0}};
    case 180:
        return {{p.x - 1, p.y - 1}, {-LAST_X, 0}, {0, -LAST_Y}};
    case 270:
        return {{p.x - 1, p.y}, {0, LAST_X}, {-LAST_Y, 0}};
    default:
        return {p, {LAST_X, 0}, {0, LAST_Y}};
    }
}
} // namespace

engine::RefPtr<CornerRenderer> CornerRenderer::create() {
    engine::RefPtr<CornerRenderer> corners(new CornerRenderer());
    corners->edgeWidth = ScreenSizing::windowSize().width;
    return corners;
}

void CornerRenderer::addRectAt(engine::Point a, engine::Point b) {
    // Taken before the insert, since indices count from the vertices already stored: with 4
    // stored, the triangles are 4, 5, 6 and 6, 5, 7.
    int n = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{a.x, a.y}, {b.x, a.y}, {a.x, b.y}, {b.x, b.y}});
    indices.insert(indices.end(), {n, n + 1, n + 2, n + 2, n + 1, n + 3});
}

void CornerRenderer::addPixelAt(engine::Point p) {
    if (p.x == 0 || p.x >= edgeWidth - 1) {
        return;
    }
    addRectAt(p, p + engine::Point(1, 1));
}

void CornerRenderer::addMinigameAt(engine::Point position, int rotation, bool leftCorners,
                                   bool rightCorners) {
    BoxEdges box = edgesFor(position, rotation);
    if (leftCorners) {
        addPixelAt(box.start);
        addPixelAt(box.start + box.up);
    }
    if (rightCorners) {
        addPixelAt(box.start + box.across);
        addPixelAt(box.start + box.across + box.up);
    }
}

void CornerRenderer::addMultiGame(MultiGame* game) {
    // A window 768 wide at scale 2 gives 384, so pixels from column 383 on are skipped.
    edgeWidth = engine::Director::shared().winSize().width / game->scaleX();
    bool onePlayer = game->usesOnePlayerLayout();
    for (size_t i = 0; i < game->entries.size(); ++i) {
        const MultiGame::MinigameEntry& entry = game->entries[i];
        int box = static_cast<int>(i);
        bool leftCorners = !(onePlayer && ScreenSizing::getMinigameTouchingEdge1P(box, false));
        bool rightCorners = !(onePlayer && ScreenSizing::getMinigameTouchingEdge1P(box, true));
        addMinigameAt(entry.container->position(), entry.rotation, leftCorners, rightCorners);
    }
}

void CornerRenderer::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    if (indices.empty()) {
        return;
    }
    renderer.drawSolidTriangles(transform, vertices, indices, CORNER_COLOUR);
}
