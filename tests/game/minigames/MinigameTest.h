#pragma once

#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/Minigame.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The fixture minigame tests share: the game's test environment, one
// minigame from the catalogue stepped as the play layer steps it, and what
// it asked of the sheets and the sound device.
//
//   class ZombiesTest : public MinigameTest {};
//   TEST_F(ZombiesTest, RayKills) {
//       MinigameZombies& zombies = start<MinigameZombies>(ZOMBIES_INDEX);
//       zombies.fingerHold(40, 40);
//       stepFrames(10);
//       EXPECT_EQ(env.audio().timesPlayed("zombies_kill"), 1);
//   }
class MinigameTest : public GameTest {
protected:
    // Creates the minigame of catalogue row `index` and sets it up (offering
    // a heart first when asked); it must be of class T.
    template <typename T = Minigame>
    T& start(int index, bool countdownOnLeft = false, bool offerHeart = false) {
        startIndex(index, countdownOnLeft, offerHeart);
        return game<T>();
    }
    template <typename T = Minigame> T& game() {
        T* typed = dynamic_cast<T*>(&driver->minigame());
        EXPECT_NE(typed, nullptr) << "the minigame is of another class";
        return *typed;
    }

    void stepFrames(int count) { driver->stepFrames(count); }
    // Steps until the minigame is finished; false if it never finishes.
    bool runToEnd() { return driver->runToEnd(); }

    // Sound names (no folder, no ".wav") of the effects started so far, in order.
    std::vector<std::string> soundsPlayed();
    // Looping effects started and not stopped.
    std::vector<std::string> loopsSounding();
    // What the minigame asked for and the built sheets lack.
    static const std::set<std::string>& missingFrames();
    static const std::set<std::string>& missingAnimations();
    static engine::SpriteFrame* frame(const std::string& name);

    std::optional<MinigameDriver> driver;

private:
    void startIndex(int index, bool countdownOnLeft, bool offerHeart);
};
