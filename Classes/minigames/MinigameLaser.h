#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A laser on the left edge fires a beam across a grid of 12-pixel cells.
// Three two-sided mirrors stand along a path that brings the beam to the gem
// at the top; a tap flips the nearest mirror between "/" and "\". Won when
// the beam leaves the top of the grid at the gem's column; lost at the time
// limit.
class MinigameLaser : public Minigame {
public:
    static constexpr int MIRRORS = 3;
    // The top edge of the grid, where the gem is.
    static constexpr int GEM_ROW = 6;

    struct LaserMirror {
        int column = 0;
        int row = 0;
        // Tilted like "/", else like "\".
        bool front = false;
        engine::Sprite* sprite = nullptr;
    };

    static engine::RefPtr<MinigameLaser> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // Traces the beam from the laser and draws it again; whether it reaches
    // the gem, which wins the minigame when `win` is set.
    bool recheck(bool win);
    // One straight stretch of the beam, from one cell's corner point to another's.
    void drawLaser(int c0, int r0, int c1, int r1);
    // Every mirror unlit, tilted as it stands.
    void resetMirrorGraphics();

    // The row the beam starts on, leaving column 0 to the right.
    int sourceRow = 1;
    int gemColumn = 1;
    std::array<LaserMirror, MIRRORS> mirrors{};
    std::vector<engine::Sprite*> beamSprites;
    engine::Sprite* sourceSprite = nullptr;
    // The gem's glow while the beam reaches it.
    engine::Sprite* endSprite = nullptr;
    // The glow where the beam hits the top at a wrong column.
    engine::Sprite* missEndSprite = nullptr;

private:
    void placeMirrors();
    void addMirror(int index, int column, int row);
    void flipAllMirrors();
    // The mirror whose touch point is nearest to (x, y) and in reach, or -1.
    int nearestMirror(int x, int y) const;
    void removeBeam();
    LaserMirror* mirrorAt(int column, int row);
    // The beam's new direction off `mirror`, which lights the face it hits.
    int reflect(LaserMirror& mirror, int direction);
    void showGemGlow(bool win);
    void showMissGlow(int column, int row);
};
