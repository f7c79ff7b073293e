/*
 * Plays the zombies minigame frame by frame through a MinigameDriver and checks aiming, killing,
 * winning, losing, sound and the drawn ray. Tests build a driver from the catalogue, cast its
 * minigame to the concrete type and mix finger calls with steps. A finger call has to come before
 * the step it is meant for, because the zombies walk during that step and the aim must allow for
 * it. Sound is judged from the calls that env records, and pictures mostly by comparing sprite
 * frame pointers.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "common/Helpers.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameZombies.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// The unchecked cast in zombies() relies on this being the catalogue position of MinigameZombies,
// so it has to follow any reordering of the catalogue.
constexpr int ZOMBIES_INDEX = 6;
constexpr int FINGER_Y = 40;

class ZombiesTest : public GameTest {
protected:
    static MinigameZombies& zombies(MinigameDriver& driver) {
        return static_cast<MinigameZombies&>(driver.minigame());
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // Frames are numbered from 1 to count inclusive and matched by pointer. Accepting any of them
    // spares the tests from knowing which phase of the animation is showing.
    static bool showsFrameOf(const engine::Sprite* sprite, const std::string& prefix, int count) {
        for (int i = 1; i <= count; ++i) {
            if (sprite->displayFrame() == frame(prefix + std::to_string(i))) {
                return true;
            }
        }
        return false;
    }

    // Points into game.zombies rather than at a copy, so the caller sees dead change after a step.
    // Null means that all are dead, which is what ends the chase loop.
    static MinigameZombies::Zombie* firstWalking(MinigameZombies& game) {
        for (MinigameZombies::Zombie& zombie : game.zombies) {
            if (!zombie.dead) {
                return &zombie;
            }
        }
        return nullptr;
    }

    static int kills(MinigameZombies& game) {
        return static_cast<int>(std::count_if(game.zombies.begin(), game.zombies.end(),
                                              [](const auto& zombie) { return zombie.dead; }));
    }

    // Looping effects started since the calls were last cleared and still sounding.
    std::vector<std::string> soundingLoops() {
        // A sound started twice and still looping twice would be listed twice, so comparing with a
        // one-element list also rules out a doubled ray loop.
        std::vector<std::string> loops;
        for (const engine::RecordingAudioDevice::Call& call : env.audio().calls()) {
            if (call.kind == engine::RecordingAudioDevice::Kind::PlayEffect &&
                env.audio().isPlaying(call.id) && env.audio().isLooping(call.id)) {
                loops.push_back(std::filesystem::path(call.path).stem().string());
            }
        }
        return loops;
    }

    // The finger goes where the zombie will be after this frame's step.
    static void aimAt(MinigameZombies& game, const MinigameZombies::Zombie& zombie) {
        // With x at 60.4 the zombie will be at 59.7 after the step, so the finger goes to 59; the
        // cast drops the fraction.
        game.fingerMove(static_cast<int>(zombie.x - 0.7f), FINGER_Y);
    }
};

TEST_F(ZombiesTest, ChasingEachZombieWithTheRayKillsAllFourAndWins) {
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX));
    MinigameZombies& game = zombies(driver);
    game.fingerHold(76, FINGER_Y);
    int lastKillFrame = 0;
    // The target is looked up again before each step, so the finger moves on to the next zombie on
    // the frame after a kill without ever being lifted.
    while (MinigameZombies::Zombie* target = firstWalking(game)) {
        aimAt(game, *target);
        driver.step();
        ASSERT_TRUE(game.ray->isVisible());
        ASSERT_LE(game.frameCount, Minigame::TIME_LIMIT);
        if (!target->dead) {
            // The sprite stands on whole pixels: x 60.4 is cut to 60 and drawn at 45. The check is
            // limited to living zombies because the crumbling picture uses a different offset.
            EXPECT_FLOAT_EQ(target->sprite->position().x,
                            static_cast<float>(static_cast<int>(target->x)) - 15);
        }
        // Overwritten on every pass, so after the loop it holds the frame of the fourth kill, from
        // which the length of the ending is measured.
        lastKillFrame = game.frameCount;
        // The frame that kills the last zombie still counts it as walking.
        EXPECT_FALSE(game.ending);
        EXPECT_FALSE(game.succeeded);
    }
    EXPECT_EQ(env.audio().timesPlayed("zombies_kill"), 4);
    for (const MinigameZombies::Zombie& zombie : game.zombies) {
        EXPECT_EQ(zombie.litFrames, 7);
    }
    EXPECT_EQ(soundingLoops(), std::vector<std::string>{"zombies_ray"});

    // The verdict comes one frame after the last kill, so this extra step is needed before ending
    // and succeeded can be true.
    driver.step();
    EXPECT_TRUE(game.ending);
    EXPECT_TRUE(game.succeeded);
    // The last zombie crumbles, a little left of where it walked.
    const MinigameZombies::Zombie& last = game.zombies.back();
    EXPECT_EQ(last.sprite->displayFrame(), frame("zombies_zombie_death1"));
    EXPECT_FLOAT_EQ(last.sprite->position().x, static_cast<float>(static_cast<int>(last.x)) - 18);

    // The finger stays down to the end, yet the ray falls silent with the verdict.
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, lastKillFrame + 41);
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_TRUE(soundingLoops().empty());
    // Stepping on past the end shows that the held finger does not start the ray again.
    driver.stepFrames(5);
    EXPECT_TRUE(soundingLoops().empty());
    EXPECT_EQ(env.audio().timesPlayed("zombies_ray"), 1);
    for (const MinigameZombies::Zombie& zombie : game.zombies) {
        EXPECT_EQ(zombie.sprite, nullptr);
    }
}

TEST_F(ZombiesTest, ZombiesLeftAloneWalkOffAndTheTimeRunsOut) {
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX));
    MinigameZombies& game = zombies(driver);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_FALSE(game.ray->isVisible());
    EXPECT_EQ(game.ufoSprite->displayFrame(), frame("zombies_ufo0"));
    EXPECT_TRUE(env.audio().soundingEffects().empty());
    for (const MinigameZombies::Zombie& zombie : game.zombies) {
        EXPECT_FALSE(zombie.dead);
        // Adding the width checks that the whole sprite has left the box, not just its left side.
        EXPECT_LT(zombie.sprite->position().x + zombie.sprite->contentSize().width, 0);
    }
}

// Past x -15 a zombie is out of the ray's reach even with the finger at the
// box's left edge, so the game can no longer be won.
TEST_F(ZombiesTest, AZombieFarEnoughOffTheLeftEdgeCannotBeKilled) {
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX));
    MinigameZombies& game = zombies(driver);
    // Looks one step ahead. From x -14.2 the next position is -14.9, so it steps once more; from
    // -14.9 it would be -15.6, so it stops, and the first frame with the finger down already finds
    // the zombie out of reach.
    while (game.zombies[0].x - 0.7f > -15) {
        driver.step();
    }
    game.fingerHold(0, FINGER_Y);
    driver.stepFrames(10);
    EXPECT_EQ(game.zombies[0].litFrames, 0);
    EXPECT_TRUE(showsFrameOf(game.zombies[0].sprite, "zombies_zombie_normal", 6));
    EXPECT_FALSE(game.zombies[0].dead);

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.zombies[0].dead);
    EXPECT_FALSE(game.succeededWhenFinished());
}

TEST_F(ZombiesTest, RayTimeAddsUpOverSeparateHolds) {
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX));
    MinigameZombies& game = zombies(driver);
    MinigameZombies::Zombie& first = game.zombies[0];
    driver.stepFrames(20);

    // Four lit frames here and three in the second hold make the seven that a kill needs. The five
    // frames without the ray in between must neither add to the count nor reset it.
    game.fingerHold(static_cast<int>(first.x - 0.7f), FINGER_Y);
    for (int i = 0; i < 4; ++i) {
        aimAt(game, first);
        driver.step();
        EXPECT_TRUE(showsFrameOf(first.sprite, "zombies_zombie_lit", 6));
    }
    EXPECT_EQ(first.litFrames, 4);
    EXPECT_EQ(soundingLoops(), std::vector<std::string>{"zombies_ray"});

    // Released, the ray goes out without a sound of its own and the zombie walks on.
    game.fingerRelease();
    driver.stepFrames(5);
    EXPECT_FALSE(game.ray->isVisible());
    EXPECT_TRUE(env.audio().soundingEffects().empty());
    EXPECT_EQ(env.audio().timesPlayed("zombies_ray"), 1);
    EXPECT_TRUE(showsFrameOf(first.sprite, "zombies_zombie_normal", 6));
    EXPECT_EQ(first.litFrames, 4);

    game.fingerHold(static_cast<int>(first.x - 0.7f), FINGER_Y);
    for (int i = 0; i < 2; ++i) {
        aimAt(game, first);
        driver.step();
    }
    // Six lit frames in total are still one short, so the zombie must survive until the next step.
    EXPECT_FALSE(first.dead);
    aimAt(game, first);
    driver.step();
    EXPECT_TRUE(first.dead);
    EXPECT_EQ(env.audio().timesPlayed("zombies_kill"), 1);
    EXPECT_EQ(env.audio().timesPlayed("zombies_ray"), 2);
}

TEST_F(ZombiesTest, TwoZombiesUnderTheRayAreLitTogether) {
    // Reseed until the first two zombies start close enough to share the ray.
    for (long seed = 1;; ++seed) {
        // Seeding has to come before the driver is built, because the starting positions are
        // already drawn from the random stream by the time the zombies can be read.
        srand48(seed);
        MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX));
        MinigameZombies& game = zombies(driver);
        MinigameZombies::Zombie& a = game.zombies[0];
        MinigameZombies::Zombie& b = game.zombies[1];
        // A gap of 26 puts each zombie 13 from the point midway between them. Wider pairs are
        // dropped, and the next pass builds a fresh driver from the next seed.
        if (b.x - a.x > 26) {
            continue;
        }
        // Captures by reference, so each call gives the midpoint for the current positions, less
        // the step that is about to be taken.
        auto middle = [&] { return static_cast<int>((a.x + b.x) / 2 - 0.7f); };
        while (middle() > 70) {
            driver.step();
        }
        game.fingerHold(middle(), FINGER_Y);
        for (int i = 0; i < 7; ++i) {
            game.fingerMove(middle(), FINGER_Y);
            driver.step();
            EXPECT_EQ(a.litFrames, i + 1);
            EXPECT_EQ(b.litFrames, i + 1);
        }
        EXPECT_TRUE(a.dead);
        EXPECT_TRUE(b.dead);
        EXPECT_EQ(env.audio().timesPlayed("zombies_kill"), 2);
        // The third zombie gets no light, so the ray reaches only those near the finger and not
        // the whole row.
        EXPECT_EQ(game.zombies[2].litFrames, 0);
        return;
    }
}

TEST_F(ZombiesTest, TheHeartDriftsIntoTheBoxFromFrame55) {
    // The last argument asks for the heart; the driver built without it further down has a null
    // oneUpSprite.
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX), false, true);
    MinigameZombies& game = zombies(driver);
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_TRUE(game.oneUpX == 10 || game.oneUpX == 20);
    driver.stepFrames(54);
    EXPECT_FALSE(game.oneUpSprite->isVisible());
    driver.step();
    EXPECT_TRUE(game.oneUpSprite->isVisible());
    EXPECT_FLOAT_EQ(game.oneUpSprite->position().y, 79);
    // The tolerance of 3 leaves room for the sideways drift around oneUpX.
    EXPECT_NEAR(game.oneUpSprite->position().x, game.oneUpX, 3);

    MinigameDriver withoutHeart(minigameByIndex(ZOMBIES_INDEX));
    // The child count is taken before stepping, then compared after 60 frames, well past frame 55,
    // so a heart added late would be noticed.
    size_t children = withoutHeart.minigame().children().size();
    withoutHeart.stepFrames(60);
    EXPECT_EQ(withoutHeart.minigame().oneUpSprite, nullptr);
    EXPECT_EQ(withoutHeart.minigame().children().size(), children);
}

TEST_F(ZombiesTest, PictureShowsTheRayFromTheSaucerToTheFinger) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    MinigameDriver driver(minigameByIndex(ZOMBIES_INDEX), false, true);
    MinigameZombies& game = zombies(driver);
    driver.stepFrames(40);
    game.fingerHold(static_cast<int>(game.zombies[0].x - 0.7f), FINGER_Y);
    // Three frames are fewer than the seven of a kill, so the target is still alive and the ray
    // still lit when the picture is taken.
    driver.stepFrames(3);
    const int scale = 4;
    ASSERT_TRUE(writeMinigamePicture(env, &game, scale, "zombies.png"));

    MinigamePicture picture(env, scale);
    auto pixelAt = [&](int boxX, int boxY) { return picture.middleOf(boxX, boxY); };
    // Above the zombies' heads the ray is a narrow band leaning towards the finger.
    constexpr engine::Color3B RAY{38, 204, 22};
    // The ray runs from height 72 at the saucer to 14 at the ground, so height 50 lies 22/58,
    // about 0.38, of the way down. With lastX at 60 the middle is 38.5 + 0.38 * 21.5, about 46.7,
    // cut to 46.
    float towardsGround = (72.f - 50.f) / (72.f - 14.f);
    auto middle =
        static_cast<int>(lerp(38.5f, static_cast<float>(game.targets[0].lastX), towardsGround));
    EXPECT_EQ(pixelAt(middle, 50), RAY);
    EXPECT_NE(pixelAt(middle + 8, 50), RAY);
    EXPECT_NE(pixelAt(middle - 8, 50), RAY);
}

} // namespace
