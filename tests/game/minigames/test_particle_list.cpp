/*
 * Checks how ParticleList moves, ages and removes particles together with their sprites, and how
 * randomInt draws from the shared random stream. Sprites are attached to a bare node, so its child
 * count shows whether a removed particle took its sprite along.
 */
#include "GameTestEnvironment.h"
#include "common/Helpers.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "minigames/ParticleList.h"

#include <gtest/gtest.h>

namespace {

class ParticleListTest : public GameTest {
protected:
    engine::RefPtr<engine::Node> box = engine::Node::create();
};

TEST_F(ParticleListTest, GravityBendsTheFlightAndSnappedSpritesStandOnWholePixels) {
    ParticleList drops(true);
    drops.spawn(box.get(), "island_particle1", {10, 20}, {0.5f, 2}, 3, 15);
    // Gravity is taken off the velocity before the move: 2 becomes 1.5 and y 21.5, then 1 and
    // 22.5. Moving first would end at 23.5. The sprite is drawn at 22 while the particle keeps its
    // fraction.
    drops.step(0.5f);
    drops.step(0.5f);
    const ParticleList::Particle& drop = drops.particles().front();
    EXPECT_EQ(drop.position, (engine::Point{11, 22.5f}));
    EXPECT_EQ(drop.velocity, (engine::Point{0.5f, 1}));
    EXPECT_EQ(drop.age, 2);
    EXPECT_EQ(drop.sprite->position(), (engine::Point{11, 22}));
    EXPECT_FLOAT_EQ(drop.sprite->rotation(), 30);
    EXPECT_EQ(drop.sprite->zOrder(), 3);
    EXPECT_EQ(drop.sprite->anchorPoint(), (engine::Point{0.5f, 0.5f}));
}

TEST_F(ParticleListTest, ExpiredParticlesLeaveWithTheirSpritesAndTheRestKeepTheirOrder) {
    ParticleList sparks;
    for (int i = 0; i < 5; ++i) {
        sparks.spawn(box.get(), "island_particle1", {static_cast<float>(i), 0}, {0, 0}).age = i;
    }
    // Ages run from 0 to 4, so 1 and 3 go and 0, 2 and 4 stay; the second survivor must therefore
    // be the one at x 2.
    sparks.removeIf([](const ParticleList::Particle& p) { return p.age % 2 == 1; });
    ASSERT_EQ(sparks.size(), 3u);
    EXPECT_EQ(box->children().size(), 3u);
    EXPECT_FLOAT_EQ(sparks.particles()[1].position.x, 2);
    sparks.clear();
    EXPECT_TRUE(sparks.empty());
    EXPECT_TRUE(box->children().empty());
}

TEST(RandomInt, StaysInRangeAndTakesOneDrawOfTheStream) {
    srand48(5);
    long expected = lrand48() % 7;
    // Seeding again rewinds the stream, so randomInt gets the same draw that was just taken by
    // hand.
    srand48(5);
    EXPECT_EQ(randomInt(7), expected);
    for (int i = 0; i < 200; ++i) {
        int value = randomInt(3);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 3);
    }
    // A limit of zero or less gives 0; a plain remainder by zero would be undefined.
    EXPECT_EQ(randomInt(0), 0);
    EXPECT_EQ(randomInt(-4), 0);
}

} // namespace
