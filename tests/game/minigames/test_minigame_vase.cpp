/*
 * Checks a box that is won by leaving it alone: untouched, the vase stands until the time limit,
 * while a touch smashes it and loses. The smash happens inside fingerHold(), so its sound, the
 * soil and the lost success can be read straight after the touch. The flying pieces and the count
 * to the end advance with driver steps, so tests step before they look at those.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameVase.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int VASE_INDEX = 30;

class VaseTest : public GameTest {
protected:
    void SetUp() override { srand48(30); }

    MinigameDriver driver{minigameByIndex(VASE_INDEX)};
    MinigameVase& vase = static_cast<MinigameVase&>(driver.minigame());
};

TEST_F(VaseTest, LeftAloneTheVaseStandsWholeAndTheBoxIsWonAtTheTimeLimit) {
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(vase.succeededWhenFinished());
    EXPECT_EQ(vase.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(vase.smashed);
    // The pieces share one position while the vase is whole, so a piece that moved without a smash
    // would show here.
    for (const ParticleList::Particle& piece : vase.pieces.particles()) {
        EXPECT_EQ(piece.sprite->position(), (engine::Point{22, 7}));
    }
    EXPECT_TRUE(vase.dirt.empty());
    EXPECT_EQ(env.audio().timesPlayed("vase_smash"), 0);
}

TEST_F(VaseTest, ATouchAnywhereSmashesTheVaseAndTheBoxIsLostOnTheEleventhFrameAfter) {
    driver.stepFrames(50);
    vase.fingerHold(70, 85);
    EXPECT_TRUE(vase.smashed);
    EXPECT_FALSE(vase.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("vase_smash"), 1);
    EXPECT_EQ(vase.dirt.size(), 30u);
    // Success is gone at the touch, but `finished` waits: ten steps leave it false and the
    // eleventh sets it, 50 + 11 = 61 frames in all.
    for (int frame = 1; frame <= 10; ++frame) {
        driver.step();
        EXPECT_FALSE(vase.finished) << "frame " << frame << " after the smash";
    }
    driver.step();
    EXPECT_TRUE(vase.finished);
    EXPECT_FALSE(vase.succeededWhenFinished());
    EXPECT_EQ(vase.frameCount, 61);
}

TEST_F(VaseTest, ASecondTouchAfterTheSmashChangesNothing) {
    vase.fingerHold(10, 10);
    // The release makes the next hold a touch of its own. A `framesSinceSmash` of 1 afterwards
    // shows that this touch did not restart the count.
    vase.fingerRelease();
    driver.step();
    vase.fingerHold(40, 40);
    EXPECT_EQ(env.audio().timesPlayed("vase_smash"), 1);
    EXPECT_EQ(vase.dirt.size(), 30u);
    EXPECT_EQ(vase.framesSinceSmash, 1);
}

// Each piece moves by its throw before gravity slows it: after two frames the
// neck has risen 4 + 3.5 pixels and the last piece has gone 6 to the right.
TEST_F(VaseTest, PiecesFlyApartFlowersTumbleAndSoilFallsFromTheMiddle) {
    vase.fingerHold(38, 45);
    // The soil is measured before any step, while it is still where the smash put it.
    for (const ParticleList::Particle& soil : vase.dirt.particles()) {
        EXPECT_GE(soil.position.x, 24);
        EXPECT_LE(soil.position.x, 54);
        EXPECT_GE(soil.position.y, 10);
        EXPECT_LE(soil.position.y, 30);
    }
    driver.stepFrames(2);
    const auto& pieces = vase.pieces.particles();
    EXPECT_EQ(pieces[0].sprite->position(), (engine::Point{22, 7 + 4 + 3.5f}));
    EXPECT_EQ(pieces[6].sprite->position(), (engine::Point{22 + 6, 7 + 2 + 1.5f}));
    // Over two frames this allows a piece one degree a frame in either direction.
    for (const ParticleList::Particle& piece : pieces) {
        EXPECT_LE(std::abs(piece.sprite->rotation()), 2);
    }
    const ParticleList::Particle& bunch = vase.flowers.particles().front();
    // The bunch moves half a pixel right and turns by -1 degree a frame. Its rise loses 0.025 from
    // one frame to the next, where the pieces lose 0.5.
    EXPECT_FLOAT_EQ(bunch.sprite->position().x, 27 + 1);
    EXPECT_FLOAT_EQ(bunch.sprite->position().y, 9 + 0.25f + 0.225f);
    EXPECT_FLOAT_EQ(bunch.sprite->rotation(), -2);
}

} // namespace
