#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "minigames/WritingLine.h"

#include <array>

// A big letter on a page of an exercise book, with a dot where its stroke
// starts. A finger on the dot traces the letter: the dot follows it forward
// along the stroke, never back, and leaves a black line behind. Won once the
// dot is past the middle of the last stretch; lost at the time limit.
class MinigameWriting : public Minigame {
public:
    static constexpr int MOST_STROKE_POINTS = 13;

    static engine::RefPtr<MinigameWriting> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    // Moves the dot toward the finger's projection onto its stretch of the
    // stroke; whether it moved.
    bool moveDot();
    // The point `position` segments along the stroke.
    engine::Point strokePointAt(float position) const;

    // 'c', 'm', 'w' or 'z'.
    char letter = 'c';
    int pointCount = 0;
    std::array<engine::Point, MOST_STROKE_POINTS> strokePoints{};
    // In segments: 0 at the first point, pointCount - 1 at the last.
    float progress = 0;
    WritingLine* line = nullptr;
    engine::Sprite* dotSprite = nullptr;

private:
    void chooseLetter();
    void centreTargetOnDot();
    void traceWithFinger();
    void finishLetter();
};
