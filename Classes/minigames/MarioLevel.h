#pragma once

#include <array>
#include <vector>

// The runner's level: 52 columns of 10 blocks of 12 pixels, row 0 at the
// bottom. Runs of ground lie between pits; a run may step down once, be a
// ledge with empty space under it, or carry a floating platform.
class MarioLevel {
public:
    static constexpr int COLUMNS = 52;
    static constexpr int ROWS = 10;
    static constexpr int BLOCK_SIZE = 12;

    // Lays out the whole level from the game's random stream, left to right.
    void generate();
    // Everything outside the grid is empty, so no test ever reads past it.
    bool isSolid(int column, int row) const;
    // The solid blocks in a row right after `column`, counting at most
    // `most` and stopping at the first gap or the last column.
    int solidBlocksAhead(int column, int row, int most) const;
    // The column or row a world coordinate lies in.
    static int cellAt(float coordinate);

    std::array<std::array<bool, ROWS>, COLUMNS> blocks{};
    // The first column of each pit, left to right.
    std::vector<int> pitColumns;

private:
    // What the generator carries from one column to the next.
    struct Terrain {
        int groundRow = 0;
        int runLeft = 0;
        int pitLeft = 0;
        bool ledge = false;
        int ledgeThickness = 1;
        int platformRow = 0;
        int platformLeft = 0;
    };

    void fillRunColumn(Terrain& terrain, int column);
    void startPlatformOrStep(Terrain& terrain) const;
    void startPit(Terrain& terrain, int column);
};
