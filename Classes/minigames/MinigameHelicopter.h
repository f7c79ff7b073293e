#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>
#include <vector>

// A helicopter flies right through a cave that scrolls past it; a held
// finger makes it climb. Touching the rock crashes it; still flying at the
// time limit wins.
class MinigameHelicopter : public Minigame {
public:
    static constexpr int COLUMNS = 48;
    static constexpr int COLUMN_WIDTH = 8;

    static engine::RefPtr<MinigameHelicopter> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    // At the right edge of each column.
    std::array<int, COLUMNS> ceilingHeights{};
    std::array<int, COLUMNS> floorHeights{};
    engine::Node* scrollNode = nullptr;
    engine::Sprite* helicopter = nullptr;
    engine::Point heliPosition;
    std::vector<engine::Sprite*> tunnelSprites;
    std::vector<engine::Sprite*> trailDots;
    int rotorCounter = 0;
    float sinkSpeed = 0;
    float sinkSpeedFloor = 0;
    int crashFrames = 0;
    engine::Sprite* cover = nullptr;

private:
    // Whether each column's ceiling and floor rise, as the tiles show them.
    struct Slopes {
        std::array<bool, COLUMNS> ceilingUp{};
        std::array<bool, COLUMNS> floorUp{};
    };

    Slopes generateTunnel();
    void addColumn(int column, bool ceilingUp, bool floorUp);
    void addTunnelSprite(const char* frame, engine::Point anchor, engine::Point position,
                         float scaleX, float scaleY);
    void spinRotor();
    void fly();
    bool touchesRock() const;
    void leaveTrail();
    void cullTunnel();
    void blink();
};
