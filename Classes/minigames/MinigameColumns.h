#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <string>
#include <vector>

// A tiny falling-gems puzzle on a grid of 6 columns by 7 rows. A pair of
// gems, one above the other, falls from the top and steers toward the column
// under a held finger. A landed gem with two orthogonal neighbours of its
// colour starts a match: every gem connected to it in that colour flashes and
// vanishes, and the gems above drop. A new pair that finds its cell taken
// loses; surviving to the time limit wins.
class MinigameColumns : public Minigame {
public:
    struct Cell {
        int column = 0;
        int row = 0;
        bool occupied = false;
        // 0 to 3.
        int colour = 0;
        engine::Sprite* sprite = nullptr;
        // Part of the match that is flashing.
        bool marked = false;
    };

    static constexpr int COLUMNS = 6;
    static constexpr int ROWS = 7;

    static engine::RefPtr<MinigameColumns> make();

    void setup() override;
    void advance() override;

    static std::string frameNameForColour(int colour, bool highlighted);
    // Puts a gem into a free cell of the grid; anything else is ignored.
    void addCell(int column, int row, int colour);
    void removeCell(int column, int row);

    // By column, then row; row 0 is the bottom.
    std::array<std::array<Cell, ROWS>, COLUMNS> cells{};
    int fallingColumn = 0;
    // The row of the pair's lower gem.
    int fallingRow = 0;
    // Half a cell while the pair hangs above fallingRow, else 0.
    int fallingOffset = 0;
    int topColour = 0;
    int bottomColour = 0;
    // None between a landing and the next pair.
    engine::Node* fallingNode = nullptr;
    // The lower and the upper gem.
    std::array<engine::Sprite*, 2> fallingGems{};
    // Input and falling wait while a match flashes.
    bool matching = false;
    int matchFrames = 0;

private:
    Cell& cellAt(int column, int row);
    bool isOccupied(int column, int row);
    std::vector<Cell*> occupiedNeighbours(const Cell& cell);
    int sameColourNeighbours(const Cell& cell);
    void showColour(Cell& cell, bool highlighted);

    void pileStartingGems();
    void breakUpStartingMatches();
    void recolourWithoutMatch(Cell& cell);
    engine::Point fallingPosition() const;
    void createFalling();

    void advanceMatch();
    void flashMatch();
    void steerTowardFinger();
    bool horizontal(int direction);
    void descend();
    void movePair(int row, int offset);
    void land();
    void searchForThrees();
    void spreadMatch();
    void deleteAndDrop();
    void dropCellsAbove(int column, int row);
};
