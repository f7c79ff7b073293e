#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"

// A stone column stands beside a circus lion. Tilting the phone leans the
// column; past 30 degrees it topples by itself. Onto the lion wins; the
// other way the lion laughs and the minigame is lost. Touching the box only
// shows the tilt hint. Half the time the whole scene is mirrored.
class MinigameLion : public Minigame {
public:
    static engine::RefPtr<MinigameLion> make();

    bool add1Up() override;
    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;

    bool mirrored = false;
    engine::Node* scene = nullptr;
    // Its rotation is the lean in degrees, clockwise (toward the lion in the unmirrored scene).
    engine::Sprite* columnSprite = nullptr;
    engine::Sprite* lionSprite = nullptr;
    // Degrees per frame added to the lean, never damped.
    float columnSpeed = 0;
    bool fallen = false;
    int framesSinceFall = 0;
    engine::Sprite* hintArrowSprite = nullptr;

private:
    float leanInput() const;
    void accelerateColumn(float lean, float input);
    float fallClamped(float lean);
    void placeColumn(float lean);
    void advanceHintArrow(float lean);
    void watchColumnComing(float lean);
    void liePinned();
    void laughAtTheColumn();
};
