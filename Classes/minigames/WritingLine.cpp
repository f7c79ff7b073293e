#include "minigames/WritingLine.h"

#include "engine/Renderer.h"
#include "minigames/MinigameWriting.h"

namespace {
constexpr float INK_WIDTH = 3;
constexpr engine::Color4B INK{0, 0, 0, 255};
} // namespace

engine::RefPtr<WritingLine> WritingLine::create(MinigameWriting* owner) {
    return engine::RefPtr<WritingLine>(new WritingLine(owner));
}

void WritingLine::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    const MinigameWriting& writing = *minigame;
    for (int i = 1; i < writing.pointCount; ++i) {
        auto segment = static_cast<float>(i);
        engine::Point from = writing.strokePoints[static_cast<size_t>(i - 1)];
        if (writing.progress < segment) {
            renderer.drawLine(transform, from, writing.strokePointAt(writing.progress), INK_WIDTH,
                              INK);
            return;
        }
        renderer.drawLine(transform, from, writing.strokePoints[static_cast<size_t>(i)], INK_WIDTH,
                          INK);
    }
}
