#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

#include <array>

// A market stall of nine fruit crates in a 3 by 3 grid under a sign that
// asks for nine of one fruit. Two or three crates start with the wrong
// fruit; a tap swaps a crate's fruit, usually to the wanted one, but a
// right crate goes wrong. Won the moment all nine hold the wanted fruit.
class MinigameFruit : public Minigame {
public:
    static constexpr int TRAYS = 9;
    static constexpr int KINDS = 5;

    struct Tray {
        // 1 to KINDS.
        int kind = 1;
        engine::Sprite* fruitSprite = nullptr;
        // The fruit's hop above its rest position, pixels.
        float popHeight = 0;
        // Pixels per frame, up positive.
        float popSpeed = 0;
        engine::Sprite* backSprite = nullptr;
        engine::Sprite* traySprite = nullptr;
    };

    static engine::RefPtr<MinigameFruit> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;

    // The wanted fruit, 1 to KINDS.
    int targetKind = 1;
    std::array<Tray, TRAYS> trays{};

private:
    void addSign();
    std::array<bool, TRAYS> chooseWrongTrays() const;
    void addTray(int index, bool wrong);
    int randomWrongKind() const;
    void showKind(Tray& tray);
    void advanceHop(int index);
    bool allTraysRight() const;
};
