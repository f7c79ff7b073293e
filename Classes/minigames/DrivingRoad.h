#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <array>
#include <vector>

// Lays the winding road of the driving box, one row at a time from the
// bottom up: straight pieces with a bend every three to five rows, and
// beside them, on alternating sides, a tree or a pond, or once the heart.
class DrivingRoad {
public:
    static constexpr int ROWS = 46;
    static constexpr float ROW_HEIGHT = 22;

    // Pieces go into `roadNode` and, with the trees and ponds, into
    // `scenery`; `heart`, when there is one, is moved into `roadNode` beside
    // the road a little way up.
    DrivingRoad(engine::Node* roadNode, engine::Sprite* heart,
                std::vector<engine::Sprite*>& scenery);

    // Lays row `row` (rows are laid in order from 0); the x of its centre line.
    float layRow(int row);

private:
    // +1 for the right of the road, -1 for the left.
    int& lastUsedRow(int side) { return lastUsedRow_[side > 0 ? 0 : 1]; }

    void layPiece(float y);
    engine::Sprite* bend(float y);
    void layScenery(int row, float y);
    void placeHeart(int row, float y);
    void plantTree(int row, int side, float y);
    void digPond(int row, int side, float y);

    engine::Node* roadNode_;
    engine::Sprite* heart_;
    std::vector<engine::Sprite*>& scenery_;
    float x_ = 0;
    // While set each bend takes the road to the left (x falling), else to the right.
    bool drift_;
    int rowsToBend_ = 3;
    // The last row taken on the right and on the left; a row beside one taken is left empty.
    std::array<int, 2> lastUsedRow_{-40, -40};
    bool heartPlaced_ = false;
};
