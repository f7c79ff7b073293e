#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <vector>

// An explorer at the top of a temple corridor, blocked by two stone floor
// rows slid sideways over their chasms. The player drags the rows, top one
// first, back into the middle; a row within 7 pixels of it snaps into place
// and the explorer walks down to the next. Both in line wins: he walks on to
// the idol's pedestal and celebrates. Lost when the time runs out first.
class MinigameTemple : public Minigame {
public:
    struct Row {
        // The slab, and a darker copy over it, faded out while it is the row to move.
        engine::Sprite* rowSprite = nullptr;
        engine::Sprite* shadeSprite = nullptr;
        engine::Sprite* tracksSprite = nullptr;
        // The blinking hint on the top row until it is first dragged.
        engine::Sprite* arrowSprite = nullptr;
        // Horizontal displacement from the middle, -36..36.
        float shift = 0;
        bool aligned = false;
    };

    static engine::RefPtr<MinigameTemple> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;

    void repositionRowSprites(Row& row);

    // Follows the explorer down.
    engine::Node* shaft = nullptr;
    engine::Sprite* shadowsSprite = nullptr;
    engine::Sprite* explorerSprite = nullptr;
    // Top first.
    std::vector<Row> rows;
    engine::Sprite* pedestalSprite = nullptr;
    // The row being dragged; -1 before the first touch.
    int currentRow = -1;
    int winFrames = 0;

private:
    void addRow(float tracksHeight, bool first);
    // The index of the top row still out of line; the number of rows when all are in line.
    int rowToMove() const;
    void fadeShades(int moving);
    void advanceExplorer(int moving);
    void celebrate();
    void scroll();
};
