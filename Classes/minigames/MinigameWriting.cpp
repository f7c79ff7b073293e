/*
 * Runs the tracing on one number, `progress`, counted in stroke segments. Setup picks a random
 * stroke and puts the dot on its first point. Each frame then recentres the touch target on the
 * dot and, while it is held, projects the finger onto the current segment to push progress
 * forward; the dot's position follows from progress. Passing the middle of the last segment sets
 * the winning flags, after which frames only recentre the target and silence the pen.
 */
#include "minigames/MinigameWriting.h"

#include "common/Helpers.h"

#include <algorithm>
#include <string>

namespace {
// Only the first pointCount points belong to the stroke; the rest of the array stays zero.
struct Stroke {
    char letter;
    int pointCount;
    std::array<engine::Point, MinigameWriting::MOST_STROKE_POINTS> points;
};

// Each letter is written in one stroke; its picture is drawn along the same points.
constexpr std::array<Stroke, 4> STROKES{{
    {'c',
     13,
     {{{57, 64},
       {49, 68},
       {40, 68},
       {30, 66},
       {24, 62},
       {20, 58},
       {18, 50},
       {20, 35},
       {26, 23},
       {35, 20},
       {45, 21},
       {53, 24},
       {62, 30}}}},
    {'m', 5, {{{20, 18}, {17, 66}, {37, 40}, {56, 68}, {63, 26}}}},
    {'w', 5, {{{11, 60}, {28, 16}, {37, 66}, {56, 24}, {66, 71}}}},
    {'z', 4, {{{17, 62}, {56, 66}, {22, 18}, {63, 25}}}},
}};

constexpr engine::Point LETTER_POSITION{16, 18};
// The w is wider than the others.
constexpr engine::Point WIDE_LETTER_POSITION{10, 18};

// The dot takes the next segment once it is this close to the corner.
constexpr float CORNER_REACH = 0.2f;
// Past the middle of the last segment the letter is written.
constexpr float LAST_SEGMENT_MIDDLE = 1.5f;
constexpr int DOT_STEPS_PER_FRAME = 4;
// The dot must have moved this far along the stroke for the pen to be heard.
constexpr float AUDIBLE_PROGRESS = 0.01f;
// A finger comes down within this many pixels of the dot, either way.
constexpr int DOT_REACH = 20;
} // namespace

engine::RefPtr<MinigameWriting> MinigameWriting::make() {
    return makeMinigame<MinigameWriting>();
}

void MinigameWriting::setup() {
    drawsOffscreen = true;
    addSprite(this, "writing_bg", {0, 0});
    // Has to run before the dot is created, since the dot starts on strokePoints[0].
    chooseLetter();

    engine::RefPtr<WritingLine> ink = WritingLine::create(this);
    addChild(ink, 0);
    line = ink.get();
    progress = 0;

    dotSprite = addSprite(this, "writing_dot", strokePoints[0], 0, {0.5f, 0.5f});
}

void MinigameWriting::advance() {
    centreTargetOnDot();
    // The frame that finishes the letter can still start the pen loop, so it is stopped from the
    // next frame on.
    if (succeeded) {
        stopSoundLoop("");
        return;
    }
    traceWithFinger();
}

void MinigameWriting::holdTarget(int, int, int) {
    if (!succeeded) {
        playSfx("contact", false);
    }
}

bool MinigameWriting::moveDot() {
    // At progress 0.85 the sum is 1.05, so segment 1 is already in use. The cap keeps segment + 1
    // on a real point: at most segment 3 for the five points of the m.
    int segment = std::min(static_cast<int>(progress + CORNER_REACH), pointCount - 2);
    engine::Point start = strokePoints[static_cast<size_t>(segment)];
    engine::Point along = strokePoints[static_cast<size_t>(segment) + 1] - start;
    float length = along.length();
    const ClickTarget& finger = targets[0];
    engine::Point fingerFromStart =
        engine::Point{static_cast<float>(finger.lastX), static_cast<float>(finger.lastY)} - start;
    float projection = (along / length).dot(fingerFromStart);
    // A finger beyond the segment's end counts as its end. The z's first segment, (17, 62) to (56,
    // 66), is 39.2 long; a finger at (36, 64) projects to 19.1, so reached is about 0.49.
    float reached = static_cast<float>(segment) + std::min(length, projection) / length;
    // A finger behind the dot gives a smaller value, so a negative projection needs no limit of
    // its own.
    if (progress >= reached) {
        return false;
    }
    progress = reached;
    if (reached > static_cast<float>(pointCount) - LAST_SEGMENT_MIDDLE) {
        finishLetter();
    }
    // Reads progress, not reached, because finishLetter may just have moved it on to the last
    // point.
    dotSprite->setPosition(strokePointAt(progress));
    return true;
}

engine::Point MinigameWriting::strokePointAt(float position) const {
    int segment = limit(static_cast<int>(position), 0, pointCount - 2);
    engine::Point start = strokePoints[static_cast<size_t>(segment)];
    engine::Point end = strokePoints[static_cast<size_t>(segment) + 1];
    return start.lerp(end, position - static_cast<float>(segment));
}

void MinigameWriting::chooseLetter() {
    // The 4 must match the number of entries in STROKES.
    const Stroke& stroke = STROKES[static_cast<size_t>(randomInt(4))];
    letter = stroke.letter;
    pointCount = stroke.pointCount;
    strokePoints = stroke.points;
    std::string frame = std::string("writing_") + letter;
    addSprite(this, frame.c_str(), letter == 'w' ? WIDE_LETTER_POSITION : LETTER_POSITION);
}

void MinigameWriting::centreTargetOnDot() {
    auto x = static_cast<int>(dotSprite->position().x);
    auto y = static_cast<int>(dotSprite->position().y);
    ClickTarget& target = targets[0];
    target.left = x - DOT_REACH;
    target.right = x + DOT_REACH;
    target.bottom = y - DOT_REACH;
    target.top = y + DOT_REACH;
}

void MinigameWriting::traceWithFinger() {
    bool held = targets[0].held;
    dotSprite->setVisible(!held);
    float before = progress;
    // One call covers one segment, so a quick finger needs several to get round corners; the first
    // call without progress ends the loop.
    for (int step = 0; held && step < DOT_STEPS_PER_FRAME; ++step) {
        if (!moveDot()) {
            break;
        }
    }
    if (progress > before + AUDIBLE_PROGRESS) {
        startSoundLoop("writing_write");
    } else {
        stopSoundLoop("");
    }
}

void MinigameWriting::finishLetter() {
    progress = static_cast<float>(pointCount - 1);
    ending = true;
    succeeded = true;
    dotSprite->setVisible(false);
}
