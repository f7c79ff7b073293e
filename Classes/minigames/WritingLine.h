#pragma once

#include "engine/Node.h"

class MinigameWriting;

// The ink behind the writing dot: the stroke's polyline from its first point
// up to the dot, in black. Drawn by hand so that it can end anywhere along
// a segment.
class WritingLine : public engine::Node {
public:
    static engine::RefPtr<WritingLine> create(MinigameWriting* owner);

    void draw(engine::Renderer& renderer, const engine::Affine& transform) override;

    // Not owned: the minigame owns the line.
    MinigameWriting* minigame = nullptr;

private:
    explicit WritingLine(MinigameWriting* owner) : minigame(owner) {}
};
