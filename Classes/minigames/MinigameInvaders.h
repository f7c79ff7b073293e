#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A block of fifteen invaders marches to and fro; the ship follows the
// finger and fires on each tap. Won once every invader is gone.
class MinigameInvaders : public Minigame {
public:
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 3;
    static constexpr int CELLS = COLUMNS * ROWS;

    static engine::RefPtr<MinigameInvaders> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;
    // Lowers every invader sprite still on screen by one step.
    void dropDown();

    engine::Sprite* ship = nullptr;
    // Column by column: cell = column * ROWS + row, row 0 at the top.
    std::array<engine::Sprite*, CELLS> invaders{};
    int direction = 1;
    std::array<bool, CELLS> alive{};
    std::array<int, CELLS> explodeFrames{};
    float swarmX = 0;
    std::vector<engine::RefPtr<engine::Sprite>> bullets;
    int framesSinceShot = 0;
    int oneUpColumn = 0;
    int oneUpRow = 0;

private:
    void march();
    void turnAtTheEdges();
    // True when a bullet struck an invader this frame.
    bool advanceBullets();
    void removeBullet(size_t index);
    // The living invader a bullet at `position` strikes, or -1.
    int struckCell(engine::Point position) const;
    void killWithNeighbours(int cell);
    void killIsolatedInvaders();
    bool hasLivingNeighbour(int cell) const;
    void advanceExplosions();
    void advanceHeart();
    bool anyAlive() const;
};
