#include "minigames/DrivingRoad.h"

#include "common/Helpers.h"

#include <string>

namespace {
constexpr engine::Point PIECE_ANCHOR{0.5f, 0};
constexpr engine::Point CENTRE{0.5f, 0.5f};
constexpr float BEND_SHIFT = 8;
// One bend in five turns the other way.
constexpr int TURN_CHANCE = 5;
constexpr int SHORTEST_STRAIGHT = 3;
constexpr int STRAIGHT_VARIETY = 3;

// The heart waits beside the road once the car has driven a while.
constexpr int HEART_AFTER_ROW = 20;
constexpr float HEART_SIDE = 35;
// One row in five beside the road has a pond instead of a tree.
constexpr int POND_CHANCE = 5;
constexpr float TREE_SIDE = 36;
constexpr int TREE_KINDS = 3;
constexpr float POND_SIDE = 50;
constexpr int POND_KINDS = 2;
} // namespace

DrivingRoad::DrivingRoad(engine::Node* roadNode, engine::Sprite* heart,
                         std::vector<engine::Sprite*>& scenery)
    : roadNode_(roadNode), heart_(heart), scenery_(scenery), drift_(randomInt(2) == 0) {}

float DrivingRoad::layRow(int row) {
    float y = ROW_HEIGHT * static_cast<float>(row);
    layPiece(y);
    layScenery(row, y);
    return x_;
}

void DrivingRoad::layPiece(float y) {
    engine::Sprite* piece =
        --rowsToBend_ > 0 ? addSprite(roadNode_, "driving_road_straight", {x_, y}, 0, PIECE_ANCHOR)
                          : bend(y);
    scenery_.push_back(piece);
}

// The bend piece leads from the last row's x at its bottom to the new x at its top.
engine::Sprite* DrivingRoad::bend(float y) {
    if (randomInt(TURN_CHANCE) == 0) {
        drift_ = !drift_;
    }
    x_ += drift_ ? -BEND_SHIFT : BEND_SHIFT;
    engine::Sprite* piece = addSprite(roadNode_, "driving_road_bend", {x_, y}, 0, PIECE_ANCHOR);
    piece->setFlipX(!drift_);
    rowsToBend_ = randomInt(STRAIGHT_VARIETY) + SHORTEST_STRAIGHT;
    return piece;
}

// Even rows have their scenery on the right, odd rows on the left.
void DrivingRoad::layScenery(int row, float y) {
    int side = row % 2 == 0 ? 1 : -1;
    if (lastUsedRow(side) + 1 >= row) {
        return;
    }
    if (row > HEART_AFTER_ROW && heart_ && !heartPlaced_) {
        placeHeart(row, y);
    } else if (randomInt(POND_CHANCE) != 0) {
        plantTree(row, side, y);
    } else {
        digPond(row, side, y);
    }
}

// On the outside of the way the road is drifting, whichever side this row's
// scenery would have gone to.
void DrivingRoad::placeHeart(int row, float y) {
    int side = drift_ ? 1 : -1;
    engine::RefPtr<engine::Sprite> keep(heart_);
    heart_->removeFromParent(false);
    roadNode_->addChild(heart_, 1);
    heart_->setPosition(x_ + HEART_SIDE * static_cast<float>(side), y);
    lastUsedRow(side) = row - 1;
    heartPlaced_ = true;
}

void DrivingRoad::plantTree(int row, int side, float y) {
    std::string frame = "driving_tree" + std::to_string(randomInt(TREE_KINDS) + 1);
    engine::Sprite* tree = addSprite(roadNode_, frame.c_str(),
                                     {x_ + TREE_SIDE * static_cast<float>(side), y}, 1, CENTRE);
    tree->setRotation(static_cast<float>(randomInt(4) * 90));
    scenery_.push_back(tree);
    lastUsedRow(side) = row;
}

// A pond is wide enough to take the next row of its side as well.
void DrivingRoad::digPond(int row, int side, float y) {
    std::string frame = "driving_pond" + std::to_string(randomInt(POND_KINDS) + 1);
    scenery_.push_back(addSprite(roadNode_, frame.c_str(),
                                 {x_ + POND_SIDE * static_cast<float>(side), y}, 0, CENTRE));
    lastUsedRow(side) = row + 1;
}
