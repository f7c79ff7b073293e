#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A four-piece jigsaw with one or two pieces already in. The missing pieces
// are offered one at a time in the middle; a finger moving anywhere in the
// box drags the offered piece, which snaps in near its corner. All four in
// place wins; the time limit loses.
class MinigameJigsaw : public Minigame {
public:
    struct Piece {
        engine::Sprite* sprite = nullptr;
        engine::Point position;
        bool placed = false;
    };

    static engine::RefPtr<MinigameJigsaw> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;

    std::array<Piece, 4> pieces{};
    int currentPiece = 0;
    bool pieceJustPlaced = false;
    int placeDelay = 0;

private:
    bool acceptsInput() const;
    void advanceCurrentPiece(int index);
    void snapIntoPlace(int index);
    void offerNextPiece();
    bool allPlaced() const;
};
