/*
 * Redraws the written part of a stroke from the owner's points and progress, where progress counts
 * segments: finished ones are drawn whole with squares on their joints, and the current one is cut
 * short.
 */
#include "minigames/WritingLine.h"

#include "engine/Renderer.h"
#include "minigames/MinigameWriting.h"

namespace {
constexpr float INK_WIDTH = 3;
constexpr engine::Color4B INK{0, 0, 0, 255};

// Fills the notch two flat line ends leave on the outside of a corner.
void drawCorner(engine::Renderer& renderer, const engine::Affine& transform, engine::Point at) {
    constexpr float HALF = INK_WIDTH / 2;
    renderer.drawSolidRect(transform, {at.x - HALF, at.y - HALF, INK_WIDTH, INK_WIDTH}, INK);
}
} // namespace

engine::RefPtr<WritingLine> WritingLine::create(MinigameWriting* owner) {
    return engine::RefPtr<WritingLine>(new WritingLine(owner));
}

void WritingLine::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    const MinigameWriting& writing = *minigame;
    for (int i = 1; i < writing.pointCount; ++i) {
        auto segment = static_cast<float>(i);
        engine::Point from = writing.strokePoints[static_cast<size_t>(i - 1)];
        // Segment i covers progress i - 1 to i. At 2.4, segments 1 and 2 are drawn whole, and
        // segment 3 runs to strokePointAt(2.4) and ends the loop.
        if (writing.progress < segment) {
            renderer.drawLine(transform, from, writing.strokePointAt(writing.progress), INK_WIDTH,
                              INK);
            return;
        }
        engine::Point corner = writing.strokePoints[static_cast<size_t>(i)];
        renderer.drawLine(transform, from, corner, INK_WIDTH, INK);
        // The last point has no segment after it, so there is no notch to fill.
        if (i + 1 < writing.pointCount) {
            drawCorner(renderer, transform, corner);
        }
    }
}
