#pragma once

#include "GameTestEnvironment.h"

#include <gtest/gtest.h>

// A one-screen play mode made by `Mode::create()` (the challenge run or the
// tutorial), at 480 x 800 pixels: 160 x 266.67 game pixels at scale 3.
template <typename Mode> class OneScreenModeTest : public ::testing::Test {
protected:
    static constexpr float SCALE = 3;
    static constexpr float WINDOW_HEIGHT = 800;

    void SetUp() override {
        game = Mode::create();
        env.runLayer(game);
    }

    // Past the banner, with play started by a tap.
    void startPlay() {
        game->finishStageHeader();
        tapAt(80, 100);
        ASSERT_TRUE(game->started);
    }

    // Layer coordinates to window pixels.
    void tapAt(float x, float y) { env.tap(0, x * SCALE, WINDOW_HEIGHT - y * SCALE); }

    GameTestEnvironment env;
    engine::RefPtr<Mode> game;
};
