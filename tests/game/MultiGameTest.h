#pragma once

#include "GameTestEnvironment.h"
#include "TestMultiGame.h"
#include "play/MinigameContainer.h"

// A running test mode with its boxes made and play started. Touches are
// given in layer units (design pixels), as the boxes are laid out.
class MultiGameTest : public GameTest {
protected:
    void SetUp() override {
        game = TestMultiGame::create();
        env.runLayer(game);
        env.stepFrames(1);
        game->startPlay();
    }

    MinigameContainer* box(int index) const {
        return game->entries[static_cast<size_t>(index)].container;
    }

    engine::Point toWindow(engine::Point layer) const {
        float scale = game->scaleX();
        float height = engine::Director::shared().winSize().height;
        return {layer.x * scale, height - layer.y * scale};
    }
    void touchBegan(int id, engine::Point layer) {
        engine::Point p = toWindow(layer);
        env.touchBegan(id, p.x, p.y);
    }
    void touchMoved(int id, engine::Point layer) {
        engine::Point p = toWindow(layer);
        env.touchMoved(id, p.x, p.y);
    }
    void touchEnded(int id, engine::Point layer) {
        engine::Point p = toWindow(layer);
        env.touchEnded(id, p.x, p.y);
    }

    // Display frames until the game clock has moved on by `count` game frames.
    void stepGameFrames(int count) {
        int target = game->gameFrames + count;
        while (game->gameFrames < target) {
            env.stepFrames(1);
        }
    }

    engine::RefPtr<TestMultiGame> game;
};
