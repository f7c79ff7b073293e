#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A small random maze of 4 x 5 cells on graph paper. The player drags a dot
// from the top-left cell, one cell at a time through the open passages,
// to the exit in the bottom row; stepping back erases the last line. The
// bottom-row cell under the countdown corner is cut out of the maze.
class MinigameMaze : public Minigame {
public:
    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 5;

    // One cell of the dot's way; `line` is drawn from the previous cell into
    // this one, none for the start cell.
    struct MazeMovement {
        int column = 0;
        int row = 0;
        engine::Sprite* line = nullptr;
    };

    // A passage the growing maze may open: between (column, row) and its
    // right neighbour when horizontal, else its lower neighbour.
    struct newAssign {
        int column = 0;
        int row = 0;
        bool horizontal = false;
    };

    static engine::RefPtr<MinigameMaze> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;

    std::array<std::array<bool, ROWS>, COLUMNS - 1> rightOpen{};
    std::array<std::array<bool, ROWS - 1>, COLUMNS> downOpen{};
    int exitColumn = 1;
    int exitRow = ROWS - 1;
    int oneUpColumn = 2;
    int oneUpRow = 1;
    int framesSinceWin = 0;
    engine::Sprite* dotSprite = nullptr;
    engine::Sprite* arrowSprite = nullptr;
    std::vector<MazeMovement> path;
    int lastMoveSoundFrame = 0;

private:
    using Visited = std::array<std::array<bool, ROWS>, COLUMNS>;

    // Grows a random spanning tree over every cell but the missing one.
    void generateMaze();
    // The bottom-row cell under the countdown corner.
    bool isMissingCell(int column, int row) const;
    std::vector<newAssign> candidatePassages(const Visited& visited) const;
    bool leadsIntoMissingCell(const newAssign& passage) const;
    void addCells();
    void advanceHeart();
    bool isOpen(int column, int row, int toColumn, int toRow) const;
    void step(int toColumn, int toRow);
    void addLine(int toColumn, int toRow);
    void aimTargetAt(int column, int row);
    void win();
};
